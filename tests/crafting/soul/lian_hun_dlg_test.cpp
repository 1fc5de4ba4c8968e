/*
 * Plays the soul-refining dialog through the real bags, tiles and ground, and checks the points on
 * the bar, what a refine spends and what it drops. Most tests follow one path: fill the bags, open
 * the dialog so that it builds its tiles from them, tap tiles to add points, then refine at 100 or
 * more. The bags, the dialog and the map are singletons, so an item added after opening needs
 * RefreshCurTarget before it has a tile. Refining or refreshing builds the tiles again, which is
 * why they are looked up afresh afterwards. The raise tab needs a chosen gem before it lists
 * materials.
 */
#include <gmock/gmock.h>

#include <map>

#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "crafting/soul/lian_hun_dlg.h"
#include "crafting/tiles/lianjin_mat.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "support/battle_setup.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "support/taps.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

struct SoulRefining : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        SetTeam({0}, 10);
        Step(2);
    }

    static LianHunDlg& dlg() { return *LianHunDlg::Instance(); }
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static SoulBag& souls() { return *SoulBag::Instance(); }
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count, int star = 0) {
        return EquipMatItem::GenerateEquipMatByType(type, count, star);
    }
    // The star and the socket are written over whatever the generator made, so a soul's points are
    // known exactly. A hunzhu_info of 0 means no socket at all, which differs from
    // HunZhu::kEmptySocket.
    static std::shared_ptr<MoHun> Soul(eMoHunType type, int star, int hunzhu_info = 0) {
        auto soul = MoHun::GenerateMoHunBuType(type);
        soul->_star = star;
        soul->_hunzhu_info = hunzhu_info;
        return soul;
    }
    // A wrong number of drops is recorded without stopping the test, and the result is null when
    // nothing dropped or when the first drop is not a stack. Callers therefore assert on the
    // pointer before they read it.
    static std::shared_ptr<EquipMatItem> OnlyDroppedGem() {
        const auto dropped = GroundItems();
        EXPECT_EQ(dropped.size(), 1u);
        return dropped.empty() ? nullptr : std::dynamic_pointer_cast<EquipMatItem>(dropped.front());
    }
    // The result is a plain pointer into the dialog's own list, null when no tile matches. It must
    // not be kept across a refine, a refresh or a change of tab, since those build the list again.
    static LianJinMat* TileOf(const std::function<bool(const LianJinMat&)>& wanted) {
        for (const Ref<LianJinMat>& tile : dlg()._lianjin_mats) {
            if (wanted(*tile)) return tile.get();
        }
        return nullptr;
    }
    static LianJinMat* StackTile(eEquipMatItemType type) {
        // A tile may carry a soul instead of a stack, so the stack is tested before its type is
        // read. The star is not compared: with two stacks of one type the first tile wins.
        return TileOf([type](const LianJinMat& tile) { return tile.GetMat() && tile.GetMat()->_type == type; });
    }
    static LianJinMat* SoulTile(const MoHun& soul) {
        // Souls are matched by address, which tells apart two of the same type and star. It works
        // because the bag and the tile share the very object that the test made.
        return TileOf([&soul](const LianJinMat& tile) { return tile.GetMoHun().get() == &soul; });
    }
    // Whether the list's empty mark can be seen: its text, under parents that are all drawn.
    static bool EmptyMarkShown() {
        const std::string words = text::Get("ui_lianhun_empty");
        // A std::function rather than auto, because the search calls itself. It goes depth first
        // and returns the object that bears the label, so that the caller can climb from there.
        const std::function<const Object*(const Object&)> find = [&](const Object& at) -> const Object* {
            if (const auto* label = at.Get<Label>(); label && label->text() == words) return &at;
            for (const Object* child : at.children()) {
                if (const Object* found = find(*child)) return found;
            }
            return nullptr;
        };
        const Object* mark = find(*dlg()._dlg);
        if (!mark) return false;
        // The climb starts at the mark itself and ends above the root. One inactive or fully
        // transparent ancestor is enough to hide the text, even if the label's own flag is on.
        for (; mark; mark = mark->parent()) {
            if (!mark->active() || mark->alpha <= 0) return false;
        }
        return true;
    }
    static int StarsShown(const HunZhuUI& row) {
        return static_cast<int>(
            std::ranges::count_if(row._stars, [](const Ref<Object>& star) { return star->active(); }));
    }
    // Returns the stack held by the bag itself, not a copy, so setting _locked on the result
    // changes what the dialog lists. It is null when no stack has both this type and this star.
    static std::shared_ptr<EquipMatItem> InBag(eEquipMatItemType type, int star) {
        return bag().Find([=](const EquipMatItem& s) { return s._type == type && s._star == star; });
    }
    void Open() {
        dlg().ShowLianHun();
        RunFor(0.3f);
        // Tips raised so far are thrown away, so a later TakeTips returns just those caused by the
        // steps after opening.
        TakeTips();
    }
    // Opens the chooser, and picks the bag's own stack as the material pop-up's button would.
    void ChooseToRaise(const std::shared_ptr<EquipMatItem>& gem) {
        // The tap only brings up the chooser; the dialog stays on the gem-making tab until a gem
        // is emitted. When no gem can be raised the chooser stays shut, and the emit below still
        // reaches the dialog.
        Click("lianhun_upgrade");
        RunFor(0.3f);
        SingleMatShow::Instance()->_hunzhu_chosen.Emit(gem);
        Step();
    }
};

