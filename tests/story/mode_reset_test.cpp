#include <gmock/gmock.h>

#include "core/offline_manager.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/mode_reset_dlgs.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum eEquipMatItemType;

constexpr Color kUnlit{0.25f, 0.25f, 0.25f};

class ModeResetTest : public GameTest {
protected:
    static MapControl& map() { return *MapControl::Instance(); }
    static FuBenDlg& dungeon() { return *FuBenDlg::Instance(); }

    void Enter(const std::string& index) {
        map().GoToMap(index, false, nullptr, false, 0, true);
        RunFor(3);
        ASSERT_EQ(map()._cur_map_index, index);
    }

    // The Mine and the FireLand are played on the map that the team is on, told that it is one.
    static void Pretend(eMapType type) {
        map()._map_define->_map_type = type;
        map()._map_define->_is_fuben = true;
    }

    static void Give(int count) {
        MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(MoHuaZhiHe, count), false);
    }

    static int Cores() { return MaterialBag::Instance()->GetItemCount(MoHuaZhiHe); }
};

TEST_F(ModeResetTest, TheCountdownRunsToTheEndOfTheTrustedDayAndThenResetsTheDay) {
    EXPECT_EQ(mode_reset::SecondsToDayEnd(), mode_reset::kDaySeconds);
    OfflineManager::Instance()->SetCurTime("2024-03-05 23:59:30");
    RunFor(0.2f);
    EXPECT_NEAR(mode_reset::SecondsToDayEnd(), 29, 1);

    Play();
    Enter("0_10");
    data().SaveEnemyFuBenState(0, "e0100");
    data().SetResetMineTime(1);
    dungeon().ShowUp("0_10");
    EXPECT_THAT(dungeon()._label_refresh_time->text(), testing::StartsWith("00:00:"));
    RunFor(31);
    EXPECT_FALSE(data().GetMapItemStateFuBen("e0100"));
    EXPECT_EQ(data().GetResetMineTime(), 0);
    EXPECT_GT(dungeon()._refresh_time, 80'000);
}

// Early in the day the countdown holds many seconds, and each fixed step takes off only a fiftieth of one.
TEST_F(ModeResetTest, TheCountdownKeepsTimeEarlyInTheDay) {
    OfflineManager::Instance()->SetCurTime("2024-03-05 00:00:30");
    Play();
    Enter("0_10");
    dungeon().ShowUp("0_10");
    const double before = dungeon()._refresh_time;
    ASSERT_GT(before, 86'000);
    RunFor(100);
    EXPECT_NEAR(before - dungeon()._refresh_time, 100, 1);
}

TEST_F(ModeResetTest, ADungeonOpensItsDifficultiesOneByOne) {
    Play();
    dungeon().ShowUp("0_0");
    EXPECT_FALSE(dungeon()._dlg->active());

    Enter("0_10");
    data().SetFuBenValidDifficulty("0_10", 2);
    dungeon().ShowUp("0_10");
    Step();
    ASSERT_TRUE(dungeon()._dlg->active());
    EXPECT_TRUE(TalkManager::Instance()->IsShowingUI());
    EXPECT_TRUE(dungeon()._kulous[1]->object().active());
    EXPECT_FALSE(dungeon()._kulous[2]->object().active());

    dungeon().OnClickDiffHigh();
    EXPECT_EQ(data().GetFuBenDifficulty("0_10"), 2);
    EXPECT_EQ(map()._fuben_difficulty, 2);
    EXPECT_EQ(dungeon()._kulous[1]->color(), (Color{1, 0, 0}));
    TakeTips();
    dungeon().OnClickDiffHigh();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_fbcannot_adddiff")));
    EXPECT_EQ(data().GetFuBenDifficulty("0_10"), 2);

    data().SetFuBenValidDifficulty("0_10", 5);
    dungeon().ShowUp("0_10");
    for (int i = 0; i < 5; ++i) dungeon().OnClickDiffHigh();
    EXPECT_EQ(dungeon()._cur_diff, 5);
    EXPECT_THAT(TakeTips(), IsEmpty());
    dungeon().OnClickClose();
    EXPECT_FALSE(TalkManager::Instance()->IsShowingUI());
    for (const EnemyGroupDefine* group : map()._map_define->_enemys) EXPECT_EQ(group->GetMaxLevel(), 50);
}

TEST_F(ModeResetTest, ADungeonResetCostsItsCoresAndAsksFirstWhileABossStands) {
    Play();
    Enter("0_10");
    data().SaveEnemyFuBenState(0, "e0100");
    dungeon().ShowUp("0_10");
    EXPECT_EQ(dungeon()._label_mohuazhihe->color(), (Color{1, 0, 0}));
    TakeTips();
    dungeon().OnClickReset();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_no_count", text::Get("equipmat_MoHuaZhiHe_name"))));
    EXPECT_FALSE(dungeon()._confirm_reset_dlg->active());

    Give(1);
    dungeon().OnClickReset();
    Step();
    ASSERT_TRUE(dungeon()._confirm_reset_dlg->active());
    dungeon().CancelReset();
    EXPECT_EQ(Cores(), 1);
    EXPECT_TRUE(data().GetMapItemStateFuBen("e0100"));

    dungeon().OnClickReset();
    Step();
    dungeon().ConfirmReset();
    EXPECT_EQ(Cores(), 0);
    EXPECT_FALSE(data().GetMapItemStateFuBen("e0100"));
    RunFor(3);
    EXPECT_FALSE(dungeon()._dlg->active());
    EXPECT_EQ(map()._cur_map_index, "0_10");
}

TEST_F(ModeResetTest, TheLastDungeonCostsThreeCoresAndAShortfallSpendsNone) {
    dungeon()._map_index = "5_10";
    Give(2);
    EXPECT_EQ(dungeon().RefreshCost(), 3);
    EXPECT_EQ(dungeon()._label_mohuazhihe->color(), (Color{1, 0, 0}));
    dungeon().DoReset();
    EXPECT_EQ(Cores(), 2);
    Give(1);
    dungeon().RefreshCost();
    EXPECT_EQ(dungeon()._label_mohuazhihe->color(), (Color{1, 0, 1}));
}

TEST_F(ModeResetTest, TheMineSellsOneResetADayAndTheFireLandTwo) {
    Play();
    const auto buy = [this](eMapType type, const std::function<void()>& open, auto& dlg) {
        data().AddDiamond(10'000);
        int paid = 0;
        for (int i = 0; i < 3; ++i) {
            Pretend(type);
            const int before = data().GetDiamond();
            open();
            dlg.OnClickReset();
            Step();
            if (dlg._confirm_reset_dlg->active()) dlg.ConfirmReset();
            paid += data().GetDiamond() < before;
            RunFor(3);
        }
        return paid;
    };
    FireLandResetDlg& fire = *FireLandResetDlg::Instance();
    data().SaveEnemyFuBenState(70, "b7000");
    EXPECT_EQ(buy(
                  eMapType::FireLand, [&] { fire.ShowUp(); }, fire),
              2);
    EXPECT_EQ(data().GetResetFirelandTime(), 2);
    EXPECT_FALSE(data().GetMapItemStateFuBen("b7000"));
    EXPECT_FALSE(fire._reset_btn->available());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_resetmine_overtime")));

    MineResetDlg& mine = *MineResetDlg::Instance();
    EXPECT_EQ(buy(
                  eMapType::Mine, [&] { mine.ShowUp("60_0"); }, mine),
              1);
    EXPECT_EQ(data().GetResetMineTime(), 1);
}

TEST_F(ModeResetTest, WithoutDiamondsNothingIsReset) {
    Play();
    Pretend(eMapType::Mine);
    data().AddDiamond(-data().GetDiamond());
    data().SaveEnemyFuBenState(60, "b6000");
    MineResetDlg::Instance()->DoReset();
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_no_diamond")));
    EXPECT_EQ(data().GetResetMineTime(), 0);
    EXPECT_TRUE(data().GetMapItemStateFuBen("b6000"));
}

TEST_F(ModeResetTest, TheFireLandSkullsFollowTheDifficultyAndTheStoneElsewhereCombines) {
    Play();
    int combines = 0;
    TalkManager::Instance()->_yinyang_combine_wanted.Connect(*this, [&] { ++combines; });
    TalkManager::Instance()->Send("OpenHuoYuanShiDlg");
    EXPECT_EQ(combines, 1);
    FireLandResetDlg& fire = *FireLandResetDlg::Instance();
    EXPECT_FALSE(fire._dlg->active());

    Pretend(eMapType::FireLand);
    fire.ShowUp();
    Step();
    ASSERT_TRUE(fire._dlg->active());
    fire.OnClickDiffLow();
    EXPECT_EQ(data().GetFirelandDifficulty(), 1);
    for (int i = 0; i < 6; ++i) fire.OnClickDiffHigh();
    EXPECT_EQ(data().GetFirelandDifficulty(), 5);
    EXPECT_EQ(fire._kulous[4]->color(), (Color{1, 0.5f, 0}));
    fire.OnClickDiffLow();
    EXPECT_EQ(fire._kulous[4]->color(), kUnlit);
    EXPECT_EQ(map()._fuben_difficulty, 4);

    // A stored difficulty beyond the five is read as the fifth.
    store::Set("fl_difficulty", 9);
    EXPECT_EQ(data().GetFirelandDifficulty(), 5);
}

}  // namespace
