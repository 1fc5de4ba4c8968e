#include "core/test_bed.h"
#include "core/widgets/panel_effects.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/model.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/things/map_objects.h"

namespace {

class AvatarTest : public GameTest {
protected:
    void SetUp() override {
        Restart();
        DataControl::SetReachMapIndex("0_9");
        data().InitGotoMap();
        RunFor(3);
        ASSERT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    }

    static PlayerControl& hero() { return *MapControl::Instance()->_main_hero; }
    static Vec2 JoystickCentre() { return Vec2(Shown("joystick")->WorldPosition()); }
    // Holds a finger there for two frames.
    void Press(Vec2 pixels) {
        hero().StopWalk(true);
        Step(2);
        input::Post({input::Event::Kind::Down, pixels});
        Step(2);
    }
    void Release(Vec2 pixels) {
        input::Post({input::Event::Kind::Up, pixels});
        Step(2);
    }
    static Vec3 At() { return hero().object().WorldPosition(); }
    // A figure of the team that leans on nothing, as only the leader does, at the pace of ten a second. Its footprints
    // are laid beside it, below `Ground`.
    static PlayerControl& Walker(Vec3 at, ePlayerAnimState state = ePlayerAnimState::Idle) {
        Object& object = Ground().AddChild("walker");
        object.position = at;
        PlayerControl& walker = object.Add<PlayerControl>("heroes/zhao_yun");
        walker._move_speed = 10;
        walker.SetAnimState(state);
        return walker;
    }
    static Object& Ground() {
        Object& map = *MapControl::Instance()->_hero_p;
        Object* ground = map.Find("walkers");
        return ground ? *ground : map.AddChild("walkers");
    }
    static int Footprints() {
        return static_cast<int>(std::ranges::count_if(
            Ground().children(), [](const Object* child) { return !child->Get<PlayerControl>(); }));
    }
    // Frames of that length.
    void Frames(int count, float seconds) {
        timing::SetScale(seconds / kFrame);
        Step(count);
        timing::SetScale(1);
    }
    static Vec3 Where(const PlayerControl& walker) { return walker.object().WorldPosition(); }
    static Object& Knob() { return *Shown("joystick")->children().back(); }
    // A point on open floor this far from the hero.
    static Vec3 Ahead(float distance) {
        const MapLayout& layout = MapControl::Instance()->_map_define->_source._layout;
        for (const Vec3 way : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            bool open = true;
            for (float part = 0.25f; part <= 1.5f; part += 0.25f)
                open = open && MapLayout::IsFloor(layout.At(At() + way * distance * part));
            if (open) return At() + way * distance;
        }
        ADD_FAILURE() << "no open floor around the hero";
        return At();
    }
};

TEST_F(AvatarTest, AnOpenPanelHoldsTheTeamWhereItStandsThoughItKeepsRunning) {
    const Vec3 start = At(), goal = Ahead(0.6f);
    TalkManager::Instance()->SetShowingUI(true);
    hero().MoveToTarget(goal);
    RunFor(0.5f);
    EXPECT_LT(glm::distance(At(), start), 1e-4f);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);

    TalkManager::Instance()->SetShowingUI(false);
    RunFor(1);
    EXPECT_LT(glm::distance(At(), goal), 0.06f);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
}

TEST_F(AvatarTest, ATapRightBesideTheHeroOnlyStopsHim) {
    const Vec3 start = At();
    hero().MoveToTarget(Ahead(0.6f));
    Step(3);
    ASSERT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
    const Vec3 stopped = At();
    ASSERT_GT(glm::distance(stopped, start), 0.01f);
    hero().MoveToTarget(stopped + (Ahead(0.6f) - stopped) * 0.01f);
    Step(2);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_LT(glm::distance(At(), stopped), 1e-4f);
}

// The pace follows the knob down to half; a press well off the joystick is no drag but a tap on the ground, so the
// hero walks on when it is lifted.
TEST_F(AvatarTest, TheJoystickSetsThePaceAndAPressFarFromItIsATap) {
    const struct {
        float reach, pace;
        bool drags;
    } kCases[] = {{30, 0.5f, true}, {75, 0.75f, true}, {150, 1, true}, {200, 1, true}, {201, 1, false}};
    for (const auto& [reach, pace, drags] : kCases) {
        const Vec2 at = Canvas::ToScreen(JoystickCentre() + Vec2(reach, 0));
        Press(at);
        EXPECT_NEAR(hero()._move_speed_joy_scale, pace, 1e-4f) << reach;
        EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run) << reach;
        Release(at);
        EXPECT_EQ(hero()._cur_anim_state == ePlayerAnimState::Idle, drags) << reach;
    }
}

