/*
 * Exercises the cactus fields from ripening to harvest, and the fights that harvested thorns win
 * without a battle. The tests write harvest stamps into the stored data and call OnTimeRefresh,
 * which turns a stamp into a ripe count; CollectXianRenZhang pays from that count into the
 * material bag and restarts the stamp. Thorns in the bag are the price DirectWin takes. A harvest
 * also needs a trusted server time, so tests that expect a payment call Trust() beforehand.
 * Stamps, bag and map are shared state, so looped cases set, clear or count what an earlier case
 * may have left.
 */
#include <gmock/gmock.h>

#include "core/global_things.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "items/souls/mo_hun_type.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/offline_xian_ren_zhang.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/enemies/enemy_templates.h"
#include "world/map/map_thing_define.h"
#include "world/things/get_xrzc_tip.h"
#include "world/things/show_hand_get_hud.h"
#include "world/things/xian_ren_zhang_buff_show.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum eEquipMatItemType;

// The unit of hours here is the time one cactus takes to ripen, read from the class under test, so
// a changed ripening time moves the stamps along with it.
constexpr int64_t kHour = OfflineXianRenZhang::kSecondsToRipen;
constexpr char kNow[] = "2024-03-05 07:08:09";
// The same moment as kNow: the text goes to the server clock, the number into stamps and
// refreshes. Change both together, or the stamps would be counted from another moment than the
// clock's.
const int64_t kNowSeconds = DateTime{2024, 3, 5, 7, 8, 9}.ToSeconds();

class CactusFieldsTest : public GameTest {
protected:
    static OfflineXianRenZhang& fields() { return *OfflineXianRenZhang::Instance(); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }

    // Hands over a server time and runs frames for a fifth of a second, after which the time must
    // count as valid. The clock may move on in those frames, so a harvest stamp is compared with
    // GetTime() and not with kNowSeconds.
    void Trust() {
        OfflineManager::Instance()->SetCurTime(kNow);
        RunFor(0.2f);
        ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    }

    // Field `index` last harvested `hours` ago, counted at the trusted time.
    void Ripen(int index, double hours) {
        // The refresh has to follow the stamp, because the ripe count is worked out there: 9.5
        // hours put the stamp nine and a half ripening times back and give a count of 9. A
        // negative `hours` puts the stamp in the future.
        data().SetLastXianRenZhangTime(index, kNowSeconds - static_cast<int64_t>(hours * kHour));
        fields().OnTimeRefresh(kNowSeconds);
    }

    ShowHandGetHud& Field(int index) {
        Object& place = scene::Root().AddChild();
        place.position = {100, 0, 100};
        return place.Add<ShowHandGetHud>(index);
    }

    static void Give(eEquipMatItemType type, int count) {
        bag().AddItem(EquipMatItem::GenerateEquipMatByType(type, count), false);
    }

    // Every cell taken, by stacks that no thorn merges with.
    static void FillBag() {
        // Varying both star and type gives stacks that stay apart. Thorns are left out so that a
        // later thorn count of zero shows that nothing was paid. IsFull() is asked before each
        // add, so the filling stops at the last cell.
        for (int star = 1; star <= 10; ++star) {
            for (const auto type : EnumValues<eEquipMatItemType>()) {
                if (!IsThorn(type) && !IsGoldBag(type) && !IsDiamondBag(type) && !bag().IsFull())
                    bag().AddItem(Stack(type, star), false);
            }
        }
        ASSERT_TRUE(bag().IsFull());
    }

    // One item a stack: taking that item away frees the whole cell, which the refusal test uses to
    // make room.
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int star) {
        return EquipMatItem::GenerateEquipMatByType(type, 1, star);
    }
};