TEST_F(SoulRefining, SoulsScoreByStarAndBossesScoreMore) {
    const struct {
        // Star 6 is above the top star and scores the same as star 0. At star 5 both sorts are
        // worth 100, so one such soul fills the bar.
        int star, normal, boss;
    } cases[] = {{0, 3, 5}, {1, 6, 9}, {2, 12, 16}, {3, 25, 30}, {4, 50, 60}, {5, 100, 100}, {6, 3, 5}};
    for (const auto& [star, normal, boss] : cases) {
        EXPECT_EQ(LianHunDlg::GetMoHunScore(*Soul(eMoHunType::KuLou, star)), normal) << star;
        EXPECT_EQ(LianHunDlg::GetMoHunScore(*Soul(eMoHunType::FengWangYiSi, star)), boss) << star;
    }
}

TEST_F(SoulRefining, FourBossSoulsOfStarThreeMakeOneGemOfStarOneAndTheSurplusIsLost) {
    std::vector<std::shared_ptr<MoHun>> bosses;
    for (int i = 0; i < 4; ++i) {
        bosses.push_back(Soul(eMoHunType::FengWangYiSi, 3));
        souls().AddItem(bosses.back(), false);
    }
    const auto kept = Soul(eMoHunType::KuLou, 1);
    souls().AddItem(kept, false);
    Open();
    // Three boss souls of star 3 give 3 * 30 = 90, which leaves the button off and still lets a
    // fourth in. That one brings the sum to 120, and the 20 above full buy nothing.
    for (int i = 0; i < 3; ++i) SoulTile(*bosses[i])->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 90);
    EXPECT_FALSE(dlg()._lianhua_btn->available());
    SoulTile(*bosses[3])->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 120);
    EXPECT_TRUE(dlg()._lianhua_btn->available());

    // Kept alive by the connection, which outlasts this body.
    const auto heard = std::make_shared<std::vector<std::string>>();
    SoundManager::SoundAsked().Connect(*this, [heard](const std::string& sound) { heard->push_back(sound); });
    std::vector<std::string>& sounds = *heard;
    dlg().OnClickLianHua();
    EXPECT_THAT(sounds, ElementsAre("EquipFenJie"));
    EXPECT_EQ(dlg()._cur_progress, 0);
    // Five souls were in the bag and four were placed. The fifth was listed but never tapped, so
    // it must survive the refine.
    EXPECT_EQ(souls().GetBagItemCount(), 1);
    EXPECT_GE(souls().PosOf(*kept), 0);
    const auto gem = OnlyDroppedGem();
    ASSERT_TRUE(gem);
    EXPECT_TRUE(IsHunZhu(gem->_type));
    EXPECT_EQ(gem->_star, 1);
    EXPECT_EQ(gem->_count, 1);
    // The list is built again from the bags, and the gem reaches the bag when it is picked up.
    EXPECT_EQ(dlg()._lianjin_mats.size(), 1u);
    MapControl::Instance()->GatherDrops();
    EXPECT_EQ(bag().GetItemCount(gem->_type, 1), 1);
}