// A finger that goes down on the joystick steers, whatever the first frame that sees it finds: a long first move made
// with the press, a press on the ring beside the knob, a move in many small steps, or a press held through a moment
// when the map lets nobody steer. The knob leans the finger's way and the hero runs east with it.
TEST_F(AvatarTest, AFingerThatWentDownOnTheJoystickSteersHoweverItMoves) {
    const struct {
        const char* what;
        Vec2 down;
        std::vector<Vec2> moves;  // the first made in the frame of the press, the others one a frame
        bool calm;
    } kCases[] = {
        {"a long first move with the press", {0, 0}, {{320, 0}}, false},
        {"a press on the ring beside the knob, then a long move", {120, 0}, {{120, 0}, {320, 30}}, false},
        {"a move in small steps", {0, 0}, {{0, 0}, {40, 0}, {90, 0}, {160, 0}, {260, 0}}, false},
        {"a press and a long move while nobody may steer", {0, 0}, {{320, 0}}, true},
    };
    Object& knob = *Shown("joystick")->children().back();
    for (const auto& [what, down, moves, calm] : kCases) {
        const Vec3 from = At();
        const auto screen = [&](Vec2 at) { return Canvas::ToScreen(JoystickCentre() + at); };
        hero().StopWalk(true);
        Step(2);
        MapControl::Instance()->_allowed_control = !calm;
        input::Post({input::Event::Kind::Down, screen(down)});
        for (const Vec2 at : moves) {
            input::Post({input::Event::Kind::Move, screen(at)});
            Step();
        }
        if (calm) {
            Step(3);
            MapControl::Instance()->_allowed_control = true;
        }
        Step(6);
        const Vec3 walked = At() - from;
        EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run) << what;
        EXPECT_GT(knob.position.x, 90) << what;
        EXPECT_GT(glm::dot(glm::normalize(Vec2(walked.x, walked.z) + Vec2(1e-6f)), Vec2(1, 0)), 0.9f) << what;
        Release(screen(moves.back()));
        EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle) << what;
        hero().Place(from);
    }
}

TEST_F(AvatarTest, ATapInTheStripAtTheFootOfTheScreenStartsNothing) {
    for (const auto& [y, walks] : {std::pair{100.f, false}, {101.f, true}}) {
        const Vec2 at(input::ScreenSize().x * 0.6f, y);
        Press(at);
        input::Post({input::Event::Kind::Up, at});
        Step();
        EXPECT_EQ(hero()._cur_anim_state == ePlayerAnimState::Run, walks) << y;
    }
}

// With the joystick alone, a press brings it under the finger and steers only from the next move; lifting the finger
// stops the hero and fades the joystick.
TEST_F(AvatarTest, TheJoystickAloneComesToTheFingerAndFadesWhenItIsLifted) {
    JoyStickControl::Instance()->_control_set = [] { return JoyStickControl::kJoystickOnly; };
    const Vec2 at = Canvas::ToScreen(JoystickCentre() + Vec2(300, 200));
    Press(at);
    EXPECT_NEAR(JoystickCentre().x, Canvas::FromScreen(at).x, 0.5f);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    input::Post({input::Event::Kind::Move, at + Vec2(0, 40)});
    Step(6);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
    Release(at + Vec2(0, 40));
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_FLOAT_EQ(JoyStickControl::Instance()->_joystick_p->_target_alpha, 0.1f);
}

// Let go, the knob runs home at 600 a second, landing on the middle rather than past it; a knob within 4 of it
// stays.
TEST_F(AvatarTest, TheKnobRunsHomeAtSixHundredASecondOnceLetGo) {
    Object& knob = *Shown("joystick")->children().back();
    for (const auto& [from, after] : {std::pair{50.f, 50 - 600 * kFrame}, {10.f, 0.f}, {4.f, 4.f}, {3.f, 3.f}}) {
        knob.position = {0, from, 0};
        Step();
        EXPECT_NEAR(knob.position.y, after, 1e-3f) << from;
    }
}

