#include "story/game_progress_manager.h"

#include "story/story_test.h"

namespace {

using testing::ElementsAre;
using ProgressTest = StoryTest;

GameProgressManager& progress() {
    return *GameProgressManager::Instance();
}

TEST_F(ProgressTest, AwayFromHomeAStepIsDoneWithoutItsScene) {
    progress().Init();
    EXPECT_TRUE(data()._game_progress_done);
    progress().Notify("KillFirstEnemy");
    Restart();
    EXPECT_EQ(data()._game_progress, eGameProgress::KillInitEnemy);
    EXPECT_TRUE(data()._game_progress_done);

    data().SaveGameProgress(eGameProgress::Map5Clear, false);
    progress().Init();
    EXPECT_FALSE(data()._game_progress_done);
}

TEST_F(ProgressTest, OnlyTheHighestDifficultyOfADungeonOpensTheNext) {
    struct Case {
        int chosen, open, then;
    };
    for (const auto [chosen, open, then] : {Case{2, 3, 3}, Case{3, 3, 4}, Case{5, 5, 5}}) {
        data().SetFuBenDifficulty("2_10", chosen);
        data().SetFuBenValidDifficulty("2_10", open);
        progress().Notify("ClearFuBen2");
        EXPECT_EQ(data().GetFuBenValidDifficulty("2_10"), then);
        EXPECT_EQ(std::ranges::count(TakeTips(), text::Get("tip_fbvaliddiff_add")), then - open);
    }
}

TEST_F(ProgressTest, TheEternalNightsRecordOnlyRises) {
    progress()._evenice_max_diff = [] { return 9; };
    for (const int difficulty : {4, 3, 9}) {
        data().SetEvenIceCurDifficulty(difficulty);
        progress().Notify("KillEvenIceBoss");
    }
    EXPECT_EQ(data().GetEvenIceMaxDifficulty(), 9);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_unlock_ei_lv", 5), text::Format("tip_eistatic_maxdiff", 9)));
}

TEST_F(ProgressTest, TheVanguardsFallOpensTheDailyEnemyWhoPaysThirtyDiamonds) {
    progress().Notify("KillMap5Boss");
    EXPECT_TRUE(data().GetEventState("DayEnemyOpen"));
    ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 3.1f));
    ReadTalk();
    RunFor(1);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_dayenemy_open")));

    const int diamonds = data().GetDiamond();
    progress().Notify("KillDayEnemy");
    EXPECT_EQ(data().GetDiamond(), diamonds + 30);
    EXPECT_EQ(DateTime::FromSeconds(data().GetLastDayEnemyTime()).year, 2999);
}

// Until the daily quests open, beating the daily enemy at home plays the home map's scene that points to them.
TEST_F(ProgressTest, TheDailyEnemysFallAtHomePlaysItsSceneOnlyWhileTheDailyQuestsAreLocked) {
    Play();
    ReadTalk();  // the opening
    ASSERT_EQ(map()._cur_map_index, "0_0");
    for (const bool quests_open : {false, true}) {
        SCOPED_TRACE(quests_open);
        data().SetEventState("DailyChest", quests_open ? 1 : 0);
        progress().Notify("KillDayEnemy");
        EXPECT_EQ(RunUntil([] { return talk().IsTalking(); }, 8), !quests_open);
        ReadTalk();
    }
}

TEST_F(ProgressTest, ZhenJiJoinsAfterHerTalkAndNoticesShowOnce) {
    progress().Notify("WinZhenJi");
    ReadTalk();
    RunFor(0.5f);
    EXPECT_TRUE(data()._heros[10]->_charState._unlocked);

    data().UnlockHero(12, 1);
    TakeTips();
    talk().ShowTip_UnlockTianXin();
    talk().ShowTip_UnlockYYBG();
    talk().ShowTip_UnlockYYBG();
    RunFor(5);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_unlock_yybg")));
}

}  // namespace
