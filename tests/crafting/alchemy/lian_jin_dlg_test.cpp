/*
 * Plays LianJinDlg through its own click handlers, with bags, ground and store behind it. Items go
 * into the bags, Open selects a tab, taps on LianJinMat tiles add to _cur_score, and
 * OnClickLianHua turns whole multiples of _score_full into a product dropped on the ground, while
 * the remainder is stored per tab in DataControl. Items have to be in the bags before a tab is
 * selected, since that is when its tiles are listed. Some tests swap in three small tabs first to
 * keep the sums short; the others use the game's content.
 */
#include <gmock/gmock.h>

#include <fmt/ranges.h>

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/alchemy/lian_jin_dlg.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/equipment/equipment.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/equipment_type.h"
#include "items/equipment/gem.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

// The tabs of content/alchemy.yaml, by their store index.
constexpr int kIronOre = 0, kObsidian = 1, kStarIron = 2, kJade = 3, kSeed = 4;

struct Alchemy : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        SetTeam({0}, 10);
        Step(2);
    }

    static LianJinDlg& dlg() { return *LianJinDlg::Instance(); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static EquipmentBag& pieces() { return *EquipmentBag::Instance(); }
    // The star asked for is not always the star received: the generator gives some kinds their
    // own, such as 5 for YiShiYunTie. A test that needs another star writes _star afterwards.
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count, int star = 0) {
        return EquipMatItem::GenerateEquipMatByType(type, count, star);
    }
    static std::shared_ptr<Equipment> Piece(int quality, int level, bool locked = false) {
        auto piece =
            EquipmentGenerator::GenerateEquipment(level, 0, 0, eEquipmentType::Weapon_Sword, -1, quality, 0, 0, 0);
        piece->_locked = locked;
        // Level, grade, forging and gem are overwritten so that the score of a piece does not hang
        // on what the generator chose. Tests set the lock again after AddItem, so they do not
        // depend on what adding does to it.
        piece->_data._level = level;
        piece->_data._yuangu = 0;
        piece->_data._forge_level = 0;
        piece->_data._gem_info = Gem::kNoSocket;
        return piece;
    }
    // Null when the open tab does not list the kind. Tiles of pieces have no material, hence the
    // check before _type is read.
    static LianJinMat* StackTile(eEquipMatItemType type) {
        for (const Ref<LianJinMat>& tile : dlg()._lianjin_mats) {
            if (tile->GetMat() && tile->GetMat()->_type == type) return tile.get();
        }
        return nullptr;
    }
    static LianJinMat* PieceTile(const Equipment& piece) {
        for (const Ref<LianJinMat>& tile : dlg()._lianjin_mats) {
            if (tile->GetEquip().get() == &piece) return tile.get();
        }
        return nullptr;
    }
    // Three tabs of our own in place of the content's, with store indices 0 to 2: ShouGu from ShouGu; YuanMu from
    // ShouGu, HeiYaoShi and fine pieces; YiShiYunTie from TieKuangShi and forged fine pieces.
    void UseOwnTabs() {
        // Shown once beforehand so that the dialog has its own tabs to replace; the next showing,
        // in Open, leaves the new list alone.
        dlg().ShowLianJin();
        Step();
        const LianJinTarget targets[] = {{ShouGu, {ShouGu}, false, false},
                                         {YuanMu, {ShouGu, HeiYaoShi}, true, false},
                                         {YiShiYunTie, {TieKuangShi}, true, true}};
        dlg()._target_types.clear();
        for (const LianJinTarget& target : targets) {
            dlg()._target_types.emplace_back(&scene::Root().AddChild().Add<LianJinSelectType>(target));
        }
        dlg().OnClickClose();
    }
    static std::string Preview(int units) {
        return text::Format("ui_lianjin_preview", EquipMatItem::GetName(YuanMu, 2)) + std::to_string(units);
    }
    static std::string CountTip() { return dlg()._get_count_tip->text(); }
    static float Fill() { return dlg()._progress->value(); }
    void Open(int tab) {
        dlg().ShowLianJin();
        dlg().OnSelectedTargetTypes(*dlg()._target_types.at(tab));
        // Lets the bar come to rest and drops the tips raised so far, so that a test reads only
        // those of its own clicks.
        RunFor(0.3f);
        TakeTips();
    }
    // On a stack each tap places one more unit; on a piece a second tap takes it out again.
    static void Tap(LianJinMat& tile, int times) {
        for (int i = 0; i < times; ++i) tile.OnClickAddMat();
    }
};