// A stride is the speed times its factors, a fifth more, for the frame's time; the blessing of swiftness adds half.
TEST_F(AvatarTest, AStrideIsTheSpeedTimesItsFactorsForTheFrame) {
    timing::SetScale(1);
    hero()._move_speed = 10;
    const auto stride = [&](float scale, float joy, bool swift) {
        if (swift) MapBuffManager::Instance()->AddMapBuff(eMapBuffType::JiXing, 1, 60);
        hero()._move_speed_scale = scale;
        const Vec3 from = At();
        hero().MoveToTarget(Ahead(3));
        hero()._move_speed_joy_scale = joy;
        Step();
        const float walked = glm::distance(At(), from);
        hero().StopWalk(true);
        hero().Place(from);
        MapBuffManager::Instance()->RemoveAllBuff();
        return walked;
    };
    EXPECT_NEAR(stride(1, 1, false), 10 * kFrame * 1.2f, 1e-4f);
    EXPECT_NEAR(stride(1, 1, true), 10 * kFrame * 1.2f * 1.5f, 1e-4f);
    EXPECT_NEAR(stride(1.3f, 0.5f, false), 10 * 1.3f * 0.5f * kFrame * 1.2f, 1e-4f);
}

// Struck, the figure reddens for a quarter second; one that shows itself dead stays red.
TEST_F(AvatarTest, AStruckFigureReddensForAQuarterSecondUnlessItShowsDead) {
    for (const bool dead : {false, true}) {
        hero().ShowBattleDead(dead);
        hero().SetAnimState(ePlayerAnimState::Attacked);
        EXPECT_EQ(hero()._model->color(), (Color{1, 0.3f, 0.3f})) << dead;
        RunFor(0.3f);
        const Color after = dead ? Color{1, 0.3f, 0.3f} : kWhite;
        EXPECT_EQ(hero()._model->color(), after) << dead;
    }
    hero().ShowBattleDead(false);
}

// While steering is stopped, or a scene plays, a touch on the joystick moves nobody.
TEST_F(AvatarTest, NoTouchSteersWhileSteeringIsStopped) {
    const Vec2 at = Canvas::ToScreen(JoystickCentre() + Vec2(75, 0));
    JoyStickControl::Instance()->StopControl(true);
    Press(at);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    Release(at);
    JoyStickControl::Instance()->StopControl(false);
    MapControl::Instance()->_allowed_control = false;
    Press(at);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    Release(at);
    MapControl::Instance()->_allowed_control = true;
}

// The joystick steers along the world's axes as the screen's: right is east, up is north.
TEST_F(AvatarTest, TheJoystickSteersAlongTheScreensAxes) {
    for (const Vec2 way : {Vec2(1, 0), Vec2(0, 1)}) {
        const Vec3 from = At();
        const Vec2 at = Canvas::ToScreen(JoystickCentre() + way * 150.f);
        Press(at);
        Step(5);
        const Vec3 walked = At() - from;
        Release(at);
        EXPECT_GT(glm::dot(glm::normalize(Vec2(walked.x, walked.z)), way), 0.99f) << way.x << "," << way.y;
        hero().Place(from);
    }
}

// A finger put down while the black of a map change still covers the screen is the stick's once the black has gone, as
// if it had come down then: the team runs the way it leans. One put on the ground there walks nowhere, for the player
// tapped a map he could not see.
TEST_F(AvatarTest, AFingerPutDownDuringAMapChangeSteersOnceTheMapShowsButTapsNothing) {
    MapControl& map = *MapControl::Instance();
    for (const bool on_stick : {true, false}) {
        SCOPED_TRACE(on_stick);
        map.GoToMap(map._cur_map_index == "0_8" ? "0_7" : "0_8", true, nullptr, false, 0, false);
        RunFor(0.6f);
        ASSERT_TRUE(JoyStickControl::Instance()->IsStopControl());
        const Vec2 put = JoystickCentre() + (on_stick ? Vec2(0) : Vec2(700, 300));
        const Vec2 down = Canvas::ToScreen(put);
        input::Post({input::Event::Kind::Down, down});
        Step();
        for (int frames = 0; frames < 600 && (JoyStickControl::Instance()->IsStopControl() || Shown("black_mask"));
             ++frames)
            Step();
        ASSERT_FALSE(Shown("black_mask"));
        const Vec3 from = At(), way = Normalised(Ahead(0.6f) - from);
        const Vec2 moved = Canvas::ToScreen(put + (on_stick ? Vec2(way.x, way.z) * 150.f : Vec2(0)));
        input::Post({input::Event::Kind::Move, moved});
        RunFor(0.5f);
        const float walked = glm::dot(At() - from, way);
        EXPECT_EQ(hero()._cur_anim_state == ePlayerAnimState::Run, on_stick);
        if (on_stick)
            EXPECT_GT(walked, 0.3f);
        else
            EXPECT_LT(glm::distance(At(), from), 1e-3f);
        Release(moved);
    }
}

