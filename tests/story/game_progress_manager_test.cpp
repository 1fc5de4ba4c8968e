#include "story/game_progress_manager.h"

#include "core/offline_manager.h"
#include "items/storage/material_bag.h"
#include "platform/store/store.h"
#include "shop/daily/day_enemy_control.h"

#include "story/story_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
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

// At home the step that is due plays its scene of the home map, and counts as done as soon as the scene has begun: a
// game closed during it does not play it again. A step already done plays nothing.
TEST_F(ProgressTest, AtHomeTheStepDuePlaysItsSceneAndIsDoneAtOnce) {
    struct Case {
        eGameProgress stored;
        bool done;
        const char* scene;  // the scene's first words, or none
    };
    const Case cases[] = {{eGameProgress::FirstRun, false, "Village Elder: Zhao Yun! The dead"},
                          {eGameProgress::KillInitEnemy, false, "Village Elder: Well struck!"},
                          {eGameProgress::FirstRun, true, nullptr},
                          {eGameProgress::KillInitEnemy, true, nullptr}};
    for (const auto& [stored, done, scene] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(stored) << " " << done);
        data().SaveGameProgress(stored, done);
        Restart();
        Play();
        ASSERT_EQ(map()._cur_map_index, "0_0");
        EXPECT_EQ(store::Get<int>("game_progress"), static_cast<int>(stored));
        EXPECT_EQ(store::Get<int>("game_progress_done"), 1);
        EXPECT_EQ(map().IsSceneHoldingControls(), scene != nullptr);
        const bool talked = RunUntil([] { return talk().IsTalking(); }, 4);
        EXPECT_EQ(talked, scene != nullptr);
        if (talked && scene) {
            EXPECT_THAT(ReadTalk().at(0), testing::StartsWith(scene));
        }
    }
}

// Each fall of the first enemy at home, with no question of how far the story has gone, plays the home map's second
// scene again and leaves the step done.
TEST_F(ProgressTest, TheFirstEnemysFallAtHomePlaysTheSecondSceneEachTime) {
    Play();
    ReadTalk();  // the opening
    RunFor(2);
    ASSERT_EQ(map()._cur_map_index, "0_0");
    for (int fall = 0; fall < 2; ++fall) {
        SCOPED_TRACE(fall);
        progress().Notify("KillFirstEnemy");
        EXPECT_EQ(store::Get<int>("game_progress"), static_cast<int>(eGameProgress::KillInitEnemy));
        EXPECT_EQ(store::Get<int>("game_progress_done"), 1);
        ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 4));
        EXPECT_THAT(ReadTalk().at(0), testing::StartsWith("Village Elder: Well struck!"));
        RunFor(2);
    }
}

// The second playthrough is not open: asking for it says so, and opens nothing that holds the team.
TEST_F(ProgressTest, TheSecondPlaythroughOnlySaysItIsNotOpenYet) {
    progress().ShowUpRestartGame2();
    RunFor(0.5f);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_not_open_yet")));
    EXPECT_FALSE(talk().IsShowingUI());
    EXPECT_FALSE(talk().IsTalking());
}

TEST_F(ProgressTest, OnlyTheHighestDifficultyOfADungeonOpensTheNext) {
    struct Case {
        int chosen, open, then;
    };
    for (const auto [chosen, open, then] : {Case{2, 3, 3}, Case{3, 3, 4}, Case{4, 4, 5}, Case{5, 5, 5}}) {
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
    DayEnemyControl& day_enemy = *DayEnemyControl::Instance();
    progress().Notify("KillMap5Boss");
    EXPECT_TRUE(data().GetEventState("DayEnemyOpen"));
    EXPECT_TRUE(day_enemy._ready_pawn_enemy) << "the first comes at once";
    ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 3.1f));
    ReadTalk();
    RunFor(1);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_dayenemy_open")));

    const int diamonds = data().GetDiamond();
    progress().Notify("KillDayEnemy");
    EXPECT_EQ(data().GetDiamond(), diamonds + 30);
    EXPECT_EQ(DateTime::FromSeconds(data().GetLastDayEnemyTime()).year, 2999);
    EXPECT_FALSE(day_enemy._ready_pawn_enemy);
}