TEST_F(Alchemy, EachTabsBarIsOneUnitOfItsTargetAtStarTwo) {
    const struct {
        int tab, full;
    } cases[] = {{kIronOre, 32}, {kObsidian, 128}, {kStarIron, 8000}, {kJade, 128000}, {kSeed, 5000}};
    // A full bar is the score of one product unit, so later sums divide by these numbers: 84
    // points on tab 0 are 2 units of 32 with 20 left.
    for (const auto& [tab, full] : cases) {
        Open(tab);
        EXPECT_EQ(dlg().CurTabIndex(), tab);
        EXPECT_EQ(dlg()._score_full, full) << tab;
    }
}

// A target that scores nothing would make a bar of no length, and a material that scores nothing fills none.
TEST_F(Alchemy, TheTipNamesWhatTheTabTakesWithThePiecesLast) {
    const struct {
        int tab;
        std::vector<eEquipMatItemType> materials;
        const char* pieces;
    } cases[] = {{kIronOre, {ShouGu, ShouPi, JianJiao, YuanMu}, nullptr},
                 {kObsidian, {TieKuangShi, BuPi, LanShuiJing, BingJingShi, YuYanShi}, "ui_lianjin_mat_equip45"},
                 {kJade, {YiShiYunTie, YuanGuSuiPian, DaKongQi, TianShenYuanShi}, "ui_lianjin_mat_equip45plus"}};
    for (const auto& [tab, materials, pieces] : cases) {
        Open(tab);
        std::vector<std::string> names;
        for (const auto type : materials) names.push_back(EquipMatItem::GetName(type, 0));
        if (pieces) names.push_back(text::Get(pieces));
        EXPECT_EQ(dlg()._mat_tip->text(), text::Get("ui_lianjin_mat_tip") + fmt::format("{}", fmt::join(names, ", ")))
            << tab;
    }
}

TEST_F(Alchemy, EveryTabsTargetAndMaterialsScore) {
    dlg().ShowLianJin();
    Step();
    ASSERT_EQ(dlg()._target_types.size(), 5u);
    for (const Ref<LianJinSelectType>& tab : dlg()._target_types) {
        const LianJinTarget& target = tab->target();
        SCOPED_TRACE(EnumName(target._type));
        EquipMatItem unit;
        unit._type = target._type;
        unit._star = LianJinDlg::kProductStar;
        EXPECT_GT(ItemBase::GetItemScore(&unit, 1), 0);
        EXPECT_FALSE(target._mat_types.empty());
        for (const eEquipMatItemType type : target._mat_types) {
            EquipMatItem material;
            material._type = type;
            EXPECT_GT(ItemBase::GetItemScore(&material, 1), 0) << EnumName(type);
        }
        // The icon's name is put together from kind and star, so a missing picture is caught here
        // and not on the screen.
        EXPECT_TRUE(Picture("EquipMat/" + EquipMatItem::GetIconName(target._type, LianJinDlg::kProductStar)).Exists());
    }
    // Advancement spends these, and little else supplies them.
    const auto made = [](eEquipMatItemType type) {
        return std::ranges::any_of(dlg()._target_types, [type](const auto& tab) { return tab->type() == type; });
    };
    EXPECT_TRUE(made(YiShiYunTie));
    EXPECT_TRUE(made(YuanGuYuShi));
}