// Steered into rock at a slant, the hero slides along it as far as the slant carries him, and keeps running; pushed
// straight at it he stays where he leans. The rock is the south wall of the camp's lower road, a unit wide and long.
TEST_F(AvatarTest, TheJoystickSlidesTheHeroAlongRockMetAtASlant) {
    MapControl& map = *MapControl::Instance();
    TestBed::Instance()->_debug_no_battle = true;
    map.MoveToMap("0_4", false);
    RunFor(1);
    const MapLayout& layout = map._map_define->_source._layout;
    const Vec3 start(-1, 0, -4.2f);
    ASSERT_TRUE(MapLayout::IsFloor(layout.At(start)));
    ASSERT_FALSE(MapLayout::IsFloor(layout.At(start + Vec3(0, 0, -0.6f))));
    ASSERT_TRUE(MapLayout::IsFloor(layout.At(start + Vec3(1.6f, 0, 0))));
    for (const float slant : {20.f, 45.f, 70.f, 90.f}) {
        SCOPED_TRACE(slant);
        map.SetMapPosition(start, start + Vec3(1, 0, 0));
        hero().SetNoReaction(100);
        RunFor(0.5f);
        const Vec3 from = At();
        const Vec3 heading = DirectionOf(90 + slant);  // east along the rock, and into it
        const Vec2 way(heading.x, heading.z);
        const Vec2 at = Canvas::ToScreen(JoystickCentre() + way * 150.f);
        Press(at);
        RunFor(1);
        const float along = At().x - from.x, stride = hero()._move_speed * 1.2f;
        EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
        if (slant < 90) {
            EXPECT_GT(along, 0.8f * stride * way.x);
        } else {
            EXPECT_LT(std::abs(along), 0.02f);
        }
        EXPECT_GT(At().z, -4.5f);
        Release(at);
    }
}

// A stride that would carry a figure past where it was sent ends on the spot, and the next frame it stands there.
TEST_F(AvatarTest, AStrideThatWouldPassTheTargetEndsOnIt) {
    PlayerControl& walker = Walker({0, 0, 0}, ePlayerAnimState::Run);
    walker.MoveToTarget({0, 0, 1.1f});
    Frames(1, 0.1f);
    EXPECT_LT(glm::distance(Where(walker), Vec3(0, 0, 1.1f)), 1e-4f);
    EXPECT_EQ(walker._cur_anim_state, ePlayerAnimState::Run);
    Frames(1, 0.1f);
    EXPECT_LT(glm::distance(Where(walker), Vec3(0, 0, 1.1f)), 1e-4f);
    EXPECT_EQ(walker._cur_anim_state, ePlayerAnimState::Idle);
}

TEST_F(AvatarTest, ABattleBodyWalksNowhere) {
    PlayerControl& body = Walker({0, 0, 0});
    body.SetBattleMode();
    body.SetAnimState(ePlayerAnimState::Attack);
    body.MoveToTarget({9, 0, 0});
    Frames(1, 0.25f);
    EXPECT_LT(glm::length(Where(body)), 1e-4f);
    EXPECT_EQ(body._cur_anim_state, ePlayerAnimState::Attack);
}