TEST_F(CactusFieldsTest, AFieldRipensOneCactusAFullHourUpToNineAndRestartsWhenTheClockGoesBack) {
    data().SetFieldCount(2);
    // Part hours are cut off, so 5 hours 59 minutes give 5, and 30 hours stop at nine. The case of
    // -3 puts the stamp ahead of the clock and must stay last, because the check after the loop
    // reads the stamp it leaves.
    const struct {
        double hours;
        int ripe;
    } cases[] = {{0.99, 0}, {1, 1}, {5 + 59 / 60.0, 5}, {30, 9}, {-3, 0}};
    for (const auto& [hours, ripe] : cases) {
        SCOPED_TRACE(hours);
        Ripen(1, hours);
        EXPECT_EQ(fields().RipeCount(1), ripe);
    }
    // The clock that went back was restamped at the new time.
    EXPECT_EQ(data().GetLastXianRenZhangTime(1), kNowSeconds);

    // A zero stamp is not kept as a harvest long ago; the refresh replaces it with the current
    // time, so the field grows from now on.
    data().SetLastXianRenZhangTime(0, 0);
    fields().OnTimeRefresh(kNowSeconds);
    EXPECT_EQ(data().GetLastXianRenZhangTime(0), kNowSeconds);
    // Fields not owned are left alone.
    Ripen(2, 8);
    // Two fields owned are indexes 0 and 1, so index 2 stays at zero although its stamp is eight
    // hours old.
    EXPECT_EQ(fields().RipeCount(2), 0);
}

TEST_F(CactusFieldsTest, AHarvestPaysOneToThreeThornsACactusByItsKindAndRestartsTheField) {
    Trust();
    data().SetFieldCount(1);
    Ripen(0, 9.5);
    ShowHandGetHud& field = Field(0);
    // Four entries for nine cacti: one past the end of the list counts as normal. The sum below
    // mirrors that by checking the size before it indexes.
    const std::vector<bool> night = {false, true, false, true};
    const std::vector<int> thorns = fields().CollectXianRenZhang(field, 0, night);
    ASSERT_EQ(thorns.size(), 9u);
    int normal = 0, yongye = 0;
    for (size_t k = 0; k < thorns.size(); ++k) {
        EXPECT_GE(thorns[k], 1);
        EXPECT_LE(thorns[k], 3);
        (k < night.size() && night[k] ? yongye : normal) += thorns[k];
    }
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), normal);
    EXPECT_EQ(bag().GetItemCount(YongYeZhiCi), yongye);
    EXPECT_EQ(fields().RipeCount(0), 0);
    EXPECT_EQ(data().GetLastXianRenZhangTime(0), OfflineManager::Instance()->GetTime());

    // Nothing ripe: nothing is paid and the clock stays.
    data().SetLastXianRenZhangTime(0, 5);
    EXPECT_THAT(fields().CollectXianRenZhang(field, 0, {}), IsEmpty());
    EXPECT_EQ(data().GetLastXianRenZhangTime(0), 5);
}

TEST_F(CactusFieldsTest, AnEternalNightFieldPaysOnlyItsOwnThorns) {
    Trust();
    // This purchase opens the eternal-night fields, whose keys are 3 and 4.
    data().SetBuyFirst("328_yy", true);
    Ripen(4, 2);
    // The list calls both cacti normal, yet YongYeZhiCi is paid: on such a field the field decides
    // the kind, not the list.
    const std::vector<int> thorns = fields().CollectXianRenZhang(Field(4), 4, {false, false});
    ASSERT_EQ(thorns.size(), 2u);
    EXPECT_EQ(bag().GetItemCount(YongYeZhiCi), thorns[0] + thorns[1]);
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), 0);
}

TEST_F(CactusFieldsTest, AHarvestIsRefusedWithNothingChangedWithoutATrustedTimeOrRoomInTheBag) {
    data().SetFieldCount(1);
    // Trust() has not run yet, so the first harvest below meets four ripe cacti but no valid time.
    Ripen(0, 4);
    const int64_t stamp = data().GetLastXianRenZhangTime(0);
    ShowHandGetHud& field = Field(0);
    EXPECT_THAT(fields().CollectXianRenZhang(field, 0, {}), IsEmpty());
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_server_invalid")));

    // With the time valid, the next refusal can come from the full bag alone. The earlier
    // TakeTips() has emptied the tips, so just the new one is expected.
    Trust();
    FillBag();
    const int held = bag().GetBagItemCount();
    EXPECT_THAT(fields().CollectXianRenZhang(field, 0, {}), IsEmpty());
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_itembag")));
    EXPECT_EQ(fields().RipeCount(0), 4);
    EXPECT_EQ(data().GetLastXianRenZhangTime(0), stamp);
    EXPECT_EQ(bag().GetBagItemCount(), held);
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), 0);

    // One free cell holds one new stack, not two.
    bag().RemoveItem(*bag().GetItemByType(ShouGu), 1);
    EXPECT_THAT(fields().CollectXianRenZhang(field, 0, {true}), IsEmpty());
    EXPECT_EQ(fields().RipeCount(0), 4);
    EXPECT_EQ(fields().CollectXianRenZhang(field, 0, {}).size(), 4u);
    // A cactus pays at least one thorn, so four of them bring 4 to 12.
    EXPECT_GE(bag().GetItemCount(XianRenZhangDeCi), 4);
}