TEST_F(Alchemy, WholeUnitsAreMadeAndTheRestWaitsForTheTabAfterARestart) {
    bag().AddItem(Stack(ShouGu, 7, 1), false);
    bag().AddItem(Stack(YuanMu, 2, 3), false);
    bag().AddItem(Stack(HeiYaoShi, 4, 1), false);
    Open(kIronOre);
    EXPECT_FALSE(StackTile(HeiYaoShi));
    Tap(*StackTile(ShouGu), 5);  // 5 x 4
    EXPECT_EQ(dlg()._cur_score, 20);
    EXPECT_EQ(dlg()._get_count_tip->text(), "");
    StackTile(YuanMu)->OnClickAddAll();  // 2 x 32, in one report
    EXPECT_EQ(dlg()._cur_score, 84);
    // The score is complete at once, but the preview count follows the moving bar, so it is read
    // after the bar has stopped: 84 is 2 x 32 with 20 over.
    RunFor(2);
    EXPECT_EQ(dlg()._get_count_tip->text(),
              text::Format("ui_lianjin_preview", EquipMatItem::GetName(TieKuangShi, 2)) + "2");
    EXPECT_TRUE(dlg()._lianhua_btn->available());

    // Kept alive by the connection, which outlasts this body.
    const auto heard = std::make_shared<std::vector<std::string>>();
    SoundManager::SoundAsked().Connect(*this, [heard](const std::string& sound) { heard->push_back(sound); });
    std::vector<std::string>& sounds = *heard;
    // Refining spends the 5 placed ShouGu and both YuanMu, drops 2 units and stores the 20 points
    // left. These are less than a full bar, so the button becomes unavailable until more is
    // placed.
    dlg().OnClickLianHua();
    EXPECT_THAT(sounds, ElementsAre("EquipFenJie"));
    const auto dropped = GroundItems();
    ASSERT_EQ(dropped.size(), 1u);
    const auto* product = dynamic_cast<const EquipMatItem*>(dropped.front().get());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->_type, TieKuangShi);
    EXPECT_EQ(product->_star, 2);
    EXPECT_EQ(product->_count, 2);
    EXPECT_EQ(bag().GetItemCount(ShouGu), 2);
    EXPECT_EQ(bag().GetItemCount(YuanMu), 0);
    EXPECT_EQ(bag().GetItemCount(HeiYaoShi), 4);
    EXPECT_EQ(DataControl::GetLianJinProgress(kIronOre), 20);
    EXPECT_EQ(dlg()._cur_score, 20);
    EXPECT_EQ(StackTile(ShouGu)->GetUseMatCount(), 0);
    EXPECT_FALSE(dlg()._lianhua_btn->available());

    // The product is only on the ground until it is gathered, so it is picked up before the
    // restart. Tab 1 has a stored rest of its own, still 0.
    MapControl::Instance()->GatherDrops();
    Restart();
    EXPECT_EQ(bag().GetItemCount(TieKuangShi, 2), 2);
    Open(kIronOre);
    EXPECT_EQ(dlg()._cur_score, 20);
    Open(kObsidian);
    EXPECT_EQ(dlg()._cur_score, 0);
}

TEST_F(Alchemy, ARefusedOrAbandonedRefineSpendsNothingAndKeepsTheStoredRest) {
    DataControl::SetLianJinProgress(kIronOre, 10);
    bag().AddItem(Stack(ShouGu, 4, 1), false);
    Open(kIronOre);
    Tap(*StackTile(ShouGu), 4);
    // 10 stored points and 4 x 4 placed ones make 26, short of 32, so the refine is refused.
    // Placing writes nothing to the store, and closing the dialog or changing tabs therefore falls
    // back to the stored 10.
    EXPECT_EQ(dlg()._cur_score, 26);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_not_full")));
    dlg().OnClickClose();
    EXPECT_FALSE(dlg().IsShown());
    Open(kIronOre);
    EXPECT_EQ(dlg()._cur_score, 10);
    EXPECT_EQ(bag().GetItemCount(ShouGu), 4);
    EXPECT_EQ(DataControl::GetLianJinProgress(kIronOre), 10);
    // Switching tabs drops the placements too.
    Tap(*StackTile(ShouGu), 2);
    Open(kObsidian);
    Open(kIronOre);
    EXPECT_EQ(dlg()._cur_score, 10);
    EXPECT_THAT(GroundItems(), IsEmpty());
}