// A running follower stops within four fifths of its distance from the one ahead, a standing one within the whole
// distance, and either forgets the trail it had: sent on, it goes straight to him. Further off it walks the trail.
TEST_F(AvatarTest, AFollowerStopsNearTheOneAheadAndForgetsItsTrail) {
    using enum ePlayerAnimState;
    const struct {
        ePlayerAnimState state;
        float ahead;
        std::vector<Vec3> trail;
        Vec3 after;
        ePlayerAnimState then;
    } kCases[] = {
        {Run, 0.39f, {{1, 0, 0}, {2, 0, 0}}, {0, 0, 0}, Idle},
        {Run, 0.45f, {{3, 0, 0}}, {0.6f, 0, 0}, Run},
        {Idle, 0.5f, {{2, 0, 0}}, {0, 0, 0}, Idle},
    };
    for (const auto& [state, ahead, trail, after, then] : kCases) {
        SCOPED_TRACE(testing::Message() << ahead);
        PlayerControl& leader = Walker({ahead, 0, 0});
        PlayerControl& follower = Walker({0, 0, 0}, state);
        follower.MoveToTarget({1, 0, 0});
        follower.FollowTarget(&leader, 0.5f);
        for (const Vec3 point : trail) follower.AddPathPoint(point);
        Frames(1, 0.05f);
        EXPECT_LT(glm::distance(Where(follower), after), 1e-4f);
        EXPECT_EQ(follower._cur_anim_state, then);

        // The trail's first point lies east; the leader now stands far to the south.
        leader.object().position = {0, 0, -3};
        const Vec3 from = Where(follower);
        Frames(1, 0.05f);
        const Vec3 way = Normalised(Where(follower) - from);
        const bool forgot = then == Idle;
        EXPECT_LT(glm::distance(way, forgot ? Normalised(Vec3(0, 0, -3) - from) : Vec3(1, 0, 0)), 1e-3f);
        DestroyNow(leader.object());
        DestroyNow(follower.object());
    }
}

// A stride past a point of the trail turns, in the same frame and from where the figure stood, toward the next point,
// and hands the point it stood on to the one behind it.
TEST_F(AvatarTest, AStridePastAPointOfTheTrailTurnsTowardTheNextAndHandsItOn) {
    PlayerControl& leader = Walker({0.5f, 0, 5});
    PlayerControl& walker = Walker({0, 0, 0}, ePlayerAnimState::Run);
    PlayerControl& behind = Walker({-2, 0, 0});
    walker.FollowTarget(&leader, 0.5f);
    behind.FollowTarget(&walker, 0.5f);
    walker.AddPathPoint({0.5f, 0, 0});
    walker.AddPathPoint({0.5f, 0, 2});
    behind.object().SetActive(false);
    Frames(1, 0.05f);
    EXPECT_LT(glm::distance(Where(walker), Vec3(0.145521f, 0, 0.582086f)), 1e-4f);
    EXPECT_EQ(walker._cur_anim_state, ePlayerAnimState::Run);
    // The one behind walks to where the walker stood, not straight at him.
    behind.object().SetActive(true);
    Frames(1, 0.05f);
    EXPECT_LT(glm::distance(Where(behind), Vec3(-1.4f, 0, 0)), 1e-4f);
}

// Only a follower that leans on nothing keeps a point of the trail handed to it. Each has one point east of it, and
// is handed another to the north-east; the one it is to follow stands far to the south.
TEST_F(AvatarTest, OnlyAFollowerThatLeansOnNothingKeepsATrail) {
    const struct {
        const char* what;
        bool leans, follows;
    } kCases[] = {
        {"one that leans", true, true}, {"one that follows nobody", false, false}, {"a follower", false, true}};
    for (const auto& [what, leans, follows] : kCases) {
        SCOPED_TRACE(what);
        PlayerControl& leader = Walker({0, 0, -5});
        PlayerControl& walker = Walker({0, 0, 0});
        walker._collider = &walker.object().Add<Collider>(Collider::Kind::Trigger, Collider::Circle(0.13f));
        walker._collider->SetEnabled(false);
        walker.FollowTarget(&leader, 0.5f);
        walker.AddPathPoint({1, 0, 0});
        walker._collider->SetEnabled(leans);
        if (!follows) walker.FollowTarget(nullptr, 0.5f);
        walker.AddPathPoint({4, 0, 4});
        walker._collider->SetEnabled(false);
        walker.FollowTarget(&leader, 0.5f);
        // A stride of 1 passes the first point and turns toward the next, or toward the leader.
        Frames(1, 1 / 12.f);
        const Vec3 next = leans || !follows ? Vec3(0, 0, -1) : Vec3(0.707107f, 0, 0.707107f);
        EXPECT_LT(glm::distance(Where(walker), next), 1e-4f);
        DestroyNow(leader.object());
        DestroyNow(walker.object());
    }
}

