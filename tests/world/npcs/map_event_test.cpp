#include "combat/battle_control.h"
#include "platform/scene/timing.h"
#include "story/story_test.h"
#include "story/title_control.h"
#include "support/battle_setup.h"
#include "world/avatar/player_control.h"
#include "world/map/map_template.h"
#include "world/map/map_thing_define.h"

namespace {

class MapEventTest : public StoryTest {
protected:
    static UnitAction Step(eUnitActionType type, bool allowed = false) {
        UnitAction action;
        action._type = type;
        action._allowed_control = allowed;
        return action;
    }
    static UnitAction Wait(float seconds, bool allowed = false) {
        UnitAction action = Step(eUnitActionType::Wait, allowed);
        action._seconds = seconds;
        return action;
    }
    static UnitAction Act(const char* name) {
        UnitAction action = Step(eUnitActionType::TriggerFunction);
        action._action = name;
        return action;
    }
    // Makes the map the one built from this template, for its scenes.
    static void Build(const MapTemplate& source) {
        map()._map_define = &scene::Root().AddChild("scened_map").Add<MapThingDefine>(source);
    }
    using StoryTest::Step;
};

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

// The number picks the scene, and a map without scenes plays none. A scene without a step still holds the steering
// for its first second, and only then asks after the gift.
TEST_F(MapEventTest, TheNumberPicksTheSceneAndEvenAnEmptyOneHoldsTheSteeringASecond) {
    data().SaveGameProgress(eGameProgress::KillInitEnemy, true);
    const MapTemplate bare;
    Build(bare);
    map().TriggerEvent(0);
    RunFor(1.5f);
    EXPECT_TRUE(map().AllowedControl());
    EXPECT_FALSE(TitleControl::Instance()->_gift_v1_dlg->active());

    MapTemplate village;
    village._event_list = {{{Act("ReadBookOver")}}, {{Act("TianXinFirstOver")}}, {}};
    Build(village);
    map().TriggerEvent(1);
    RunFor(1.05f);
    EXPECT_EQ(data().GetQuestState("TianXinFirst"), 2);
    EXPECT_EQ(data().GetQuestState("Read_Book"), 0);
    EXPECT_TRUE(map().AllowedControl());

    EXPECT_TRUE(TitleControl::Instance()->_gift_v1_dlg->active());
    TitleControl::Instance()->_gift_v1_dlg->SetActive(false);
    map().TriggerEvent(2);
    for (const float at : {0.f, 0.9f}) {
        RunFor(at ? at : 0.01f);
        EXPECT_FALSE(map().AllowedControl()) << at;
        EXPECT_FALSE(TitleControl::Instance()->_gift_v1_dlg->active()) << at;
    }
    RunFor(0.6f);
    EXPECT_TRUE(map().AllowedControl());
    EXPECT_TRUE(TitleControl::Instance()->_gift_v1_dlg->active());
}

// A figure a scene names walks in the hero's stead, who stays where he stands; one that cannot walk, or a walk with
// no hero, is passed over at once. A walk keeps to the ground and the scene waits until it is done.
TEST_F(MapEventTest, TheFigureASceneNamesWalksAndOneThatCannotIsPassedOver) {
    map().MoveToMap("0_0", true);
    SetTeam({0}, 1);
    RunFor(1);
    Object& walker = map()._map_thing_p->AddChild("walker");
    PlayerControl& figure = walker.Add<PlayerControl>("folk/archer");
    map()._map_thing_p->AddChild("post").position = {1, 0, 1};
    RunFor(0.5f);
    const Vec3 hero = map()._main_hero->object().position;
    const auto move = [](const char* unit, Vec3 from, Vec3 to) {
        UnitAction step = Step(eUnitActionType::Move);
        step._unit = unit;
        step._move_from = from;
        step._move_to = to;
        return step;
    };
    const RoutineHandle scene = map().Start(map().TriggerEventAsyc(
        {{move("post", {3, 0, 3}, {6, 0, 6}), move("walker", {2, 0, 2}, {3, 4, 2}), Act("ReadBookOver")}}));
    RunFor(1.05f);
    EXPECT_EQ(map()._map_thing_p->Find("post")->position, Vec3(1, 0, 1));
    EXPECT_NEAR(walker.position.x, 2, 0.1f);
    EXPECT_EQ(data().GetQuestState("Read_Book"), 0);
    ASSERT_TRUE(RunUntil([&] { return !scene.running(); }, 10));
    EXPECT_NEAR(walker.position.x, 3, 0.2f);
    EXPECT_NEAR(walker.position.z, 2, 0.2f);
    EXPECT_LT(walker.position.y, 1);
    EXPECT_EQ(figure._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_EQ(map()._main_hero->object().position, hero);
    EXPECT_EQ(data().GetQuestState("Read_Book"), 2);

    // Without a hero, his walk is no walk.
    map()._main_hero = nullptr;
    const RoutineHandle alone = map().Start(map().TriggerEventAsyc({{move("", {1, 0, 1}, {2, 0, 2})}}));
    RunFor(1.05f);
    EXPECT_FALSE(alone.running());
    EXPECT_TRUE(map().AllowedControl());
}

// Two scenes may play at once, and each writes the steering as it goes: the first to end hands it back though the
// other still plays, and the other's next step takes it again.
TEST_F(MapEventTest, TwoScenesAtOnceEachWriteTheSteering) {
    map().Start(map().TriggerEventAsyc({{Wait(2), Wait(3)}}));
    map().Start(map().TriggerEventAsyc({{Wait(1)}}));
    float now = 0;
    for (const auto& [at, allowed] :
         {std::pair{1.5f, false}, {2.5f, true}, {3.5f, false}, {5.9f, false}, {6.1f, true}}) {
        RunFor(at - now);
        now = at;
        EXPECT_EQ(map().AllowedControl(), allowed) << at;
    }
}

}  // namespace