TEST_F(SoulRefining, OneBlankFillsTheBarAloneAndNoSecondUnitGoesIn) {
    bag().AddItem(Stack(HunZhuYuanPei, 3), false);
    // ShouGu is no material for gem making and gets no tile, so the three things in the bags make
    // two tiles.
    bag().AddItem(Stack(ShouGu, 5), false);
    const auto star5 = Soul(eMoHunType::KuLou, 5);
    souls().AddItem(star5, false);
    Open();
    ASSERT_EQ(dlg()._lianjin_mats.size(), 2u);
    LianJinMat& blank = *StackTile(HunZhuYuanPei);
    EXPECT_EQ(dlg()._lianjin_mats.front().get(), &blank);
    EXPECT_FALSE(StackTile(ShouGu));
    blank.OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 100);
    // The bar is full, so the second blank and the soul are each refused with a tip. The tile must
    // not count the refused unit either: GetUseMatCount stays at 1, and the refine below leaves 3
    // - 1 = 2 blanks.
    blank.OnClickAddMat();
    SoulTile(*star5)->OnClickAddMat();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_progress_full"), text::Get("tip_progress_full")));
    EXPECT_EQ(blank.GetUseMatCount(), 1);
    EXPECT_EQ(dlg()._cur_progress, 100);

    dlg().OnClickLianHua();
    EXPECT_EQ(bag().GetItemCount(HunZhuYuanPei), 2);
    EXPECT_GE(souls().PosOf(*star5), 0);
    // One star-5 soul fills it too, and is taken back by a second tap even while the bar is full.
    SoulTile(*star5)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 100);
    SoulTile(*star5)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 0);
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(SoulRefining, ARefusedOrAbandonedRefineSpendsNothing) {
    bag().AddItem(Stack(HunZhuYuanPei, 1), false);
    const auto soul = Soul(eMoHunType::KuLou, 4);
    souls().AddItem(soul, false);
    Open();
    SoulTile(*soul)->OnClickAddMat();
    // A soul of star 4 is worth 50, so this refine is turned down with a tip and the soul stays
    // where it is.
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_not_full")));
    // With 50 on the bar the blank is still accepted, which makes the bar full. Closing at this
    // point shows that placing alone takes nothing out of the bags and that the placements do not
    // outlive the dialog's closing.
    StackTile(HunZhuYuanPei)->OnClickAddMat();
    dlg().OnClickClose();
    EXPECT_FALSE(dlg().IsShown());
    Open();
    EXPECT_EQ(dlg()._cur_progress, 0);
    EXPECT_EQ(StackTile(HunZhuYuanPei)->GetUseMatCount(), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhuYuanPei), 1);
    EXPECT_EQ(souls().GetBagItemCount(), 1);
    EXPECT_THAT(GroundItems(), IsEmpty());
}

TEST_F(SoulRefining, ARaisedGemIsNeverItsOwnMaterialAndGemsAlikeCountDouble) {
    // Three alike leave two to use as material, because one of the stack is the gem being raised.
    const auto raised = Stack(HunZhu7, 3, 2);
    bag().AddItem(raised, false);
    bag().AddItem(Stack(HunZhu3, 1, 2), false);
    bag().AddItem(Stack(HunZhu5, 4, 1), false);
    Open();
    ChooseToRaise(bag().Find([](const EquipMatItem& s) { return s._type == HunZhu7; }));
    ASSERT_TRUE(dlg()._up_hunzhu);
    ASSERT_EQ(dlg()._lianjin_mats.size(), 2u);
    LianJinMat& alike = *StackTile(HunZhu7);
    EXPECT_EQ(alike.GetMat()->_count, 2);
    // HunZhu5 has star 1 while the raised gem has star 2, and materials must match the star of the
    // raised gem.
    EXPECT_FALSE(StackTile(HunZhu5));
    alike.OnClickAddMat();
    alike.OnClickAddMat();
    // A gem of the raised kind and star gives 40, another kind of that star 20: 2 * 40 + 20 = 100.
    EXPECT_EQ(dlg()._cur_progress, 80);
    StackTile(HunZhu3)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 100);

    dlg().OnClickLianHua();
    const auto gem = OnlyDroppedGem();
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->_type, HunZhu7);
    EXPECT_EQ(gem->_star, 3);
    // All three are gone, the raised one along with the two placed as material. HunZhu5 keeps its
    // 4 because it was never on the list.
    EXPECT_EQ(bag().GetItemCount(HunZhu7, 2), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhu3, 2), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhu5, 1), 4);
    // Back on the first tab, with nothing chosen.
    EXPECT_TRUE(dlg()._cur_target_type->_hunzhu_or_upgrade);
    EXPECT_FALSE(dlg()._up_hunzhu);
}