TEST_F(CactusFieldsTest, ThornsBeatSmallGroupsOutrightAtTheirPriceAndNeverADummy) {
    Play();
    const auto group = [](eEnemyGroupType type, const char* enemy = "skeletons/footman") {
        EnemyGroupDefine& made = scene::Root().AddChild().Add<EnemyGroupDefine>(MakeGroup({enemy}, type));
        return Ref(&made);
    };
    // The winning rows give the prices: one thorn for a Normal group (2 to 1), three for a Rare
    // one (3 to 0). Two thorns do not beat a Blue one, and a refusal takes nothing. The forbidden
    // row and the Normal dummy row own five, so a lack of thorns cannot be what stops them.
    const struct {
        int owned;
        eEnemyGroupType type;
        const char* enemy;
        bool forbid;
        bool wins;
        int left;
    } cases[] = {
        {2, eEnemyGroupType::Blue, "skeletons/footman", false, false, 2},
        {2, eEnemyGroupType::Normal, "skeletons/footman", false, true, 1},
        {3, eEnemyGroupType::Rare, "skeletons/footman", false, true, 0},
        {5, eEnemyGroupType::Normal, "skeletons/footman", true, false, 5},
        {5, eEnemyGroupType::Normal, "training/straw_dummy", false, false, 5},
        {5, eEnemyGroupType::Boss, "training/champion_dummy", false, false, 5},
    };
    for (const auto& [owned, type, enemy, forbid, wins, left] : cases) {
        SCOPED_TRACE(testing::Message() << owned << " " << EnumName(type) << " " << enemy);
        // Clears what the case before left, so that `owned` is the exact number in the bag.
        bag().RemoveItem(XianRenZhangDeCi, bag().GetItemCount(XianRenZhangDeCi));
        Give(XianRenZhangDeCi, owned);
        DataControl::SetForbidAutoUse(ToInt(XianRenZhangDeCi), forbid);
        EXPECT_EQ(fields().DirectWin(*group(type, enemy)), wins);
        EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), left);
    }
    DataControl::SetForbidAutoUse(ToInt(XianRenZhangDeCi), false);
    // The last case left five thorns in the bag and auto use is allowed, so this switch alone
    // makes DirectWin refuse a Normal group.
    TestBed::Instance()->_disable_xrz = true;
    EXPECT_FALSE(fields().DirectWin(*group(eEnemyGroupType::Normal)));
}

// A leader who runs quick may cross without paying: his rune's value is the chance in hundredths.
TEST_F(CactusFieldsTest, TheQuickRunnersRuneMayWaiveThePriceOfThorns) {
    Play();
    SetTeam({0}, 10);
    std::vector<SkillRuneUnit>& runes = data().GetLeader()->_passive_runes;
    // Put at the front so that runes.front() reaches it in the loop, whatever other runes the
    // leader has. `runes` refers to the leader's own list, so a new value there counts at the next
    // DirectWin.
    runes.insert(runes.begin(),
                 SkillRuneUnit{._type = eSkillRuneType::Leader_RunQuick, ._grow_value_or_percent = false});
    // A value of 20 is a chance of 0.2: a draw of 0.19 waives the thorn, one just above 0.2 pays
    // it. A value of 0 must not waive even on a draw of 0, so an equal draw has to lose there.
    const struct {
        float value, draw;
        bool waived;
    } cases[] = {{20, 0.19f, true}, {20, DrawAbove(0, 1, 0.2f), false}, {0, 0, false}};
    for (const auto& [value, draw, waived] : cases) {
        SCOPED_TRACE(testing::Message() << value << " " << draw);
        runes.front()._value = value;
        bag().RemoveItem(XianRenZhangDeCi, bag().GetItemCount(XianRenZhangDeCi));
        Give(XianRenZhangDeCi, 2);
        TakeTips();
        NextFloatDraw(0, 1, draw);
        EnemyGroupDefine& group = scene::Root().AddChild().Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
        // The group is beaten in all three cases; the rune decides just whether the thorn is spent
        // and the tip shown.
        EXPECT_TRUE(fields().DirectWin(group));
        EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), waived ? 2 : 1);
        EXPECT_EQ(TakeTips(), waived ? std::vector{text::Get("ui_no_cost_xrz")} : std::vector<std::string>{});
    }
}