// A stop forgets where the figure was going and sets the joystick's pace back; only a stop that lets go of the one
// ahead has it stand, for a follower that keeps him walks on along its trail.
TEST_F(AvatarTest, AStopForgetsTheTargetAndOnlyLettingGoForgetsTheOneAhead) {
    for (const bool clear_target : {true, false}) {
        SCOPED_TRACE(clear_target);
        PlayerControl& leader = Walker({1, 0, -5});
        PlayerControl& walker = Walker({1, 0, 2}, ePlayerAnimState::Run);
        walker.FollowTarget(&leader, 0.5f);
        walker.AddPathPoint({3, 0, 3});
        walker.MoveToTarget({8, 0, 8});
        walker._move_speed_joy_scale = 0.7f;
        walker.StopWalk(clear_target);
        EXPECT_EQ(walker._cur_anim_state, ePlayerAnimState::Idle);
        EXPECT_EQ(walker._move_speed_joy_scale, 1);
        Frames(1, 0.05f);
        const Vec3 walked = Where(walker) - Vec3(1, 0, 2);
        if (clear_target) {
            EXPECT_LT(glm::length(walked), 1e-4f);
            EXPECT_EQ(walker._cur_anim_state, ePlayerAnimState::Idle);
        } else {
            EXPECT_LT(glm::distance(Normalised(walked), Normalised(Vec3(2, 0, 1))), 1e-3f);
            EXPECT_EQ(walker._cur_anim_state, ePlayerAnimState::Run);
        }
        DestroyNow(leader.object());
        DestroyNow(walker.object());
    }
}

// A figure turns at most its turning speed each frame and stops turning within a degree of the way it looks; a
// direct turn faces there at once.
TEST_F(AvatarTest, AFigureTurnsAtItsSpeedUntilWithinADegree) {
    const struct {
        float yaw, speed;
        bool direct;
        std::vector<float> yaws;  // after each frame
    } kCases[] = {{0, 500, false, {50, 90, 90}}, {89.5f, 500, false, {89.5f}}, {0, 20000, true, {90}}};
    for (const auto& [yaw, speed, direct, yaws] : kCases) {
        SCOPED_TRACE(testing::Message() << yaw << " " << speed);
        PlayerControl& walker = Walker({0, 0, 0});
        float& turned = walker._model->object().rotation.y;
        turned = yaw;
        walker.SlowLookAt({5, 0, 0}, speed, direct);
        if (direct) {
            EXPECT_NEAR(turned, 90, 1e-3f);
        }
        for (const float after : yaws) {
            Frames(1, 0.1f);
            EXPECT_NEAR(turned, after, 1e-3f);
        }
        DestroyNow(walker.object());
    }
}

// A figure that stops after walking lays a last footprint, one alone however often it is told to stand, and none
// where it stands less than 0.03 from the last.
TEST_F(AvatarTest, AFigureThatStopsLaysOneLastFootprintUnlessItIsOnTheLast) {
    PlayerControl& walker = Walker({0.88f, 0, 0});
    walker._gen_foot_step = true;
    walker.MoveToTarget({5, 0, 0});
    Frames(1, 1 / 120.f);
    ASSERT_LT(glm::distance(Where(walker), Vec3(0.98f, 0, 0)), 1e-4f);
    EXPECT_EQ(Footprints(), 0);
    walker.SetAnimState(ePlayerAnimState::Idle);
    EXPECT_EQ(Footprints(), 1);
    walker.SetAnimState(ePlayerAnimState::Idle);
    EXPECT_EQ(Footprints(), 1);

    walker.MoveToTarget({5, 0, 0});
    Frames(1, 1 / 600.f);
    ASSERT_LT(glm::distance(Where(walker), Vec3(1, 0, 0)), 1e-4f);
    walker.SetAnimState(ePlayerAnimState::Idle);
    EXPECT_EQ(Footprints(), 1);
}

// Walking lays a footprint every 0.15 or so, and a dash beside it only for one faster than normal that dashes.
TEST_F(AvatarTest, WalkingLaysFootprintsAndADashOnlyWhenFaster) {
    const struct {
        float scale;
        bool dashes;
        int dash;
    } kCases[] = {{1, true, 0}, {1.3f, true, 1}, {1.3f, false, 0}};
    for (const auto& [scale, dashes, dash] : kCases) {
        SCOPED_TRACE(testing::Message() << scale << " " << dashes);
        PlayerControl& walker = Walker({0, 0, 0});
        walker._gen_foot_step = true;
        walker._gen_map_dash = dashes;
        walker._move_speed_scale = scale;
        Object& model = walker._model->object();
        const size_t parts = model.children().size();
        walker.MoveToTarget({50, 0, 0});
        Frames(1, 1 / 120.f);
        EXPECT_EQ(Footprints(), 0);
        Frames(1, 1 / 120.f);
        EXPECT_EQ(Footprints(), 1);
        EXPECT_EQ(model.children().size(), parts + dash);
        DestroyNow(Ground());
    }
}

