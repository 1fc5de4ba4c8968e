/*
 * Plays the eternal-night mode through its managers: picking a difficulty at home, filling the
 * bar, facing the master at its end and claiming milestone rewards. EvenIceMapManager holds the
 * run, EvenIceRewardManager the ladder of rewards, and DataControl the stored values they work
 * from. Enter() starts a run through the home dialog, which takes up the stored difficulty. The
 * kill notice sent to GameProgressManager raises the best difficulty, and that makes rungs
 * claimable. Stored values therefore have to be set before a dialog opens or a notice goes out,
 * and frames must run after clicks that travel or animate.
 */
#include <gmock/gmock.h>

#include "combat/battle_control.h"
#include "core/global_things.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/view.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/even_ice_map_manager.h"
#include "story/even_ice_reward_manager.h"
#include "story/game_progress_manager.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/game_test.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/npc_action_control.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Manager = EvenIceMapManager;

struct EvenIceTest : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        // The difficulty caption is compared with a literal English text, so the language cannot
        // be left to a default.
        text::SetLanguage(Language::English);
        data().InitGotoMap();
        RunFor(3);
        // Drops tips from the start-up, which would otherwise turn up in a test's first check of
        // tips.
        TakeTips();
    }

    static Manager& run() { return *Manager::Instance(); }
    static EvenIceRewardManager& ladder() { return *EvenIceRewardManager::Instance(); }
    static MapControl& map() { return *MapControl::Instance(); }

    // Through the dialog at home, as the player does it.
    void Enter(int difficulty) {
        // Going home first lets a test call Enter() again from inside a run. The difficulty is
        // stored before the dialog opens, because the dialog begins with the stored number.
        map().MoveToMap(MapIndex::kHome, false);
        DataControl::SetEvenIceCurDifficulty(difficulty);
        run().ShowGoToEvenIce();
        RunFor(0.5f);
        run().OnClickGoToEvenIce();
        // Leaves time for the journey, so callers find the night map and its groups in place; tips
        // shown on the way are thrown away.
        RunFor(4);
        TakeTips();
    }

    static bool TalkManagerShowing() { return TalkManager::Instance()->IsShowingUI(); }
    static std::vector<EnemyGroupDefine*> Groups() { return Present(map()._map_define->_enemys); }

    // Gives the first label below the named object, hidden ones included. An object of that name
    // with a label below it has to exist.
    static std::string Text(std::string_view name) {
        return scene::Root().Find(name)->GetAllBelow<Label>(true).at(0)->text();
    }
};

TEST_F(EvenIceTest, TheChoiceGoesOnePastTheBestAndNoFurtherThanTheTop) {
    struct Case {
        int best, from;
        void (Manager::*press)();
        int then;
        const char* tip;
    };
    // A step up ends at the best plus one or at the top, whichever is lower: best 5 turns 1 + 10
    // into 6, and top 30 turns 25 + 10 into 30. A tip comes when the number cannot move at all,
    // not when a step is cut short. Steps down end at 1 and give no tip.
    const Case cases[] = {
        {0, 1, &Manager::OnClickIncreaseDiff, 1, "tip_eicannot_adddiff"},
        {0, 1, &Manager::OnClickIncreaseDiff10, 1, "tip_eicannot_adddiff"},
        {5, 1, &Manager::OnClickIncreaseDiff10, 6, nullptr},
        {5, 6, &Manager::OnClickIncreaseDiff, 6, "tip_eicannot_adddiff"},
        {40, 25, &Manager::OnClickIncreaseDiff10, 30, nullptr},
        {30, 30, &Manager::OnClickIncreaseDiff, 30, "tip_eistatic_maxdiff"},
        {9, 3, &Manager::OnClickReduceDiff10, 1, nullptr},
        {9, 12, &Manager::OnClickReduceDiff10, 2, nullptr},
        {9, 1, &Manager::OnClickReduceDiff, 1, nullptr},
    };
    run()._static_max_diff = 30;
    for (const auto& [best, from, press, then, tip] : cases) {
        SCOPED_TRACE(testing::Message() << best << " " << from);
        DataControl::SetEvenIceMaxDifficulty(best);
        DataControl::SetEvenIceCurDifficulty(from);
        run().ShowGoToEvenIce();
        (run().*press)();
        EXPECT_EQ(run()._cur_diff, then);
        EXPECT_EQ(Text("evenice_difficulty"), "Difficulty " + std::to_string(then));
        // The arrows change the dialog's own number; the stored difficulty stays what it was
        // before the press.
        EXPECT_EQ(DataControl::GetEvenIceCurDifficulty(), from);
        std::vector<std::string> said;
        // The tip for the top carries the number 30 and has to be formatted; the other one is
        // plain text.
        if (tip)
            said.push_back(std::string_view(tip) == "tip_eistatic_maxdiff" ? text::Format(tip, 30) : text::Get(tip));
        EXPECT_EQ(TakeTips(), said);
        run().OnClickCloseGoToEvenIce();
    }
}

