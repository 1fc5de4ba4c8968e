#include "combat/battle_control.h"
#include "story/story_test.h"
#include "support/battle_setup.h"
#include "world/avatar/player_control.h"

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

}  // namespace