// With taps alone, a finger on the joystick moves no knob and leaves the pace as it was.
TEST_F(AvatarTest, WithTapsAloneTheJoystickTakesNoFinger) {
    JoyStickControl::Instance()->_control_set = [] { return JoyStickControl::kTapOnly; };
    const Vec2 at = Canvas::ToScreen(JoystickCentre() + Vec2(30, 40));
    hero().StopWalk(true);
    Step(2);
    hero()._move_speed_joy_scale = 0.7f;
    input::Post({input::Event::Kind::Down, at});
    Step(2);
    EXPECT_LT(glm::length(Knob().position), 1e-4f);
    EXPECT_FLOAT_EQ(hero()._move_speed_joy_scale, 0.7f);
    Release(at);
}

// A finger brought back to the middle of the joystick holds the hero where he stands, at half pace.
TEST_F(AvatarTest, AFingerBackOnTheMiddleOfTheJoystickHoldsTheHero) {
    const Vec3 way = Normalised(Ahead(0.6f) - At());
    const Vec2 centre = JoystickCentre();
    Press(Canvas::ToScreen(centre + Vec2(way.x, way.z) * 150.f));
    ASSERT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
    input::Post({input::Event::Kind::Move, Canvas::ToScreen(centre)});
    Step(7);
    const Vec3 held = At();
    Step(5);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_LT(glm::distance(At(), held), 1e-4f);
    EXPECT_LT(glm::length(Knob().position), 1e-3f);
    EXPECT_FLOAT_EQ(hero()._move_speed_joy_scale, 0.5f);
    Release(Canvas::ToScreen(centre));
}

// A held finger is read again only once a tenth of a second has passed since it was last read, on the joystick as on
// the ground.
TEST_F(AvatarTest, AHeldFingerIsReadEveryTenthOfASecond) {
    const Vec2 centre = JoystickCentre();
    hero().StopWalk(true);
    Step(10);
    timing::SetScale(2);  // frames of 0.04
    input::Post({input::Event::Kind::Down, Canvas::ToScreen(centre + Vec2(0, 50))});
    for (const Vec2 knob : {Vec2(0, 50), Vec2(0, 50), Vec2(0, 50), Vec2(50, 0)}) {
        Step();
        EXPECT_LT(glm::distance(Vec2(Knob().position), knob), 1e-3f);
        input::Post({input::Event::Kind::Move, Canvas::ToScreen(centre + Vec2(50, 0))});
    }
    timing::SetScale(1);
    Release(Canvas::ToScreen(centre + Vec2(50, 0)));

    JoyStickControl::Instance()->_control_set = [] { return JoyStickControl::kTapOnly; };
    hero().StopWalk(true);
    Step(10);
    const Vec2 first(input::ScreenSize().x * 0.6f, input::ScreenSize().y * 0.5f),
        then(input::ScreenSize().x * 0.4f, input::ScreenSize().y * 0.5f);
    // The camera follows the hero, so only the read of the finger moves the sign far.
    const Object& sign = *MapControl::Instance()->_map_p->Find("move_sign");
    timing::SetScale(2);
    input::Post({input::Event::Kind::Down, first});
    Step();
    const Vec3 read = sign.position;
    input::Post({input::Event::Kind::Move, then});
    for (const bool moves : {false, false, true}) {
        Step();
        EXPECT_EQ(glm::distance(sign.position, read) > 0.5f, moves);
    }
    timing::SetScale(1);
    Release(then);
}

// A finger lifted while the map breaks off what it was doing still lets go of the joystick: the knob runs home.
TEST_F(AvatarTest, AFingerLiftedWhileTheMapBreaksOffLetsGoOfTheJoystick) {
    const Vec2 at = Canvas::ToScreen(JoystickCentre() + Vec2(0, 150));
    Press(at);
    ASSERT_NEAR(Knob().position.y, 100, 1e-3f);
    MapControl::Instance()->AbortMapProcess(true);
    Release(at);
    Step(2);
    EXPECT_LT(Knob().position.y, 100 - 1);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    MapControl::Instance()->AbortMapProcess(false);
    Step(10);
    EXPECT_LE(glm::length(Knob().position), 4);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
}