TEST_F(EvenIceTest, TheVariantShowsOnlyAboveAHundredAndTheBestSaysNoneAtFirst) {
    DataControl::SetEvenIceMaxDifficulty(0);
    run().ShowGoToEvenIce();
    RunFor(0.5f);
    EXPECT_EQ(Text("evenice_best"), text::Get("ui_none"));
    const auto variant_shown = [] {
        return std::ranges::count(probe::VisibleTexts(), MapBuffData::GetDesc(eMapBuffType::YongYeZuZhou_YB, 1)) > 0;
    };
    EXPECT_FALSE(variant_shown());
    run().OnClickCloseGoToEvenIce();

    // A best of 130 lets the arrow below go past 100. The dialog opens at exactly 100, the last
    // difficulty without the variant, and one step to 101 must show it at once, with no frame run
    // in between.
    DataControl::SetEvenIceMaxDifficulty(130);
    DataControl::SetEvenIceCurDifficulty(100);
    run().ShowGoToEvenIce();
    RunFor(0.5f);
    EXPECT_EQ(Text("evenice_best"), "130");
    EXPECT_FALSE(variant_shown());
    run().OnClickIncreaseDiff();
    EXPECT_TRUE(variant_shown());
}

TEST_F(EvenIceTest, TheLevelOfTheNightsCreatures) {
    struct Case {
        int difficulty, level;
    };
    // The cases fit a rising line, cut to whole levels: 40 up to 11, then one level for two
    // difficulties (12 gives 41, 20 gives 45), from 20 one for four (24 gives 46, 80 gives 60),
    // and past 80 two for each (81 gives 62) until 70 is reached at 85. Pairs such as 23 and 24
    // sit on both sides of a step.
    for (const auto [difficulty, level] : {Case{1, 40},
                                           {11, 40},
                                           {12, 41},
                                           {19, 44},
                                           {20, 45},
                                           {23, 45},
                                           {24, 46},
                                           {40, 50},
                                           {41, 50},
                                           {44, 51},
                                           {80, 60},
                                           {81, 62},
                                           {85, 70},
                                           {130, 70}}) {
        // GetEnemyLevel() reads the run's own difficulty, so setting this field is enough and no
        // map is entered.
        run()._cur_diff = difficulty;
        EXPECT_EQ(run().GetEnemyLevel(), level) << difficulty;
    }
}

TEST_F(EvenIceTest, WhatAGroupLeavesGrowsWithTheDifficulty) {
    using enum eEnemyGroupType;
    EXPECT_EQ(Manager::DropYeShuiJingCount(Boss, 10), 52);
    // The product fits 10 × 0.6 / 3. A whole result leaves no fraction to draw for, so the count
    // is the same at each call.
    EXPECT_EQ(Manager::DropYeShuiJingCount(Rare, 7), 2);  // exactly 2.0
    // Repeated because some counts hang on a draw: fixed results must hold in all 200 rounds, and
    // chance ones must stay within their two neighbours. 2.5 may become 2 or 3, while a whole 4
    // has to stay 4.
    for (int draw = 0; draw < 200; ++draw) {
        EXPECT_EQ(Manager::DropZhiHanCount(Normal, 100), 2);
        EXPECT_EQ(Manager::DropZhiHanCount(Rare, 0), 0);
        EXPECT_EQ(Manager::DropZhiHanCount(Boss, 100), 13);
        EXPECT_LE(Manager::DropZhiHanCount(Rare, 80), 1);
        EXPECT_THAT(Manager::DropYeShuiJingCount(Normal, 0), testing::AnyOf(0, 1));
        EXPECT_THAT(Manager::FloatToInt(2.5f), testing::AnyOf(2, 3));
        EXPECT_EQ(Manager::FloatToInt(4), 4);
    }
}