// The product lands at the hero and merges on pickup into the stack like it, which must have room for it: the later
// kinds are made at the star that the generator gives them, not at star 2.
TEST_F(Alchemy, TheRoomCheckCountsTheStackTheProductWillMergeInto) {
    const int cap = EquipMatItem::GetItemMaxCount(HunZhuYuanPei);
    const auto held = Stack(HunZhuYuanPei, cap, 2);
    // Guards the premise: if the stack did come at star 2, a check that looked only at star 2
    // would refuse as well and the test would prove nothing.
    ASSERT_NE(held->_star, 2);
    bag().AddItem(held, false);
    bag().AddItem(Stack(Other_ExpBook, 60), false);
    Open(kSeed);
    Tap(*StackTile(Other_ExpBook), 50);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_target_max")));
    EXPECT_EQ(bag().GetItemCount(Other_ExpBook), 60);
    // A refusal leaves the 50 placed books standing, so the second click below goes through
    // without new taps once one unit has made room.
    EXPECT_EQ(dlg()._cur_score, 5000);
    EXPECT_THAT(GroundItems(), IsEmpty());

    bag().RemoveItem(HunZhuYuanPei, 1);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_EQ(bag().GetItemCount(Other_ExpBook), 10);
    MapControl::Instance()->GatherDrops();
    EXPECT_EQ(bag().GetItemCount(HunZhuYuanPei), cap);

    // Star iron counts every stack of it, whatever the star.
    const int iron_cap = EquipMatItem::GetItemMaxCount(YiShiYunTie);
    bag().AddItem(Stack(YiShiYunTie, iron_cap - 1, 0), false);
    // The star is changed after generating, so that the two stacks reach the limit together while
    // neither does alone. With 7999 points stored, a single rune is enough to fill the bar of
    // 8000.
    auto other = Stack(YiShiYunTie, 1, 0);
    other->_star = 1;
    bag().AddItem(other, false);
    ASSERT_EQ(bag().GetItemCount(YiShiYunTie), iron_cap);
    DataControl::SetLianJinProgress(kStarIron, 7999);
    bag().AddItem(Stack(SkillRune_YeHuo, 2), false);
    Open(kStarIron);
    StackTile(SkillRune_YeHuo)->OnClickAddMat();
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_target_max")));
    EXPECT_EQ(bag().GetItemCount(SkillRune_YeHuo), 2);
}

TEST_F(Alchemy, PiecesScoreByQualityGradeForgeAndLevelAndGiveBackTheirGems) {
    const auto jewelled = Piece(4, 40), open = Piece(4, 40), ancient = Piece(5, 35);
    // A mounted gem must come back and an empty socket must yield nothing. The third piece scores
    // 4400 against 2400 despite its lower level, through its quality, grade and forging.
    jewelled->_data._gem_info = Gem::GetGemInfo(Gem_Blue, 3);
    open->_data._gem_info = Gem::kEmptySocket;
    ancient->_data._yuangu = 1;
    ancient->_data._forge_level = 2;
    for (const auto& piece : {jewelled, open, ancient}) {
        pieces().AddItem(piece, false);
        piece->_locked = false;
    }
    Open(kObsidian);
    PieceTile(*jewelled)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_score, 2400);
    PieceTile(*ancient)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_score, 2400 + 4400);
    // The second tap takes the piece out, from 6800 back to 2400, so it must still be in the bag
    // after the refine.
    PieceTile(*ancient)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_score, 2400);
    PieceTile(*open)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_score, 4800);

    dlg().OnClickLianHua();
    EXPECT_EQ(pieces().PosOf(*jewelled), -1);
    EXPECT_EQ(pieces().PosOf(*open), -1);
    EXPECT_GE(pieces().PosOf(*ancient), 0);
    std::vector<std::pair<eEquipMatItemType, int>> dropped;
    for (const auto& item : GroundItems()) {
        const auto* stack = dynamic_cast<const EquipMatItem*>(item.get());
        ASSERT_TRUE(stack);
        dropped.emplace_back(stack->_type, stack->_count);
    }
    // The gem falls before the product. 4800 points at 128 a unit give 37 units, worth 4736, and
    // 64 stay on the bar.
    EXPECT_THAT(dropped, ElementsAre(std::pair{Gem_Blue, 1}, std::pair{HeiYaoShi, 37}));
    EXPECT_EQ(dlg()._cur_score, 4800 % 128);
}