// While steering is stopped, a finger lifted from the joystick stops nobody, though the knob runs home; the hero stops
// once steering is given back.
TEST_F(AvatarTest, AFingerLiftedWhileSteeringIsStoppedStopsTheHeroOnlyOnceItIsGivenBack) {
    const Vec3 way = Normalised(Ahead(0.6f) - At());
    const Vec2 at = Canvas::ToScreen(JoystickCentre() + Vec2(way.x, way.z) * 150.f);
    Press(at);
    ASSERT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
    ASSERT_NEAR(glm::length(Knob().position), 100, 1e-3f);
    JoyStickControl::Instance()->StopControl(true);
    input::Post({input::Event::Kind::Up, at});
    Frames(1, 0.05f);
    EXPECT_NEAR(glm::length(Knob().position), 70, 1e-3f);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Run);
    JoyStickControl::Instance()->StopControl(false);
    Step();
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
}

// An enemy that gives chase takes the second member's place behind the leader: the leader's trail goes to it, kept
// only when it leans on nothing, and no longer to the member.
TEST_F(AvatarTest, AChaserTakesTheLeadersTrailFromTheSecondMember) {
    for (const bool leans : {false, true}) {
        SCOPED_TRACE(leans);
        PlayerControl& leader = Walker({0, 0, 0});
        PlayerControl& member = Walker({-3, 0, 0});
        PlayerControl& chaser = Walker({0, 0, -3});
        member.FollowTarget(&leader, 0.5f);
        chaser._collider = &chaser.object().Add<Collider>(Collider::Kind::Trigger, Collider::Circle(0.13f));
        chaser._collider->SetEnabled(leans);
        chaser.FollowTarget(&leader, 0.25f);
        leader.MoveToTarget({10, 0, 0});
        // The leader walks east; the member heads straight for him, and the chaser for the spot he left.
        member.object().SetActive(false);
        Frames(1, 0.05f);
        const Vec3 chased = Where(chaser) - Vec3(0, 0, -3);
        const Vec3 to_leader = Normalised(Where(leader) - Vec3(0, 0, -3));
        EXPECT_LT(glm::distance(Normalised(chased), leans ? to_leader : Vec3(0, 0, 1)), 1e-3f);
        member.object().SetActive(true);
        const Vec3 from = Where(member), to = Normalised(Where(leader) - from);
        Frames(1, 0.05f);
        EXPECT_LT(glm::distance(Normalised(Where(member) - from), to), 1e-3f);
        DestroyNow(Ground());
    }
}

// The leader's touch opens a chest only once he heeds touches again and battles are not forbidden.
TEST_F(AvatarTest, ATouchOpensAChestOnlyWhileTheLeaderHeedsTouches) {
    MapControl& map = *MapControl::Instance();
    map.MoveToMap("0_9", false);
    RunFor(1);
    const Object* found = map._map_define->object().Find("c091");
    ASSERT_TRUE(found);
    const ChestControl& chest = *found->Get<ChestControl>();
    const Vec3 at = chest.object().WorldPosition(), off = Normalised(Ahead(0.6f) - At()) * 0.6f;
    const struct {
        const char* what;
        float no_reaction;
        bool forbidden, opens;
    } kCases[] = {{"heeding no touch", 100, false, false},
                  {"with battles forbidden", 0, true, false},
                  {"heeding touches", 0, false, true}};
    for (const auto& [what, no_reaction, forbidden, opens] : kCases) {
        SCOPED_TRACE(what);
        map.SetMapPosition(at + off, at);
        RunFor(0.5f);
        hero().SetNoReaction(no_reaction);
        map.SetForbidBattle(forbidden ? 100 : 0);
        hero().MoveToTarget(at);
        RunFor(1);
        EXPECT_EQ(chest.IsOpened(), opens);
    }
}

// A finger held on a button of the map screen neither steers nor walks the hero.
TEST_F(AvatarTest, AFingerOnAButtonNeitherSteersNorWalks) {
    RunFor(6);
    Object* button = Shown("open_options");
    ASSERT_TRUE(button);
    const Vec2 at = probe::ScreenRect(*button).centre();
    ASSERT_GT(at.y, 100);
    ASSERT_TRUE(JoyStickControl::WhatATapMeets(at));  // the ground lies under it
    const Object& sign = *MapControl::Instance()->_map_p->Find("move_sign");
    Press(at);
    Step(10);
    EXPECT_EQ(hero()._cur_anim_state, ePlayerAnimState::Idle);
    EXPECT_FALSE(sign.active());
    EXPECT_LT(glm::length(Knob().position), 1e-4f);
    Release(at);
    CloseEverything();
}

}  // namespace