TEST_F(EvenIceTest, AStartResetsTheRunAndSpendsOneOfTheDaysBlessings) {
    // Leftovers of an earlier run, put there so that the zero and the false below prove a reset
    // and not a fresh store.
    DataControl::SetEvenIceProgress(640);
    DataControl::SetEvenIceBossKilled(true);
    Enter(3);
    EXPECT_EQ(map()._cur_map_index.substr(0, 3), "50_");
    EXPECT_EQ(DataControl::GetEvenIceProgress(), 0);
    EXPECT_FALSE(DataControl::GetEvenIceBossKilled());
    EXPECT_EQ(DataControl::GetEvenIceRetreatTime(), Manager::kRetreatsPerRun);
    EXPECT_EQ(DataControl::GetYongYeZhuFuUsedCount(), 1);
    EXPECT_TRUE(MapBuffManager::Instance()->HasBuff(eMapBuffType::YongYeZhuFu));
    // The curse takes its level from the difficulty entered, here 3.
    EXPECT_EQ(MapBuffManager::Instance()->GetBuffLevel(eMapBuffType::YongYeZuZhou), 3);

    // The second start uses up the day's other blessing and the third finds none: the count stays
    // at 2 and the run goes on without the buff.
    Enter(3);
    Enter(3);
    EXPECT_EQ(DataControl::GetYongYeZhuFuUsedCount(), 2);
    EXPECT_FALSE(DataControl::GetYongYeZhuFuState());
    EXPECT_FALSE(MapBuffManager::Instance()->HasBuff(eMapBuffType::YongYeZhuFu));
    run().ShowGoToEvenIce();
    RunFor(0.5f);
    EXPECT_THAT(probe::VisibleTexts(), testing::Contains(text::Get("ui_yyzf_used_out")));
}

TEST_F(EvenIceTest, TheDaysBlessingsCountTheCardAndThePack) {
    struct Case {
        bool card, pack;
        int total;
    };
    // Two blessings are the base, the card adds one and the pack five, so both together make 2 + 1
    // + 5 = 8.
    for (const auto [card, pack, total] :
         {Case{false, false, 2}, {true, false, 3}, {false, true, 7}, {true, true, 8}}) {
        // `card` is captured by value because the function is kept in the data and called later,
        // from GetZhuFuTotalCount().
        data()._yueka_valid = [card](bool) { return card; };
        store::Set("buyfirst328_yy", pack ? 1 : 0);
        EXPECT_EQ(run().GetZhuFuTotalCount(), total);
        EXPECT_EQ(Manager::IsGotYongYeLiYu(), pack);
    }
}

TEST_F(EvenIceTest, AFullBarLeadsToTheMasterWhoseFallOpensTheNextDifficulty) {
    Enter(4);
    // 990 + 20 overshoots, doubled or not, and the stored value must stop at kFullProgress.
    run().SetMapProgress(990);
    run().AddMapProgress(20);
    EXPECT_EQ(DataControl::GetEvenIceProgress(), Manager::kFullProgress);
    // The bar needs frames to catch up with the progress before its text is read.
    RunFor(2.5f);
    EXPECT_EQ(Text("evenice_bar"), text::Get("ui_evenice_done"));
    TakeTips();
    run().OnClickEvenIceProgress();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_evenice_done")));

    // The test asks for 50_0, but with a full bar the journey ends on 50_5, the master's map.
    map().MoveToMap("50_0", false);
    RunFor(2.5f);
    ASSERT_EQ(map()._cur_map_index, "50_5");
    EXPECT_EQ(Text("evenice_bar"), text::Get("ui_evenice_final"));
    run().OnClickEvenIceProgress();
    EXPECT_THAT(TakeTips(), IsEmpty());
    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->_type, eEnemyGroupType::Boss);
    // Level 40 is what difficulty 4 gives in the level table.
    EXPECT_EQ(groups[0]->GetMaxLevel(), 40);
    EXPECT_EQ(groups[0]->_notify_game_progress, "KillEvenIceBoss");

    // Sends the notice named in the boss group by hand, so no battle has to be fought. It records
    // 4 as the best, and the tip names 5 as unlocked.
    GameProgressManager::Instance()->Notify("KillEvenIceBoss");
    EXPECT_EQ(DataControl::GetEvenIceMaxDifficulty(), 4);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_unlock_ei_lv", 5)));
    // Once the master has fallen, a new journey with the bar still full must bring up no group,
    // the master included.
    map().MoveToMap("50_0", true);
    RunFor(0.5f);
    EXPECT_THAT(Groups(), IsEmpty());
}