TEST_F(SoulRefining, OnlyGemsBelowTheTopStarCanBeChosenAndAStarFourBecomesFive) {
    // Star 5 is the top, so this stack cannot be raised. With nothing else in the bag the raise
    // tab answers with a tip and the dialog stays on gem making.
    bag().AddItem(Stack(HunZhu1, 2, 5), false);
    Open();
    Click("lianhun_upgrade");
    RunFor(0.3f);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_target_hunzhu")));
    EXPECT_FALSE(Shown("lianhun_chooser"));
    EXPECT_TRUE(dlg()._cur_target_type->_hunzhu_or_upgrade);

    bag().AddItem(Stack(HunZhu2, 2, 4), false);
    Click("lianhun_upgrade");
    RunFor(0.3f);
    EXPECT_TRUE(Shown("lianhun_chooser"));
    EXPECT_TRUE(Shown("choice_HunZhu2"));
    EXPECT_FALSE(Shown("choice_HunZhu1"));
    SingleMatShow::Instance()->_hunzhu_chosen.Emit(
        bag().Find([](const EquipMatItem& s) { return s._type == HunZhu2; }));
    Step();
    EXPECT_FALSE(Shown("lianhun_chooser"));
    // One of the two gems is being raised, so a single one is left to place. Its 40 points are too
    // few, and the refused refine leaves both in the bag.
    StackTile(HunZhu2)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 40);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_not_full")));
    EXPECT_EQ(bag().GetItemCount(HunZhu2, 4), 2);
    EXPECT_THAT(GroundItems(), IsEmpty());

    bag().AddItem(Stack(HunZhu9, 3, 4), false);
    // The refresh brings in the new stack and empties the bar, yet keeps the chosen gem. The sum
    // is therefore 40 + 3 * 20 = 100; had the earlier tap stayed on the bar it would be 140.
    dlg().RefreshCurTarget();
    StackTile(HunZhu2)->OnClickAddMat();
    for (int i = 0; i < 3; ++i) StackTile(HunZhu9)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 100);
    dlg().OnClickLianHua();
    const auto top = OnlyDroppedGem();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->_type, HunZhu2);
    EXPECT_EQ(top->_star, 5);
    EXPECT_EQ(bag().GetItemCount(HunZhu2, 4), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhu9, 4), 0);
    MapControl::Instance()->GatherDrops();
    // No gem below star 5 is left, so the chooser has nothing to offer. Emitting the star-5 gem
    // anyway shows that the dialog itself turns it down instead of relying on the chooser's
    // filter.
    ChooseToRaise(bag().Find([](const EquipMatItem& s) { return s._type == HunZhu2; }));
    EXPECT_FALSE(dlg()._up_hunzhu);

    // Going back to gem making drops the choice; the raise tab then asks again.
    bag().AddItem(Stack(HunZhu2, 2, 3), false);
    // The search names the star because the gathered HunZhu2 of star 5 lies in the same bag and
    // could be found first.
    ChooseToRaise(bag().Find([](const EquipMatItem& s) { return s._type == HunZhu2 && s._star == 3; }));
    ASSERT_TRUE(dlg()._up_hunzhu);
    Click("lianhun_make");
    EXPECT_FALSE(dlg()._up_hunzhu);
    Click("lianhun_upgrade");
    RunFor(0.3f);
    EXPECT_TRUE(Shown("lianhun_chooser"));
    EXPECT_TRUE(dlg()._cur_target_type->_hunzhu_or_upgrade);
}

