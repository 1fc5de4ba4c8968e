#include "combat/battle_control.h"
#include "platform/scene/timing.h"
#include "story/story_test.h"
#include "support/battle_setup.h"
#include "world/avatar/player_control.h"
#include "world/map/map_template.h"
#include "world/map/map_thing_define.h"

namespace {

using MapEventTest = StoryTest;

TEST_F(MapEventTest, ASceneTalksInTheDarkWalksTheHeroActsAndHandsControlBack) {
    SetTeam({0}, 1);
    const RoutineHandle scene = map().Start(map().TriggerEventAsyc(_scene));
    ASSERT_TRUE(RunUntil([] { return talk().IsTalking(); }, 2));
    EXPECT_TRUE(map()._event_black->active());
    EXPECT_FALSE(map().AllowedControl());
    EXPECT_EQ(ReadTalk().size(), 3u);

    ASSERT_TRUE(RunUntil([] { return data().GetNPCState("NPC_NvEr"); }, 5));
    EXPECT_NEAR(map()._main_hero->object().position.x, 0.6f, 0.1f);
    EXPECT_TRUE(map().AllowedControl());
    EXPECT_TRUE(scene.running());
    RunFor(2.5f);
    EXPECT_FALSE(scene.running());
    EXPECT_FALSE(map()._event_black->active());
}

TEST_F(MapEventTest, TheMapStaysPausedBetweenAGroupsLinesAndItsBattle) {
    SetTeam({0}, 1);
    EnemyGroupRecord group = MakeGroup({"skeletons/giant"}, eEnemyGroupType::Boss);
    group._chat_infos = _lines;
    StartBattle(group, 9);
    EXPECT_EQ(ReadTalk().size(), 2u);
    EXPECT_TRUE(BattleControl::Instance()->InBattle());
    EXPECT_TRUE(map().IsAbortMapProcess());
}

// Each step sets whether the player steers; a wait lasts the same real time at any game speed.
TEST_F(MapEventTest, EachStepSaysWhetherThePlayerSteersAndAWaitKeepsToRealTime) {
    const auto step = [](eUnitActionType type, float seconds, bool allowed) {
        UnitAction action;
        action._type = type;
        action._seconds = seconds;
        action._allowed_control = allowed;
        return action;
    };
    for (const float scale : {1.f, 1.5f}) {
        timing::SetScale(scale);
        map().Start(map().TriggerEventAsyc({{step(eUnitActionType::Wait, 2, false)}}));
        // One second of game time before the first step, then two of real time.
        RunFor(1 / scale + 1.95f);
        EXPECT_FALSE(map().AllowedControl()) << scale;
        RunFor(0.1f);
        EXPECT_TRUE(map().AllowedControl()) << scale;
    }
    timing::SetScale(1);
    using enum eUnitActionType;
    map().Start(map().TriggerEventAsyc(
        {{step(Wait, 1, true), step(Wait, 1, false), step(Battle, 0, true), step(Wait, 1, false)}}));
    for (const bool allowed : {false, true, false, false}) {
        RunFor(0.5f);
        EXPECT_EQ(map().AllowedControl(), allowed);
        RunFor(0.5f);
    }
    RunFor(0.05f);
    EXPECT_TRUE(map().AllowedControl());
}

// Scenes are numbered from 0; a number the map has no scene for plays nothing.
TEST_F(MapEventTest, OnlyASceneTheMapHasIsPlayed) {
    map().MoveToMap("0_0", true);
    RunFor(1);
    ASSERT_EQ(map()._map_define->_source._event_list.size(), 3u);
    for (const int index : {3, -1}) {
        map().TriggerEvent(index);
        EXPECT_TRUE(map().AllowedControl()) << index;
    }
    map().TriggerEvent(1);
    EXPECT_FALSE(map().AllowedControl());
}

// The black comes up over half a second, to full black though the team stands under it; taken away, it stays full
// for a second and a half, then the scene goes on while it fades over two, and it is switched off half a second after
// that.
TEST_F(MapEventTest, TheBlackComesUpInHalfASecondAndFadesAfterTheSceneGoesOn) {
    map().MoveToMap("0_0", true);
    UnitAction show, hide, figure;
    show._type = eUnitActionType::ShowBlack;
    hide._type = eUnitActionType::HideBlack;
    // A figure that cannot walk is passed by.
    figure._type = eUnitActionType::Move;
    figure._unit = "no_such_figure";
    timing::SetScale(1);
    const RoutineHandle scene = map().Start(map().TriggerEventAsyc({{show, hide, figure}}));
    Object& black = *map()._event_black;
    black.alpha = 0.5f;
    RunFor(0.98f);
    EXPECT_EQ(black.alpha, 0.5f);
    RunFor(0.04f);
    EXPECT_TRUE(black.active());
    EXPECT_LT(black.alpha, 0.1f);
    RunFor(0.5f);
    EXPECT_EQ(black.alpha, 1);
    RunFor(1.4f);
    EXPECT_TRUE(scene.running());
    EXPECT_EQ(black.alpha, 1);
    RunFor(0.2f);
    EXPECT_FALSE(scene.running());
    EXPECT_TRUE(map().AllowedControl());
    RunFor(2.3f);
    EXPECT_TRUE(black.active());
    RunFor(0.3f);
    EXPECT_FALSE(black.active());
}

}  // namespace