TEST_F(CactusFieldsTest, ACactusJumpsOutOnlyOntoTheMapOfItsField) {
    Play();
    data().SetBuyFirst("328_yy", true);
    // The cactus is made after the delay and not within the call, so frames must run before the
    // map's list holds it. It is added at the end, where back() finds it.
    fields().LaterGenerateCactus(0.2f, {1, 0, 1}, true);
    RunFor(0.5f);
    const auto& groups = MapControl::Instance()->_map_define->_enemys;
    ASSERT_FALSE(groups.empty());
    const EnemyGroupDefine& cactus = *groups.back();
    EXPECT_EQ(cactus._enemys.at(0)._enemy_obj->_enemy_mohun, eMoHunType::XianRenZhangYY);
    EXPECT_EQ(cactus._enemys.at(0)._lv, data().GetHeroAvgLevel());
    EXPECT_TRUE(cactus._not_saveback);

    const size_t before = groups.size();
    // The map changes while this one-second delay is still running. The cactus must then be
    // dropped, or it would jump out on the map just entered; the two seconds run afterwards cover
    // the whole delay.
    fields().LaterGenerateCactus(1, {1, 0, 1}, false);
    MapControl::Instance()->GoToMap("0_1", false, nullptr, false, 0, false);
    RunFor(2);
    for (const EnemyGroupDefine* group : MapControl::Instance()->_map_define->_enemys)
        EXPECT_NE(group->_index, "cactus");
    EXPECT_GT(before, 0u);
}

TEST_F(CactusFieldsTest, HomeShowsBothCountersSideBySideAndTheModesNone) {
    Give(XianRenZhangDeCi, 3);
    Give(YongYeZhiCi, 2);
    fields().MapShowXianRenZhang(eShowXRZType::BothShow);
    // Index 0 is the normal counter and index 1 the night one. Shown together they stand 150
    // apart; shown alone, the night counter moves to 0, so a change of mode has to set positions
    // as well as visibility.
    const XianRenZhangBuffShow &normal = *fields()._xrz_buff_shows[0], &night = *fields()._xrz_buff_shows[1];
    EXPECT_TRUE(normal.object().active() && night.object().active());
    EXPECT_EQ(night.object().position.x - normal.object().position.x, 150);
    fields().MapShowXianRenZhang(eShowXRZType::ShowYongYeXRZ);
    EXPECT_FALSE(normal.object().active());
    EXPECT_EQ(night.object().position.x, 0);
    fields().MapShowXianRenZhang(eShowXRZType::ShowNormalXRZ);
    EXPECT_TRUE(normal.object().active());
    EXPECT_FALSE(night.object().active());
    fields().MapShowXianRenZhang(eShowXRZType::NoShow);
    EXPECT_FALSE(normal.object().active() || night.object().active());
}

TEST_F(CactusFieldsTest, AThornPopUpShowsItsCountAndKindAndEndsQuietlyWhenItsTargetGoes) {
    Object& plant = scene::Root().AddChild("plant");
    auto& tip = GlobalThings::Instance()->_hud_p->AddChild("thorn_tip").Add<GetXRZCTip>();
    tip.Setup(3, plant, 0.5f, true);
    EXPECT_EQ(tip._count->text(), "+3");
    EXPECT_EQ(tip._icon->picture(), Picture("EquipMat/YongYeZhiCi"));
    // The plain reference `tip` must not be used once its object is destroyed, while a Ref can
    // still be asked and then reads false.
    const Ref<GetXRZCTip> shown = &tip;
    DestroyNow(tip.object());
    DestroyNow(plant);
    RunFor(2);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(GlobalThings::Instance()->_hud_p->GetBelow<GetXRZCTip>(true));
}