TEST_F(SoulRefining, ASoulsGemGoesBackToTheBagOrBesideTheHeroWhenTheBagIsFull) {
    // One int holds both the kind and the star of the gem in a socket, here HunZhu4 of star 3.
    const int socket = HunZhu::GetHunZhuInfo(HunZhu4, 3);
    ASSERT_TRUE(HunZhu::HoldsGem(socket));
    const auto holding = Soul(eMoHunType::KuLou, 5, socket), open = Soul(eMoHunType::KuLou, 5, HunZhu::kEmptySocket);
    souls().AddItem(holding, false);
    souls().AddItem(open, false);
    Open();
    SoulTile(*open)->OnClickAddMat();
    dlg().OnClickLianHua();
    // An open socket has nothing to give back. The newly made gem is on the ground, not in the
    // bag, so no gem is found here.
    EXPECT_EQ(bag().GetAllHunZhu(0).size(), 0u);
    SoulTile(*holding)->OnClickAddMat();
    dlg().OnClickLianHua();
    EXPECT_EQ(bag().GetItemCount(HunZhu4, 3), 1);
    EXPECT_EQ(souls().GetBagItemCount(), 0);

    // With every cell of the material bag taken, the gem is dropped beside the hero with the new one.
    MakeFullSave();
    // Picks up what lies on the ground beforehand, so the two drops counted at the end come from
    // the last refine.
    MapControl::Instance()->GatherDrops();
    ASSERT_TRUE(bag().IsFull());
    // A soul already in the bag is changed instead of adding another, so the number of souls stays
    // as the full save made it. The open dialog does not notice such a change by itself, hence the
    // refresh below.
    const auto again = souls().GetItems().front();
    again->_star = 5;
    again->_hunzhu_info = socket;
    const int soul_count = souls().GetBagItemCount();
    RunFor(0.5f);
    TakeTips();
    dlg().RefreshCurTarget();
    ASSERT_TRUE(SoulTile(*again));
    SoulTile(*again)->OnClickAddMat();
    dlg().OnClickLianHua();
    // Other tips may come along with the one about the full bag, so the check asks for it among
    // them rather than alone.
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_max_itembag")));
    EXPECT_EQ(souls().GetBagItemCount(), soul_count - 1);
    const auto dropped = GroundItems();
    ASSERT_EQ(dropped.size(), 2u);
    // The socket's gem is dropped before the new one, so it is the first on the ground. The new
    // gem's kind is drawn at random and could also be HunZhu4, which makes the position matter.
    const auto* returned = dynamic_cast<const EquipMatItem*>(dropped.front().get());
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->_type, HunZhu4);
    EXPECT_EQ(returned->_star, 3);
}

TEST_F(SoulRefining, EveryGemThatCanBeMadeHasANameAnIconAndFiveStarMarks) {
    // The kinds from HunZhu0 to HunZhu20 are walked as consecutive enum values. A kind missing its
    // text or picture is named by the trace, and the loop goes on to the rest.
    for (int kind = ToInt(HunZhu0); kind <= ToInt(HunZhu20); ++kind) {
        const auto gem = Stack(eEquipMatItemType{kind}, 1, 1);
        SCOPED_TRACE(EnumName(gem->_type));
        EXPECT_TRUE(text::Has("equipmat_" + EquipMatItem::GetBase(gem->_type) + "_name"));
        EXPECT_TRUE(gem->GetIconTexture().Exists());
    }
    Open();
    EXPECT_EQ(dlg()._up_hunzhu_ui->_stars.size(), 5u);
}