TEST_F(EvenIceTest, TheBlessingDoublesEveryWinAndWithoutItOneInFive) {
    Enter(2);
    // The first run of the day carries the blessing, so 35 becomes 70 without any chance in it.
    run().AddMapProgress(35);
    EXPECT_EQ(DataControl::GetEvenIceProgress(), 70);

    // Marks both blessings as used, so that the next run starts without one and doubling is left
    // to chance.
    DataControl::SetYongYeZhuFuUsedCount(2);
    Enter(2);
    int doubled = 0;
    for (int win = 0; win < 500; ++win) {
        const int before = run()._cur_progress;
        // Starts the bar over well short of full. From below 900 even a doubled 40 fits, while the
        // stop at full would cut the gain and spoil the count.
        if (before >= 900) run().SetMapProgress(0);
        const int start = run()._cur_progress;
        run().AddMapProgress(20);
        EXPECT_THAT(run()._cur_progress - start, testing::AnyOf(20, 40));
        doubled += run()._cur_progress - start == 40;
    }
    // For 500 tries at 0.2 the standard deviation is about 0.018, so 0.06 allows a little over
    // three of them.
    EXPECT_NEAR(doubled / 500.f, 0.2f, 0.06f);
}

TEST_F(EvenIceTest, EachGroupIsDrawnFromThePoolOfItsKindAndTheNightTurnsAboveAHundred) {
    struct Case {
        int difficulty, variant;
    };
    for (const auto [difficulty, variant] : {Case{41, 0}, {100, 0}, {101, 1}}) {
        SCOPED_TRACE(difficulty);
        // Raises the best so that the difficulties tried here are within reach of the dialog.
        DataControl::SetEvenIceMaxDifficulty(130);
        Enter(difficulty);
        for (EnemyGroupDefine* group : Groups()) {
            EXPECT_EQ(group->GetSpecialType(), eEnemySpecialType::EvenIce);
            EXPECT_EQ(group->GetMaxLevel(), run().GetEnemyLevel());
            // It was handed the drawn roster itself.
            const auto drawn_from = [group](const std::vector<EnemyDefineList>& pool) {
                // IsSharedWith compares the storage and not the content, so a group given a copy
                // of a roster would fail here.
                return std::ranges::any_of(pool, [group](const EnemyDefineList& roster) {
                    return group->_enemys.IsSharedWith(roster._enemy_map);
                });
            };
            EXPECT_TRUE(drawn_from(run()._enemy_in10) || drawn_from(run()._enemy_in40) ||
                        drawn_from(run()._enemy_in60) || drawn_from(run()._boss_defs) ||
                        drawn_from(run()._boss_defs40) || drawn_from(run()._boss_defs60));
            // Above 40 the chance that a normal group turns rare passes one.
            EXPECT_EQ(group->_type, eEnemyGroupType::Rare);
        }
        EXPECT_EQ(MapBuffManager::Instance()->GetBuffLevel(eMapBuffType::YongYeZuZhou_YB), variant);
    }
}