// Four cacti of 1, 3, 2 and 2 thorns, the second of the eternal night: one stack of each kind.
TEST_F(CactusFieldsTest, AHarvestPaysEachKindAsOneStack) {
    Trust();
    data().SetFieldCount(1);
    Ripen(0, 4);
    // Each cactus draws twice; a draw below a half adds a thorn.
    SeedWhere([](Random& random) {
        const bool adds[] = {false, false, true, true, true, false, false, true};
        for (const bool add : adds)
            if ((random.Value() < 0.5f) != add) return false;
        return true;
    });
    EXPECT_THAT(fields().CollectXianRenZhang(Field(0), 0, {false, true}), ElementsAre(1, 3, 2, 2));
    EXPECT_EQ(bag().GetItemCount(YongYeZhiCi), 3);
    // The three normal cacti together: 1 + 2 + 2.
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), 5);
    EXPECT_EQ(bag().GetBagItemCount(), 2);
    EXPECT_EQ(fields().RipeCount(0), 0);
}

// In the eternal night only its own thorns pay, and only while they may be used of themselves.
TEST_F(CactusFieldsTest, TheEternalNightTakesOnlyItsOwnThorns) {
    Play();
    // DirectWin goes by the type of the current map, so setting it is enough to stand in the
    // eternal night without a journey.
    MapControl::Instance()->_map_define->_map_type = eMapType::EvenIce;
    Give(XianRenZhangDeCi, 10);
    EnemyGroupDefine& group = scene::Root().AddChild().Add<EnemyGroupDefine>(MakeGroup({"skeletons/footman"}));
    EXPECT_FALSE(fields().DirectWin(group));
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), 10);

    Give(YongYeZhiCi, 5);
    // Auto use is forbidden for one kind of thorn at a time. The five night thorns stay in the
    // bag, so the flag is what stops the win; once it is lifted, the same group costs one.
    DataControl::SetForbidAutoUse(ToInt(YongYeZhiCi), true);
    EXPECT_FALSE(fields().DirectWin(group));
    EXPECT_EQ(bag().GetItemCount(YongYeZhiCi), 5);
    DataControl::SetForbidAutoUse(ToInt(YongYeZhiCi), false);
    EXPECT_TRUE(fields().DirectWin(group));
    EXPECT_EQ(bag().GetItemCount(YongYeZhiCi), 4);
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), 10);

    // Nor do thorns of either kind pay in the Mine.
    MapControl::Instance()->_map_define->_map_type = eMapType::Mine;
    EXPECT_FALSE(fields().DirectWin(group));
    EXPECT_EQ(bag().GetItemCount(YongYeZhiCi), 4);
    EXPECT_EQ(bag().GetItemCount(XianRenZhangDeCi), 10);
}

// With one field owned, the second's clock is left alone; the eternal-night fields keep theirs from the fourth key on.
TEST_F(CactusFieldsTest, OnlyTheFieldsOwnedAreCounted) {
    data().SetFieldCount(1);
    data().SetLastXianRenZhangTime(1, 5);
    // A zero stamp is what a refresh would replace on an owned field, so its staying zero shows
    // that this one was skipped.
    data().SetLastXianRenZhangTime(3, 0);
    fields().OnTimeRefresh(kNowSeconds);
    EXPECT_EQ(data().GetLastXianRenZhangTime(1), 5);
    EXPECT_EQ(data().GetLastXianRenZhangTime(3), 0);

    data().SetBuyFirst("328_yy", true);
    ASSERT_EQ(data().GetFieldYongYeCount(), 2);
    fields().OnTimeRefresh(kNowSeconds);
    EXPECT_EQ(data().GetLastXianRenZhangTime(3), kNowSeconds);
    EXPECT_EQ(data().GetLastXianRenZhangTime(4), kNowSeconds);
    // Two night fields take keys 3 and 4; key 5 belongs to no field and keeps its zero.
    EXPECT_EQ(data().GetLastXianRenZhangTime(5), 0);
}