TEST_F(SoulRefining, EveryKindOfNewGemIsDrawnAlike) {
    // The fixed seed gives the same draws on each run. With 21 kinds and 21000 draws, 1000 of each
    // are expected; the spread is about 31, so 150 either way is wide for a fair draw but catches
    // a skewed one.
    Random random(17);
    std::map<eEquipMatItemType, int> drawn;
    constexpr int kDraws = 21000;
    for (int i = 0; i < kDraws; ++i) ++drawn[LianHunDlg::DrawNewGemKind(random)];
    ASSERT_EQ(drawn.size(), 21u);
    // The map is sorted by kind, so its first and last keys bound the draw. With 21 different keys
    // between them, no kind is left out.
    EXPECT_EQ(drawn.begin()->first, HunZhu0);
    EXPECT_EQ(drawn.rbegin()->first, HunZhu20);
    for (const auto& [kind, count] : drawn) {
        EXPECT_NEAR(count, kDraws / 21, 150) << EnumName(kind);
    }
}

TEST_F(SoulRefining, TheArenaButtonClosesTheDialogAndTheWardenTakesTheTeamThere) {
    Open();
    ASSERT_TRUE(Click("lianhun_arena"));
    Step();
    EXPECT_FALSE(dlg().IsShown());
    ASSERT_TRUE(RunUntil([] { return TalkManager::Instance()->IsTalking(); }, 5));
    // The number of taps is capped, so a talk that never ends fails at the map check below instead
    // of hanging the test.
    for (int i = 0; i < 20 && TalkManager::Instance()->IsTalking(); ++i) {
        TalkManager::Instance()->OnClickNext();
        RunFor(0.3f);
    }
    ASSERT_TRUE(RunUntil([] { return MapControl::Instance()->_cur_map_index == "90_0"; }, 20));
}

// Gem making takes only the blank, one unit a tap; raising takes gems, double for those like the chosen one. Taking a
// unit back always gives back the points of a gem, and the bar never shows more than full.
TEST_F(SoulRefining, AMaterialScoresOnlyWhatItsTabTakesAndTheBarStopsAtFull) {
    Open();
    // AddMat is called with loose stacks that no bag or tile holds, so this looks at the points
    // alone. Seven gems score nothing here, and four blanks score as one.
    dlg().AddMat(*Stack(HunZhu3, 5, 2), 7, false);
    EXPECT_EQ(dlg()._cur_progress, 0);
    dlg().AddMat(*Stack(HunZhuYuanPei, 4), 4, false);
    EXPECT_EQ(dlg()._cur_progress, 100);
    EXPECT_TRUE(dlg().IsProgressFull());
    dlg().RemoveMat(*Stack(HunZhuYuanPei, 1), 1);
    EXPECT_EQ(dlg()._cur_progress, 80);
    EXPECT_FALSE(dlg()._lianhua_btn->available());

    dlg()._cur_progress = 0;
    const struct {
        int change, progress;
        float fill;
        bool available;
    } steps[] = {{99, 99, 0.99f, false}, {1, 100, 1, true}, {20, 120, 1, true}};
    for (const auto& [change, progress, fill, available] : steps) {
        dlg().RefreshProgress(change);
        EXPECT_EQ(dlg()._cur_progress, progress);
        EXPECT_FLOAT_EQ(dlg()._progress->value(), fill) << progress;
        EXPECT_EQ(dlg()._lianhua_btn->available(), available) << progress;
    }

    bag().AddItem(Stack(HunZhu7, 3, 2), false);
    ChooseToRaise(InBag(HunZhu7, 2));
    ASSERT_TRUE(dlg()._up_hunzhu);
    // The bar stood at 120, and choosing a gem to raise starts it again from 0.
    EXPECT_EQ(dlg()._cur_progress, 0);
    const struct {
        std::shared_ptr<EquipMatItem> gem;
        // The values are running sums: 40 for the same kind and star, then 20 for another kind,
        // then 20 for the same kind at star 3. Double points need both kind and star to match.
        int progress;
    } gems[] = {{Stack(HunZhu7, 1, 2), 40}, {Stack(HunZhu4, 1, 2), 60}, {Stack(HunZhu7, 1, 3), 80}};
    for (const auto& [gem, progress] : gems) {
        dlg().AddMat(*gem, 1, false);
        EXPECT_EQ(dlg()._cur_progress, progress) << EnumName(gem->_type) << " " << gem->_star;
    }
    EXPECT_EQ(LianHunDlg::GetHunZhuScore(true), 40);
    EXPECT_EQ(LianHunDlg::GetHunZhuScore(false), 20);
}