// Until the daily quests open, beating the daily enemy at home plays the home map's scene that points to them.
TEST_F(ProgressTest, TheDailyEnemysFallAtHomePlaysItsSceneOnlyWhileTheDailyQuestsAreLocked) {
    Play();
    ReadTalk();  // the opening
    ASSERT_EQ(map()._cur_map_index, "0_0");
    // The quests are open only while their flag stands at one.
    for (const int quests_open : {0, 1, 2}) {
        SCOPED_TRACE(quests_open);
        data().SetEventState("DailyChest", quests_open);
        const int diamonds = data().GetDiamond();
        progress().Notify("KillDayEnemy");
        EXPECT_EQ(data().GetDiamond(), diamonds + 30);
        EXPECT_EQ(RunUntil([] { return talk().IsTalking(); }, 8), quests_open != 1);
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
    RunFor(1.5f);
    EXPECT_THAT(TakeTips(), IsEmpty()) << "the notice waits two seconds";
    RunFor(3.5f);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_unlock_yybg")));
    EXPECT_TRUE(data().GetEventState("Notify_YYBG"));
    EXPECT_FALSE(data().GetEventState("Notify_TianXin"));
}

// A dungeon cleared at its highest open difficulty opens the next, up to five, and leaves a demon core at the hero's
// feet; an unstored dungeon counts as chosen and open at one.
TEST_F(ProgressTest, ADungeonOpenedFurtherLeavesADemonCore) {
    data().InitGotoMap();
    RunFor(3);
    const auto cores = [this] {
        RunFor(1);
        map().GatherDrops();
        return MaterialBag::Instance()->GetItemCount(eEquipMatItemType::MoHuaZhiHe);
    };
    data().SetFuBenDifficulty("0_10", 3);
    data().SetFuBenValidDifficulty("0_10", 3);
    progress().Notify("ClearFuBen0");
    EXPECT_EQ(data().GetFuBenValidDifficulty("0_10"), 4);
    EXPECT_EQ(cores(), 1);

    data().SetFuBenDifficulty("4_10", 5);
    data().SetFuBenValidDifficulty("4_10", 5);
    progress().Notify("ClearFuBen4");
    EXPECT_EQ(data().GetFuBenValidDifficulty("4_10"), 5);
    EXPECT_EQ(cores(), 1);

    progress().Notify("ClearFuBen6");
    EXPECT_EQ(store::Get<int>("fb_valid_diff6_10"), 2);
    EXPECT_EQ(cores(), 2);
}

// Without a trusted time the daily enemy's fall is stamped 2999-12-01, a whole number of seconds from year one.
TEST_F(ProgressTest, TheDailyEnemysFallWithoutATrustedTimeIsStampedFarAhead) {
    progress().Notify("KillDayEnemy");
    EXPECT_EQ(store::Get<int64_t>("lastdayenemytime"), 94'636'598'400);
}

// With a trusted time the fall is stamped with it, and the day's pick of enemy is cleared.
TEST_F(ProgressTest, TheDailyEnemysFallIsStampedWithTheTrustedTime) {
    OfflineManager& clock = *OfflineManager::Instance();
    clock.SetCurTime("2024-03-05 07:08:09");
    ASSERT_TRUE(clock.ServerValid());
    DataControl::SetDayEnemyIndex(2);
    const int64_t now = clock.GetTime();
    ASSERT_EQ(DateTime::FromSeconds(now).year, 2024);
    progress().Notify("KillDayEnemy");
    EXPECT_EQ(store::Get<int64_t>("lastdayenemytime"), now);
    EXPECT_EQ(DataControl::GetDayEnemyIndex(), -1);
}

// Beating again the difficulty already best still names the next one.
TEST_F(ProgressTest, TheMasterBeatenAgainAtTheBestDifficultyNamesTheNext) {
    progress()._evenice_max_diff = [] { return 10; };
    int rebuilt = 0;
    progress()._evenice_record_set.Connect(*this, [&] { ++rebuilt; });
    struct Case {
        int current, best, then;
        std::vector<std::string> tips;
        int rebuilt;
    };
    const Case cases[] = {{3, 2, 3, {text::Format("tip_unlock_ei_lv", 4)}, 1},
                          {10, 9, 10, {text::Format("tip_eistatic_maxdiff", 10)}, 2},
                          {2, 5, 5, {}, 2},
                          {5, 5, 5, {text::Format("tip_unlock_ei_lv", 6)}, 3},
                          {11, 5, 5, {}, 3}};
    for (const auto& [current, best, then, tips, times] : cases) {
        data().SetEvenIceCurDifficulty(current);
        data().SetEvenIceMaxDifficulty(best);
        data().SetEvenIceBossKilled(false);
        progress().Notify("KillEvenIceBoss");
        EXPECT_TRUE(data().GetEvenIceBossKilled());
        EXPECT_EQ(data().GetEvenIceMaxDifficulty(), then) << current;
        EXPECT_EQ(TakeTips(), tips) << current;
        EXPECT_EQ(rebuilt, times) << current;
    }
}

}  // namespace