// A harvest calls a cactus out on a draw below a tenth for each ripe one.
TEST_F(CactusFieldsTest, ACactusComesOutByATenthForEachRipeOne) {
    Play();
    Trust();
    data().SetFieldCount(1);
    const auto cacti = [] {
        return std::ranges::count_if(MapControl::Instance()->_map_define->_enemys,
                                     [](const EnemyGroupDefine* group) { return group && group->_index == "cactus"; });
    };
    // Nine ripe cacti make a chance of 0.9, three make 0.3. The windows lie close to these limits
    // on both sides, so a chance off by one cactus (0.8 instead of 0.9) would fail a case.
    const struct {
        int ripe;
        float from, to;
        bool comes;
    } cases[] = {{9, 0.85f, 0.86f, true}, {9, 0.9f, 0.91f, false}, {3, 0.285f, 0.29f, true}, {3, 0.3f, 0.31f, false}};
    for (const auto& [ripe, from, to, comes] : cases) {
        SCOPED_TRACE(testing::Message() << ripe << " " << from);
        Ripen(0, ripe + 0.5);
        SeedWhere([ripe, from, to](Random& random) {
            // The harvest first spends two draws a cactus on thorns, 18 for nine of them, and the
            // draw after those decides about the cactus.
            for (int k = 0; k < 2 * ripe; ++k) random.Value();
            const float r = random.Value();
            return r >= from && r < to;
        });
        // Cacti from earlier cases may still be on the map, so the difference is checked and not
        // the total.
        const auto before = cacti();
        EXPECT_EQ(fields().CollectXianRenZhang(Field(0), 0, {}).size(), static_cast<size_t>(ripe));
        // Long enough for the last in turn: the ninth cactus waits 8 × 0.2 = 1.6 seconds.
        RunFor(2);
        EXPECT_EQ(cacti() - before, comes ? 1 : 0);
    }
}

// The cactus that comes out is the one drawn, after a fifth of a second for each before it, of the kind its plant bore;
// a draw past the plants of the field calls none out.
TEST_F(CactusFieldsTest, TheCactusDrawnComesOutInItsTurnAndNoneFromBeyondTheField) {
    Play();
    Trust();
    data().SetFieldCount(1);
    const auto cacti = [] {
        std::vector<const EnemyGroupDefine*> found;
        for (const EnemyGroupDefine* group : MapControl::Instance()->_map_define->_enemys) {
            if (group && group->_index == "cactus") found.push_back(group);
        }
        return found;
    };
    const struct {
        int ripe, plants, drawn;
        bool comes;
    } cases[] = {{9, 9, 4, true}, {6, 3, 5, false}};
    for (const auto& [ripe, plants, drawn, comes] : cases) {
        SCOPED_TRACE(testing::Message() << ripe << " " << drawn);
        Ripen(0, ripe + 0.5);
        ShowHandGetHud& field = Field(0);
        // In the second case six cacti are ripe but three plants stand, so a draw of 5 points past
        // the end of this list.
        field._xianrenzhang_list.resize(plants);
        std::vector<bool> night(ripe);
        // Entry 4 is the one drawn in the first case, which is why that cactus must be of the
        // eternal-night kind.
        night[4] = true;
        SeedWhere([ripe, drawn](Random& random) {
            for (int k = 0; k < 2 * ripe; ++k) random.Value();
            // 0.05 lies below both chances, 0.9 and 0.6, so a cactus is called in both cases; the
            // whole number drawn next picks which one.
            return random.Value() < 0.05f && random.Range(0, ripe) == drawn;
        });
        const size_t before = cacti().size();
        EXPECT_EQ(fields().CollectXianRenZhang(field, 0, night).size(), static_cast<size_t>(ripe));
        // The cactus at index 4 waits 4 × 0.2 = 0.8 seconds: it must be missing at 0.7 and out by
        // 2.2.
        RunFor(0.7f);
        EXPECT_EQ(cacti().size(), before);
        RunFor(1.5f);
        ASSERT_EQ(cacti().size(), before + comes);
        if (!comes) continue;
        const EnemyGroupDefine& cactus = *cacti().back();
        const Vec3 plant = field._xianrenzhang_list[drawn]->object().WorldPosition();
        EXPECT_LT(glm::distance(cactus.object().WorldPosition(), plant), 0.01f);
        EXPECT_EQ(cactus._enemys.at(0)._enemy_obj->_enemy_mohun, eMoHunType::XianRenZhangYY);
    }
}

}  // namespace