TEST_F(SoulRefining, ASoulStillGoesInBelowAFullBarAndComesBackOutOfAnOverfullOne) {
    const auto a = Soul(eMoHunType{8}, 4), b = Soul(eMoHunType{1}, 3), c = Soul(eMoHunType{1}, 2),
               d = Soul(eMoHunType{8}, 2);
    for (const auto& soul : {a, b, c, d}) souls().AddItem(soul, false);
    Open();
    // Type 8 scores as a boss and type 1 as a normal soul, so the sum is 60 + 25 + 12 = 97. That
    // is below full, so the 16 of the last soul still go in and make 113.
    for (const auto& soul : {a, b, c}) SoulTile(*soul)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 97);
    SoulTile(*d)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 113);
    // Taking the first soul out removes its whole 60 points from 113, not from a bar cut off at
    // 100, which leaves 53.
    SoulTile(*a)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 53);
    EXPECT_EQ(SoulTile(*a)->left_count(), 1);
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(SoulRefining, GemMakingListsTheBlankThenUnlockedSoulsByValueThenLockedOnes) {
    Open();
    Step();
    EXPECT_THAT(dlg()._lianjin_mats, IsEmpty());
    EXPECT_TRUE(EmptyMarkShown());
    EXPECT_EQ(dlg()._cur_progress, 0);
    EXPECT_EQ(dlg()._mat_tip->text(), text::Get("ui_lianhun_hz_mat"));
    dlg().OnClickClose();

    const auto locked = Soul(eMoHunType{1}, 1), dear = Soul(eMoHunType{1}, 3), cheap = Soul(eMoHunType{1}, 2);
    locked->_locked = true;
    // The locked soul is the cheapest of the three. By value alone it would come first, so its
    // last place in the list can come only from the lock.
    ASSERT_LT(MoHun::GetItemValue(*locked), MoHun::GetItemValue(*cheap));
    ASSERT_LT(MoHun::GetItemValue(*cheap), MoHun::GetItemValue(*dear));
    for (const auto& soul : {locked, dear, cheap}) souls().AddItem(soul, false);
    bag().AddItem(Stack(HunZhuYuanPei, 2), false);
    Open();
    Step();
    const auto& tiles = dlg()._lianjin_mats;
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0]->GetMat(), bag().GetItemByType(HunZhuYuanPei));
    EXPECT_EQ(tiles[1]->GetMoHun(), cheap);
    EXPECT_EQ(tiles[2]->GetMoHun(), dear);
    EXPECT_EQ(tiles[3]->GetMoHun(), locked);
    EXPECT_FALSE(EmptyMarkShown());
    EXPECT_EQ(dlg()._cur_progress, 0);
}

TEST_F(SoulRefining, TheRaiseListHoldsEveryGemOfTheChosenStarLessTheOneBeingRaised) {
    // A chosen gem that is its stack's last one leaves nothing to list.
    bag().AddItem(Stack(HunZhu2, 1, 1), false);
    Open();
    ChooseToRaise(InBag(HunZhu2, 1));
    Step();
    ASSERT_TRUE(dlg()._up_hunzhu);
    EXPECT_THAT(dlg()._lianjin_mats, IsEmpty());
    EXPECT_TRUE(EmptyMarkShown());
    dlg().OnClickClose();

    bag().AddItem(Stack(HunZhu4, 1, 2), false);
    // A lock does not keep a gem from being offered as material for raising: this one is still
    // listed, and ahead of the unlocked stack.
    InBag(HunZhu4, 2)->_locked = true;
    bag().AddItem(Stack(HunZhu7, 3, 2), false);
    // Same kind as the raised gem but star 3, so it must not appear among the materials of a
    // star-2 gem.
    bag().AddItem(Stack(HunZhu7, 2, 3), false);
    Open();
    ChooseToRaise(InBag(HunZhu7, 2));
    const auto& tiles = dlg()._lianjin_mats;
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->GetMat()->_type, HunZhu4);
    EXPECT_EQ(tiles[0]->GetMat()->_count, 1);
    EXPECT_EQ(tiles[1]->GetMat()->_type, HunZhu7);
    EXPECT_EQ(tiles[1]->GetMat()->_star, 2);
    EXPECT_EQ(tiles[1]->GetMat()->_count, 2);
    // The tile shows 2 while the bag still holds 3. The list has a stack of its own with one less,
    // and the bag's count is not touched by choosing.
    EXPECT_EQ(InBag(HunZhu7, 2)->_count, 3);
    EXPECT_EQ(dlg()._mat_tip->text(), text::Get("ui_lianhun_up_mat"));
    EXPECT_FALSE(dlg()._cur_target_type->_hunzhu_or_upgrade);
    EXPECT_EQ(dlg()._target_types[1].get(), dlg()._cur_target_type.get());

    // A tap on the tab that is open changes nothing.
    tiles[1]->OnClickAddMat();
    // Building the list again here would lose the placed unit, so the 40 points and the use count
    // of 1 show that the tap is ignored.
    dlg().OnSelectedTargetTypes(*dlg()._target_types[1]);
    Step();
    EXPECT_FALSE(Shown("lianhun_chooser"));
    EXPECT_EQ(dlg()._cur_progress, 40);
    EXPECT_EQ(dlg()._up_hunzhu, InBag(HunZhu7, 2));
    EXPECT_EQ(tiles[1]->GetUseMatCount(), 1);
}