TEST_F(EvenIceTest, TheWayOnAlwaysLeadsToAnotherMapAndInAtItsSealedEnd) {
    Enter(1);
    // The next map is drawn at random, so a single journey could miss a draw of the same map;
    // sixteen make that unlikely.
    for (int journey = 0; journey < 16; ++journey) {
        // Has to be a copy: _cur_map_index holds the new map after the journey.
        const std::string left = map()._cur_map_index;
        // Looked up again on each journey, since the way on belongs to the map the team is on.
        GoToMapDefine* way_on = map()._map_define->object().Find("way_on")->Get<GoToMapDefine>();
        way_on->OnEntered();
        RunFor(4);
        EXPECT_NE(map()._cur_map_index, left);
        // The entrance of the new map is closed, so there is no way back, and the hero must stand
        // within half a unit of its arrival point.
        const GoToMapDefine& way_in = *map()._map_define->GetGoUp();
        EXPECT_FALSE(way_in._is_enabled);
        EXPECT_LT(glm::distance(map()._main_hero->object().WorldPosition(), way_in._to_point), 0.5f);
    }
}

TEST_F(EvenIceTest, TheFirstTraderOfTheDayComesOutWhenHisGuardFallsAndAsksForHisShop) {
    Enter(1);
    // Kept in one vector, because the iterator found below must belong to the same vector as the
    // end() it is compared with.
    const auto groups = Groups();
    const auto guard = std::ranges::find_if(groups, [](auto* group) { return !group->_summon_npc.empty(); });
    ASSERT_NE(guard, groups.end());
    NPCActionControl& trader = *(*guard)->_summon_npc.at(0);
    EXPECT_FALSE(trader.object().active());
    (*guard)->ShowMapDead(0);
    RunFor(3);
    EXPECT_TRUE(trader.object().active());
    EXPECT_EQ(DataControl::GetEvenIceShangRenCount(), 1);

    int asked = 0;
    // Connected before the talk starts, so that the request at its end is counted.
    TalkManager::Instance()->_evenice_shop_asked.Connect(trader, [&asked] { ++asked; });
    TalkManager::Instance()->ShowNpcTalk(trader, false);
    // Clicks through the talk with a pause for each line. The limit of five ends the loop even if
    // the talk never closes, and the count below then fails.
    for (int line = 0; line < 5 && TalkManager::Instance()->IsTalking(); ++line) {
        RunFor(0.6f);
        TalkManager::Instance()->OnClickNext();
    }
    RunFor(0.6f);
    EXPECT_EQ(asked, 1);
}

TEST_F(EvenIceTest, FiveRetreatsARunAndTheyAreStored) {
    Enter(1);
    // Counts what is left after each retreat: 4 after the first, 0 after the fifth. The sixth is
    // refused.
    for (int left = 4; left >= 0; --left) {
        EXPECT_TRUE(run().Retreat());
        EXPECT_EQ(DataControl::GetEvenIceRetreatTime(), left);
    }
    EXPECT_FALSE(run().Retreat());
    // After the restart the zero must come from the store; a run that began anew would have its
    // retreats back.
    Restart();
    data().InitGotoMap();
    RunFor(3);
    EXPECT_EQ(run().GetRetreatTime(), 0);
}

TEST_F(EvenIceTest, GivingUpGoesHomeByStoneAndKeepsTheRunAsStored) {
    Enter(2);
    run().AddMapProgress(20);
    run().OnClickAbandYongYe();
    // Giving up asks first, in the talk window; the journey home starts with the confirmation.
    EXPECT_TRUE(TalkManagerShowing());
    run().OnClickConfirmAbandYongYe();
    RunFor(4);
    EXPECT_EQ(map()._cur_map_index, MapIndex::kHome);
    EXPECT_FALSE(TalkManagerShowing());
    // At least 20 and not exactly: the blessing of the day's first run may double the gain.
    EXPECT_GE(DataControl::GetEvenIceProgress(), 20);
}