TEST_F(Alchemy, AddingEveryUnlockedPieceLeavesLockedAndPrimevalOnes) {
    const auto plain = Piece(4, 40), locked = Piece(4, 40, true), primeval = Piece(5, 40);
    primeval->_data._yuangu = EquipmentData::kPrimordial;
    for (const auto& piece : {plain, locked, primeval}) {
        pieces().AddItem(piece, false);
        piece->_locked = piece == locked;
    }
    Open(kObsidian);
    dlg().OnClickAddAllUnlockedEquip();
    RunFor(0.5f);
    EXPECT_TRUE(PieceTile(*plain)->IsEquipAdded());
    EXPECT_FALSE(PieceTile(*locked)->IsEquipAdded());
    EXPECT_FALSE(PieceTile(*primeval)->IsEquipAdded());
    EXPECT_EQ(dlg()._cur_score, 2400);
    EXPECT_FALSE(dlg()._tip_lianjin_dlg->active());

    // With nothing left to add, nothing is placed or taken back.
    dlg().OnClickAddAllUnlockedEquip();
    dlg().Start(dlg().AddMatList({}));
    RunFor(0.5f);
    EXPECT_TRUE(PieceTile(*plain)->IsEquipAdded());
    EXPECT_EQ(dlg()._cur_score, 2400);
}

TEST_F(Alchemy, AChangeThatIsNotAnimatedShowsItsFillPreviewAndButtonAtOnce) {
    UseOwnTabs();
    Open(1);
    ASSERT_EQ(dlg()._score_full, 16);
    // One unit is 16 points. 20 is one unit and 4 over, a quarter of the bar; 12 is no unit and
    // three quarters; 16 is one unit and an empty bar, as a full bar starts again at 0.
    const struct {
        int start, change;
        bool slow;
        float fill;
        std::string tip;
        bool available;
    } cases[] = {
        {0, 20, false, 0.25f, Preview(1), true},
        {20, -8, false, 0.75f, "", false},
        // Taking out is never animated.
        {36, -20, true, 0, Preview(1), true},
    };
    for (const auto& [start, change, slow, fill, tip, available] : cases) {
        dlg()._cur_score = start;
        dlg().RefreshProgress(change, slow);
        EXPECT_EQ(dlg()._cur_score, start + change);
        EXPECT_FLOAT_EQ(Fill(), fill) << start << " " << change;
        EXPECT_EQ(CountTip(), tip) << start << " " << change;
        EXPECT_EQ(dlg()._lianhua_btn->available(), available) << start << " " << change;
        // A routine still at work would move the bar in this time, so an unchanged fill shows that
        // none was left running.
        RunFor(0.5f);
        EXPECT_FLOAT_EQ(Fill(), fill) << start << " " << change;
    }
}

TEST_F(Alchemy, TheBarRunsOnceForEachUnitMadeAndJumpsPastTenUnits) {
    UseOwnTabs();
    Open(1);
    // 176 points are 11 units, past the limit of ten, so count and fill are final after one frame.
    dlg().RefreshProgress(176, true);
    Step();
    EXPECT_EQ(CountTip(), Preview(11));
    EXPECT_FLOAT_EQ(Fill(), 0);

    dlg().RefreshCurTarget();
    RunFor(0.5f);
    // Exactly 10 units still run: no count at 0.04 seconds, a partial one at 0.2 and the full one
    // by 0.7. RefreshCurTarget has put the score back to the stored 0, or these units would add to
    // the 11 before.
    dlg().RefreshProgress(160, true);
    RunFor(0.04f);
    EXPECT_EQ(CountTip(), "");
    RunFor(0.16f);
    EXPECT_NE(CountTip(), "");
    EXPECT_NE(CountTip(), Preview(10));
    RunFor(0.5f);
    EXPECT_EQ(CountTip(), Preview(10));
    EXPECT_FLOAT_EQ(Fill(), 0);

    // From half a bar, two units: half a run, a whole one and half again, each at a third of the pace of one.
    DataControl::SetLianJinProgress(1, 8);
    dlg().RefreshCurTarget();
    RunFor(0.5f);
    EXPECT_EQ(CountTip(), "");
    dlg().RefreshProgress(32, true);
    // 8 stored and 32 added points give 40, which is 2 units and half a bar. The score holds this
    // at once and only the drawing lags, so code that needs the sum must read _cur_score and not
    // the bar.
    EXPECT_EQ(dlg()._cur_score, 40);
    // Counted from the change, the first unit shows between 0.06 and 0.12 seconds and the second
    // between 0.22 and 0.30, because the first run covers only half the bar.
    RunFor(0.06f);
    EXPECT_EQ(CountTip(), "");
    EXPECT_GT(Fill(), 0.5f);
    RunFor(0.06f);
    EXPECT_EQ(CountTip(), Preview(1));
    RunFor(0.1f);
    EXPECT_EQ(CountTip(), Preview(1));
    RunFor(0.08f);
    EXPECT_EQ(CountTip(), Preview(2));
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    dlg().OnFillValueChange(150);
    EXPECT_FLOAT_EQ(Fill(), 1);
    dlg().OnFillValueChange(30);
    EXPECT_FLOAT_EQ(Fill(), 0.3f);
}

