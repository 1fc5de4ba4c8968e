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
    static std::shared_ptr<MoHun> Soul(eMoHunType type, int star, int hunzhu_info = 0) {
        auto soul = MoHun::GenerateMoHunBuType(type);
        soul->_star = star;
        soul->_hunzhu_info = hunzhu_info;
        return soul;
    }
    static std::shared_ptr<EquipMatItem> OnlyDroppedGem() {
        const auto dropped = GroundItems();
        EXPECT_EQ(dropped.size(), 1u);
        return dropped.empty() ? nullptr : std::dynamic_pointer_cast<EquipMatItem>(dropped.front());
    }
    static LianJinMat* TileOf(const std::function<bool(const LianJinMat&)>& wanted) {
        for (const Ref<LianJinMat>& tile : dlg()._lianjin_mats) {
            if (wanted(*tile)) return tile.get();
        }
        return nullptr;
    }
    static LianJinMat* StackTile(eEquipMatItemType type) {
        return TileOf([type](const LianJinMat& tile) { return tile.GetMat() && tile.GetMat()->_type == type; });
    }
    static LianJinMat* SoulTile(const MoHun& soul) {
        return TileOf([&soul](const LianJinMat& tile) { return tile.GetMoHun().get() == &soul; });
    }
    void Open() {
        dlg().ShowLianHun();
        RunFor(0.3f);
        TakeTips();
    }
    // Opens the chooser, and picks the bag's own stack as the material pop-up's button would.
    void ChooseToRaise(const std::shared_ptr<EquipMatItem>& gem) {
        Click("lianhun_upgrade");
        RunFor(0.3f);
        SingleMatShow::Instance()->_hunzhu_chosen.Emit(gem);
        Step();
    }
};

TEST_F(SoulRefining, SoulsScoreByStarAndBossesScoreMore) {
    const struct {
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
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_not_full")));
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
    EXPECT_FALSE(StackTile(HunZhu5));
    alike.OnClickAddMat();
    alike.OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 80);
    StackTile(HunZhu3)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 100);

    dlg().OnClickLianHua();
    const auto gem = OnlyDroppedGem();
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->_type, HunZhu7);
    EXPECT_EQ(gem->_star, 3);
    EXPECT_EQ(bag().GetItemCount(HunZhu7, 2), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhu3, 2), 0);
    EXPECT_EQ(bag().GetItemCount(HunZhu5, 1), 4);
    // Back on the first tab, with nothing chosen.
    EXPECT_TRUE(dlg()._cur_target_type->_hunzhu_or_upgrade);
    EXPECT_FALSE(dlg()._up_hunzhu);
}

TEST_F(SoulRefining, OnlyGemsBelowTheTopStarCanBeChosenAndAStarFourBecomesFive) {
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
    StackTile(HunZhu2)->OnClickAddMat();
    EXPECT_EQ(dlg()._cur_progress, 40);
    dlg().OnClickLianHua();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_lianhua_not_full")));
    EXPECT_EQ(bag().GetItemCount(HunZhu2, 4), 2);
    EXPECT_THAT(GroundItems(), IsEmpty());

    bag().AddItem(Stack(HunZhu9, 3, 4), false);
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
    ChooseToRaise(bag().Find([](const EquipMatItem& s) { return s._type == HunZhu2; }));
    EXPECT_FALSE(dlg()._up_hunzhu);

    // Going back to gem making drops the choice; the raise tab then asks again.
    bag().AddItem(Stack(HunZhu2, 2, 3), false);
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
    const int socket = HunZhu::GetHunZhuInfo(HunZhu4, 3);
    ASSERT_TRUE(HunZhu::HoldsGem(socket));
    const auto holding = Soul(eMoHunType::KuLou, 5, socket), open = Soul(eMoHunType::KuLou, 5, HunZhu::kEmptySocket);
    souls().AddItem(holding, false);
    souls().AddItem(open, false);
    Open();
    SoulTile(*open)->OnClickAddMat();
    dlg().OnClickLianHua();
    EXPECT_EQ(bag().GetAllHunZhu(0).size(), 0u);
    SoulTile(*holding)->OnClickAddMat();
    dlg().OnClickLianHua();
    EXPECT_EQ(bag().GetItemCount(HunZhu4, 3), 1);
    EXPECT_EQ(souls().GetBagItemCount(), 0);

    // With every cell of the material bag taken, the gem is dropped beside the hero with the new one.
    MakeFullSave();
    MapControl::Instance()->GatherDrops();
    ASSERT_TRUE(bag().IsFull());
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
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_max_itembag")));
    EXPECT_EQ(souls().GetBagItemCount(), soul_count - 1);
    const auto dropped = GroundItems();
    ASSERT_EQ(dropped.size(), 2u);
    const auto* returned = dynamic_cast<const EquipMatItem*>(dropped.front().get());
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->_type, HunZhu4);
    EXPECT_EQ(returned->_star, 3);
}

TEST_F(SoulRefining, EveryGemThatCanBeMadeHasANameAnIconAndFiveStarMarks) {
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
    Random random(17);
    std::map<eEquipMatItemType, int> drawn;
    constexpr int kDraws = 21000;
    for (int i = 0; i < kDraws; ++i) ++drawn[LianHunDlg::DrawNewGemKind(random)];
    ASSERT_EQ(drawn.size(), 21u);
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
    for (int i = 0; i < 20 && TalkManager::Instance()->IsTalking(); ++i) {
        TalkManager::Instance()->OnClickNext();
        RunFor(0.3f);
    }
    ASSERT_TRUE(RunUntil([] { return MapControl::Instance()->_cur_map_index == "90_0"; }, 20));
}

}  // namespace