TEST_F(EvenIceTest, TheLadderPaysEachMilestoneOnceAndOnlyWhenReached) {
    const auto waiting = [] { return std::ranges::count_if(ladder()._reward_list, &EvenIceRewardItem::TipGet); };
    EXPECT_EQ(waiting(), 0);
    EXPECT_FALSE(scene::Root().Find("evenice_reward_badge")->active());

    // The difficulty being played is one above the best, so the kill raises the best to 12. That
    // reaches the milestones 5 and 10 and leaves 15 out, hence two rewards waiting.
    DataControl::SetEvenIceCurDifficulty(12);
    DataControl::SetEvenIceMaxDifficulty(11);
    GameProgressManager::Instance()->Notify("KillEvenIceBoss");
    // Milestones go up in fives to 130, which makes 26 rungs; index 0 is 5, index 1 is 10 and
    // index 2 is 15.
    ASSERT_EQ(ladder()._reward_list.size(), 26u);
    EXPECT_EQ(waiting(), 2);
    EXPECT_TRUE(scene::Root().Find("evenice_reward_badge")->active());

    EvenIceRewardItem& ten = *ladder()._reward_list[1];
    EXPECT_EQ(ten._reward_type, eArchiveRewardType::diamond);
    const int diamonds = data().GetDiamond();
    ten.OnClickGetReward();
    // The second click must pay nothing, so the diamonds rise by 100 and not by 200.
    ten.OnClickGetReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 100);
    EXPECT_TRUE(DataControl::GetEvenIceRewardGot(10));
    EXPECT_EQ(waiting(), 1);
    TakeTips();

    ladder()._reward_list[2]->OnClickGetReward();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_ei_reward_not_ready")));
    EXPECT_FALSE(DataControl::GetEvenIceRewardGot(15));

    ladder()._reward_list[0]->OnClickGetReward();
    // This reward falls on the map as drops. They need time to land and must be gathered before
    // the bag can show them.
    RunFor(1.5f);
    map().GatherDrops();
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YeShuiJing), 100);
    EXPECT_FALSE(scene::Root().Find("evenice_reward_badge")->active());

    Restart();
    EXPECT_EQ(waiting(), 0);
    DataControl::SetEvenIceMaxDifficulty(130);
    // Builds the rungs again from the store. With the best at 130 all 26 are reached, and the two
    // taken before the restart are left out: 24.
    ladder().Init();
    EXPECT_EQ(waiting(), 24);
}

// A claim pays only what the store says is reached and not yet taken, whatever the row thought when it was built.
TEST_F(EvenIceTest, ARungPaysOnlyWhatTheStoreSaysIsReachedAndNotYetTaken) {
    struct Case {
        const char* what;
        bool even_ice;
        int milestone;
        bool row_taken, row_reached;
        int best;
        bool stored_taken;
        bool tip, paid;
    };
    // A rung taken either in the store or on the row pays nothing and gives no tip. The tip is for
    // one not reached: 20 with the best since down to 15, or the book rung, which stays closed at
    // a best of 50 because its row was built as not reached. Milestones differ from case to case,
    // since a claim stays in the store.
    const Case cases[] = {
        {"taken in the store", true, 10, false, true, 12, true, false, false},
        {"taken on the row", true, 5, true, true, 12, false, false, false},
        {"best lowered since", true, 20, false, true, 15, false, true, false},
        {"book rung not reached", false, 40, false, false, 50, false, true, false},
        {"reached", true, 15, false, true, 15, false, false, true},
    };
    Object& parent = scene::Root().AddChild("rungs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataControl::SetEvenIceMaxDifficulty(c.best);
        if (c.stored_taken) DataControl::SetEvenIceRewardGot(c.milestone);
        EvenIceRewardItem& rung = *View::Of<EvenIceRewardItem>().Build(parent).Get<EvenIceRewardItem>();
        rung.Init(c.even_ice, c.milestone, eArchiveRewardType::diamond, 100, c.row_taken, c.row_reached);
        const double diamonds = data().GetDiamond();
        TakeTips();
        rung.OnClickGetReward();
        EXPECT_EQ(std::ranges::count(TakeTips(), text::Get("tip_ei_reward_not_ready")), c.tip ? 1 : 0);
        EXPECT_EQ(data().GetDiamond(), diamonds + (c.paid ? 100 : 0));
        EXPECT_EQ(DataControl::GetEvenIceRewardGot(c.milestone), c.stored_taken || c.paid);
        // The row marks itself taken when it pays. A claim found just in the store does not change
        // the row, so the first case ends with false.
        EXPECT_EQ(rung._is_got, c.row_taken || c.paid);
    }
}