TEST_F(Alchemy, TheRoomCheckStopsAtTheCapOfTheProductsOwnStar) {
    UseOwnTabs();
    // The limit shows at 999 for one star: 10 units on top of 990 make 1000 and are refused, 9
    // make 999 and pass. The 50 at star 1 do not count; if they did, 9 units would be refused as
    // well.
    bag().AddItem(Stack(YuanMu, 990, 2), false);
    bag().AddItem(Stack(YuanMu, 50, 1), false);
    bag().AddItem(Stack(ShouGu, 10, 3), false);
    Open(1);
    Tap(*StackTile(ShouGu), 10);
    EXPECT_EQ(dlg()._cur_score, 160);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_target_max")));
    EXPECT_EQ(bag().GetItemCount(ShouGu, 3), 10);
    EXPECT_THAT(GroundItems(), IsEmpty());
    EXPECT_EQ(DataControl::GetLianJinProgress(1), 0);

    dlg().RefreshCurTarget();
    Tap(*StackTile(ShouGu), 9);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), IsEmpty());
    const auto dropped = GroundItems();
    ASSERT_EQ(dropped.size(), 1u);
    const auto* product = dynamic_cast<const EquipMatItem*>(dropped.front().get());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->_type, YuanMu);
    EXPECT_EQ(product->_star, 2);
    EXPECT_EQ(product->_count, 9);
    EXPECT_EQ(bag().GetItemCount(ShouGu, 3), 1);
}

TEST_F(Alchemy, StarIronCountsEveryStackAndIsMadeAtStarFive) {
    UseOwnTabs();
    // Asked for without a star, it comes at star 5. 250 TieKuangShi at 64 points make 16000, or 2
    // units of 8000, and with 998 held that is one too many. 125 of them make one unit, which just
    // fits.
    bag().AddItem(Stack(YiShiYunTie, 998), false);
    ASSERT_EQ(bag().GetItemCount(YiShiYunTie, 5), 998);
    bag().AddItem(Stack(TieKuangShi, 250, 3), false);
    Open(2);
    StackTile(TieKuangShi)->OnClickAddAll();
    EXPECT_EQ(dlg()._cur_score, 16000);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_target_max")));
    EXPECT_EQ(bag().GetItemCount(TieKuangShi, 3), 250);

    dlg().RefreshCurTarget();
    Tap(*StackTile(TieKuangShi), 125);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_EQ(bag().GetItemCount(TieKuangShi, 3), 125);
    const auto dropped = GroundItems();
    ASSERT_EQ(dropped.size(), 1u);
    const auto* product = dynamic_cast<const EquipMatItem*>(dropped.front().get());
    ASSERT_TRUE(product);
    EXPECT_EQ(product->_type, YiShiYunTie);
    EXPECT_EQ(product->_count, 1);
    EXPECT_EQ(product->_star, 5);
    EXPECT_EQ(DataControl::GetLianJinProgress(2), 0);
}