TEST_F(SoulRefining, TheChooserOffersUnlockedGemsByValueThenLockedOnes) {
    // The kinds go in from high to low, so the rising order expected below cannot be the order of
    // adding.
    const eEquipMatItemType kinds[] = {HunZhu9, HunZhu8, HunZhu6, HunZhu5, HunZhu4, HunZhu3, HunZhu2};
    for (const auto kind : kinds) bag().AddItem(Stack(kind, 1, 1), false);
    bag().AddItem(Stack(HunZhu0, 1, 3), false);
    InBag(HunZhu0, 3)->_locked = true;
    // Even at star 3 the locked gem is worth less than the cheapest unlocked one. Sorting by value
    // alone would put it first; the lock puts it last.
    ASSERT_LT(ItemBase::GetItemValue(InBag(HunZhu0, 3).get()), ItemBase::GetItemValue(InBag(HunZhu2, 1).get()));
    Open();
    Click("lianhun_upgrade");
    RunFor(0.3f);
    EXPECT_TRUE(Shown("lianhun_chooser"));
    std::vector<std::string> offered;
    for (const Object* tile : dlg()._choose_up_hunzhu_p->children()) offered.push_back(tile->name);
    EXPECT_THAT(offered, ElementsAre("choice_HunZhu2", "choice_HunZhu3", "choice_HunZhu4", "choice_HunZhu5",
                                     "choice_HunZhu6", "choice_HunZhu8", "choice_HunZhu9", "choice_HunZhu0"));
    EXPECT_TRUE(dlg()._cur_target_type->_hunzhu_or_upgrade);
}

// The chosen gem shows its own star; gem making shows the placeholder, with no stars, and drops the placements.
TEST_F(SoulRefining, TheChosenGemShowsItsOwnStarAndGemMakingThePlaceholder) {
    bag().AddItem(Stack(HunZhu7, 3, 2), false);
    Open();
    ChooseToRaise(InBag(HunZhu7, 2));
    ASSERT_TRUE(dlg()._up_hunzhu);
    EXPECT_EQ(StarsShown(*dlg()._up_hunzhu_ui), 2);
    StackTile(HunZhu7)->OnClickAddMat();
    StackTile(HunZhu7)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 80);

    Click("lianhun_make");
    Step();
    EXPECT_FALSE(dlg()._up_hunzhu);
    // Pictures are compared by path, so this holds when the icon shows the same image file as the
    // placeholder.
    EXPECT_EQ(dlg()._up_hunzhu_icon->picture().path(), dlg()._up_hunzhu_add_tex.path());
    EXPECT_EQ(StarsShown(*dlg()._up_hunzhu_ui), 0);
    EXPECT_EQ(dlg()._cur_progress, 0);
    // Two units were placed when the tab changed. Dropping the placements costs nothing, so the
    // stack is still whole.
    EXPECT_EQ(InBag(HunZhu7, 2)->_count, 3);
}

}  // namespace