// A rung names its ladder's milestone and shows its reward; its claim button waits until the milestone is reached
// and gives way to the taken mark once it is taken.
TEST_F(EvenIceTest, ARungShowsItsMilestoneItsRewardAndWhetherItIsTaken) {
    const GlobalThings& icons = *GlobalThings::Instance();
    struct Case {
        bool even_ice;
        int milestone;
        eArchiveRewardType kind;
        int count;
        bool taken, reached;
        const char *title, *desc;
        Picture icon;
    };
    // The rows cover taken, neither, and reached but not taken, so both the button's visibility
    // and its availability are seen each way.
    const Case cases[] = {
        {true, 10, eArchiveRewardType::diamond, 100, true, true, "ui_yongye_reward_title", "ui_yongye_reward_desc",
         icons._icon_diamond},
        {true, 25, eArchiveRewardType::yeshuijing, 100, false, false, "ui_yongye_reward_title", "ui_yongye_reward_desc",
         icons._icon_yeshuijing},
        {false, 40, eArchiveRewardType::yishiyuntie, 3, false, true, "ui_tulu_reward_title", "ui_tulu_reward_desc",
         icons._icon_yijieyuntie},
    };
    Object& parent = scene::Root().AddChild("rungs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milestone);
        Object& row = View::Of<EvenIceRewardItem>().Build(parent);
        row.Get<EvenIceRewardItem>()->Init(c.even_ice, c.milestone, c.kind, c.count, c.taken, c.reached);
        std::vector<std::string> texts;
        // The argument true includes hidden objects, so the texts are found whether or not the
        // rung is taken.
        for (const Label* label : row.GetAllBelow<Label>(true)) texts.push_back(label->text());
        EXPECT_THAT(texts, testing::IsSupersetOf({text::Format(c.title, c.milestone), text::Format(c.desc, c.milestone),
                                                  std::to_string(c.count)}));
        const auto sprites = row.GetAllBelow<Sprite>(true);
        EXPECT_TRUE(std::ranges::any_of(sprites, [&c](const Sprite* sprite) { return sprite->picture() == c.icon; }));
        Object& claim = *row.Find("claim");
        EXPECT_EQ(claim.active(), !c.taken);
        // A rung not yet reached still shows its button but makes it unavailable; being taken is
        // what hides it.
        EXPECT_EQ(claim.Get<ButtonState>()->available(), c.reached);
        const auto marks = row.GetAllBelow<Label>(true);
        const auto taken_mark = std::ranges::find_if(
            marks, [](const Label* label) { return label->text() == text::Get("ui_yongye_reward_got"); });
        ASSERT_NE(taken_mark, marks.end());
        // The parent object of the label is what gets switched, so its state is checked and not
        // the label's.
        EXPECT_EQ((*taken_mark)->object().parent()->active(), c.taken);
    }
}

// Short of full the bar shows whole percent, the tenth of the progress cut off.
TEST_F(EvenIceTest, TheBarShowsWholePercentShortOfFull) {
    Enter(2);
    // 995 is 99.5 percent. Rounding up would show 100% before the way to the master is open.
    run().SetMapProgress(995);
    RunFor(2.5f);
    EXPECT_EQ(Text("evenice_bar"), "99%");
}

// The night crystals by kind and difficulty, a fraction paid by chance; the cold essence of a master by tens, and one
// more by chance.
TEST_F(EvenIceTest, TheDropsOfAGroupFollowItsKindAndTheirChances) {
    using enum eEnemyGroupType;
    // 15 × 0.26 / 3 = 1.3: 2 on a draw of 0.3 or less.
    NextFloatDraw(0, 1, 0.29f);
    EXPECT_EQ(Manager::DropYeShuiJingCount(Normal, 12), 2);
    NextFloatDraw(0, 1, 0.31f);
    EXPECT_EQ(Manager::DropYeShuiJingCount(Normal, 12), 1);
    // 4 × 0.6 / 3 = 0.8.
    NextFloatDraw(0, 1, 0.79f);
    // Here the whole part is 0, so the draw decides between one crystal and none.
    EXPECT_EQ(Manager::DropYeShuiJingCount(Rare, 1), 1);
    NextFloatDraw(0, 1, 0.81f);
    EXPECT_EQ(Manager::DropYeShuiJingCount(Rare, 1), 0);

    // 24 is below the difficulty of 25 and adds one; 25 is not, so the comparison is strict. The
    // sure part at this difficulty is 3.
    NextIntDraw(0, 100, 24);
    EXPECT_EQ(Manager::DropZhiHanCount(Boss, 25), 4);
    NextIntDraw(0, 100, 25);
    EXPECT_EQ(Manager::DropZhiHanCount(Boss, 25), 3);
}