TEST_F(Alchemy, TheListHoldsTakenStacksInBagOrderThenFinePiecesUnlockedFirstByGearScore) {
    UseOwnTabs();
    bag().AddItem(Stack(HeiYaoShi, 1, 3), false);
    bag().AddItem(Stack(BuPi, 4, 1), false);
    bag().AddItem(Stack(ShouGu, 2), false);
    // A lock does not move a stack: HeiYaoShi stays ahead of ShouGu, in bag order. BuPi is not
    // taken by this tab and gets no tile.
    bag().Find([](const EquipMatItem& s) { return s._type == HeiYaoShi; })->_locked = true;
    // The piece of quality 3 is left out despite its level of 60. Unlocked pieces go by rising Gs,
    // r before q, and the locked p comes last although its quality is the highest.
    const auto p = Piece(5, 10, true), q = Piece(4, 50), r = Piece(4, 20), poor = Piece(3, 60);
    ASSERT_LT(r->Gs(), q->Gs());
    for (const auto& piece : {p, q, r, poor}) {
        pieces().AddItem(piece, false);
        piece->_locked = piece == p;
    }
    Open(1);
    std::vector<const ItemBase*> listed;
    for (const Ref<LianJinMat>& tile : dlg()._lianjin_mats) listed.push_back(tile->GetItem().get());
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(dlg()._lianjin_mats[0]->GetMat()->_type, HeiYaoShi);
    EXPECT_EQ(dlg()._lianjin_mats[1]->GetMat()->_type, ShouGu);
    EXPECT_EQ(listed[2], r.get());
    EXPECT_EQ(listed[3], q.get());
    EXPECT_EQ(listed[4], p.get());
    EXPECT_TRUE(dlg()._add_all_equip_btn->active());
    Open(0);
    ASSERT_EQ(dlg()._lianjin_mats.size(), 1u);
    EXPECT_EQ(dlg()._lianjin_mats[0]->GetMat()->_type, ShouGu);
    EXPECT_FALSE(dlg()._add_all_equip_btn->active());

    // A forged-only tab takes no piece that was never forged.
    Open(2);
    EXPECT_THAT(dlg()._lianjin_mats, IsEmpty());
    const auto forged = Piece(4, 40);
    forged->_data._forge_level = 1;
    pieces().AddItem(forged, false);
    forged->_locked = false;
    // Passing through another tab selects tab 2 anew, which lists the piece added in the meantime.
    Open(0);
    Open(2);
    ASSERT_EQ(dlg()._lianjin_mats.size(), 1u);
    EXPECT_EQ(dlg()._lianjin_mats[0]->GetEquip(), forged);
}

TEST_F(Alchemy, AddingEveryUnlockedPieceTakesGradeOneAndLeavesWhatIsPlaced) {
    UseOwnTabs();
    const auto u0 = Piece(4, 40), u1 = Piece(4, 40), u2 = Piece(5, 40), u3 = Piece(5, 40), lk = Piece(5, 40, true);
    u1->_data._yuangu = 1;
    u2->_data._yuangu = 2;
    u3->_data._yuangu = 1;
    for (const auto& piece : {u0, u1, u2, u3, lk}) {
        pieces().AddItem(piece, false);
        piece->_locked = piece == lk;
    }
    Open(1);
    // Placed first, because a tap on a placed piece takes it out: adding all must skip this one
    // and not toggle it.
    PieceTile(*u1)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_score, 3600);
    dlg().OnClickAddAllUnlockedEquip();
    RunFor(0.5f);
    // Grade 2 and the lock keep two pieces out. The others sum to 10800, exactly 675 units of 16,
    // which leaves the bar at 0.
    EXPECT_EQ(dlg()._cur_score, 3600 + 2400 + 4800);
    for (const auto& piece : {u0, u1, u3}) EXPECT_TRUE(PieceTile(*piece)->IsEquipAdded());
    for (const auto& piece : {u2, lk}) EXPECT_FALSE(PieceTile(*piece)->IsEquipAdded());
    EXPECT_EQ(CountTip(), Preview(675));
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_FALSE(dlg()._tip_lianjin_dlg->active());
}

TEST_F(Alchemy, OnlyAStoredOneSkipsTheQuestionBeforeALockedPiece) {
    UseOwnTabs();
    const auto locked = Piece(4, 40, true);
    pieces().AddItem(locked, false);
    locked->_locked = true;
    // A stored 1 skips the question. With 2 it is still asked, and until it is answered the piece
    // stays out and the score stays at 0.
    for (const auto& [stored, asks] : {std::pair{1, false}, std::pair{2, true}}) {
        store::Set("skip_tiplianjin", stored);
        // Leaving the tab drops the piece placed in the round before.
        Open(0);
        Open(1);
        PieceTile(*locked)->OnClickAddMat();
        Step();
        EXPECT_EQ(dlg()._tip_lianjin_dlg->active(), asks) << stored;
        EXPECT_EQ(PieceTile(*locked)->IsEquipAdded(), !asks) << stored;
        EXPECT_EQ(dlg()._cur_score, asks ? 0 : 2400) << stored;
        dlg().OnClickCloseTipLianJin();
    }
}

}  // namespace