// More blessings used than the day gives count as all of them.
TEST_F(EvenIceTest, MoreBlessingsUsedThanGivenCountAsAll) {
    data()._yueka_valid = [](bool) { return false; };
    // Five used out of two would leave 2 - 5 = -3. The dialog must show 0 left and 2 to recover,
    // not -3 and 5.
    DataControl::SetYongYeZhuFuUsedCount(5);
    run().ShowGoToEvenIce();
    RunFor(0.5f);
    const auto shown = probe::VisibleTexts();
    EXPECT_THAT(shown, testing::Contains(text::Get("ui_yyzf_left_count") + "0"));
    EXPECT_THAT(shown, testing::Contains(text::Get("ui_yyzf_recover_count") + "2"));
    EXPECT_THAT(shown, testing::Contains(text::Get("ui_yyzf_used_out")));
}

}  // namespace

namespace {

// A fight in the night says how many retreats are left; a retreat spends one, and none are left to spend after the
// fifth. A won fight moves the bar on by the group's kind.
TEST_F(EvenIceTest, TheRetreatButtonCountsTheRunsRetreatsAndAWinMovesTheBarByTheGroupsKind) {
    SetTeam({0, 1, 2}, 60);
    Enter(1);
    BattleControl& battle = *BattleControl::Instance();
    // Gives the first group on the map the wanted kind and starts a fight with it. The kind is set
    // before EnterBattle, and the map is told of the current enemy first. The call returns once
    // the battle is under way, with two more seconds run so that its buttons are up.
    auto fight = [&](eEnemyGroupType type) {
        EnemyGroupDefine* group = Groups().front();
        group->_type = type;
        map().SetCurrentEnemy(*group);
        battle.EnterBattle(*group);
        EXPECT_TRUE(RunUntil([&] { return battle._state == eBattleState::InBattle; }, 5));
        RunFor(2);
    };
    const auto caption = [&] { return battle._escape_lb->text(); };
    const std::string retreat = text::Get("ui_retreat");

    fight(eEnemyGroupType::Normal);
    // With retreats left the number is written in green, at zero in red; the codes in brackets are
    // part of the caption text.
    EXPECT_EQ(caption(), retreat + "([00ff00]" + std::to_string(Manager::kRetreatsPerRun) + "[ffffff])");
    battle.Retreat();
    EXPECT_TRUE(RunUntil([&] { return !battle.InBattle(); }, 10));
    EXPECT_EQ(run().GetRetreatTime(), Manager::kRetreatsPerRun - 1);
    EXPECT_NE(map()._cur_map_index, MapIndex::kHome) << "a retreat keeps the team in the night";

    while (run().GetRetreatTime() > 0) run().Retreat();
    RunFor(6);
    fight(eEnemyGroupType::Normal);
    EXPECT_EQ(caption(), retreat + "([ff0000]0[ffffff])");
    // Clears the tips so that the one from the refused retreat stands alone. The fight goes on
    // after that refusal, and it is this same fight that is won further down.
    TakeTips();
    battle.Retreat();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_escape_time_over")));
    RunFor(1);
    EXPECT_EQ(battle._state, eBattleState::InBattle) << "the fight goes on";

    // The run's manager may double what the fight brings.
    std::vector<int> progress;
    // Connected before the first win, so that no amount is missed. It reports what the fight
    // brings, not what the bar gains after a possible doubling.
    battle._evenice_progress_made.Connect(*this, [&](int amount) { progress.push_back(amount); });
    battle.Win(false, false);
    EXPECT_TRUE(RunUntil([&] { return !battle.InBattle(); }, 10));
    for (const eEnemyGroupType type : {eEnemyGroupType::Rare, eEnemyGroupType::Blue, eEnemyGroupType::Gold}) {
        RunFor(6);
        fight(type);
        battle.Win(false, false);
        EXPECT_TRUE(RunUntil([&] { return !battle.InBattle(); }, 10));
    }
    // Four fights are won, the Normal one and three in the loop, but two amounts are reported: not
    // every win moves the bar.
    EXPECT_THAT(progress, ElementsAre(20, 35));
}

}  // namespace
