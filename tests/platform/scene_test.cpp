/*
 * Tests the life of objects and components, the routines that run on them, and tweens. Recorder
 * writes each hook into a log, so order and number of calls can be compared as a list. The small
 * routines above the fixture log or count how far they get, which shows when they were resumed and
 * when they were dropped. Time moves only through Step and RunFor, so the expected values can be
 * worked out exactly.
 */
#include <gmock/gmock.h>

#include "platform/tween/tween.h"
#include "support/engine_test.h"

using testing::ElementsAre;

namespace {

using Log = std::vector<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(Log& log) : _log(log) {}

    Routine Note(std::string what, float after) {
        co_await Seconds(after);
        _log.push_back(what);
    }

private:
    void OnCreate() override { _log.push_back("create"); }
    void OnEnable() override { _log.push_back("enable"); }
    void OnStart() override { _log.push_back("start"); }
    void OnFixedStep() override { _log.push_back("fixed"); }
    void OnFrame() override { _log.push_back("frame"); }
    void OnLateFrame() override { _log.push_back("late"); }
    void OnDisable() override { _log.push_back("disable"); }
    void OnDestroy() override { _log.push_back("destroy"); }

    Log& _log;
};

struct Host : Component {};

// Counts once as soon as it is started, then again after each wait. With a wait of 0 that is once
// per frame.
Routine Count(int& count, float every) {
    while (true) {
        ++count;
        co_await Seconds(every);
    }
}

Routine Pause(Log& log, std::string name, float seconds) {
    log.push_back(name + " in");
    co_await Seconds(seconds);
    log.push_back(name + " out");
}

Routine Outer(Log& log, RoutineHandle other) {
    co_await Pause(log, "inner", 0.1f);
    co_await other;
    co_await EndOfFrame();
    log.push_back("done");
}

Routine DestroyOwnObject(Object& object, Log& log) {
    // Longer than the buffer inside a string, so its text is on the heap. Reading it after
    // DestroyNow shows that the routine's locals live on until it next waits; only then is it
    // dropped, and "never" is not reached.
    const std::string local(64, 'x');
    co_await NextFrame();
    DestroyNow(object);
    log.push_back(local.substr(0, 1));
    co_await NextFrame();
    log.push_back("never");
}

Routine UseAfterWait(Ref<Object> object) {
    co_await NextFrame();
    object->name = "gone";
}

Routine CallUseAfterWait(Ref<Object> object, Log& log) {
    // The inner routine's fault must end this one too and not resume it.
    co_await UseAfterWait(object);
    log.push_back("never");
}

class SceneTest : public EngineTest {
protected:
    // Runs again on a reload, which is how _host comes to point at the new scene's host.
    void BuildScene(Object& root) override { _host = &root.AddChild("host").Add<Host>(); }
    Object& Thing() { return scene::Root().AddChild("thing"); }

    Log _log;
    Ref<Host> _host;
};

}  // namespace

TEST_F(SceneTest, HooksRunInTheirOrder) {
    Object& object = Thing();
    object.Add<Recorder>(_log);
    // Destroy waits for the end of the frame, so the object still gets one full frame before it is
    // disabled and destroyed.
    Destroy(object);
    Step(2);
    EXPECT_THAT(_log, ElementsAre("create", "enable", "start", "fixed", "frame", "late", "disable", "destroy"));
}

TEST_F(SceneTest, WhatIsSwitchedOffNeitherRunsNorIsFound) {
    Object& parent = Thing();
    parent.SetActive(false);
    parent.AddChild().Add<Recorder>(_log);
    Step();
    EXPECT_THAT(_log, ElementsAre("create"));
    EXPECT_EQ(scene::Find<Recorder>(), nullptr);

    // Switching on and off between frames enables and disables at once, but start waits for the
    // next frame and comes only once.
    for (const bool active : {true, false, true}) parent.SetActive(active);
    Step();
    EXPECT_THAT(_log, ElementsAre("create", "enable", "disable", "enable", "start", "fixed", "frame", "late"));
    EXPECT_NE(scene::Find<Recorder>(), nullptr);
}

TEST_F(SceneTest, FixedStepsFollowTheTimeScale) {
    Thing().Add<Recorder>(_log);
    // A fixed step is 0.02 seconds of game time: two seconds at 2.5 give 5 / 0.02 = 250. At 0.01
    // they give 0.02, a single step, so the remainders must add up over many frames.
    for (const auto& [scale, steps] : {std::pair{1.f, 100}, {2.5f, 250}, {0.01f, 1}}) {
        _log.clear();
        timing::SetScale(scale);
        RunFor(2);
        EXPECT_EQ(std::ranges::count(_log, "fixed"), steps) << scale;
    }
}

TEST_F(SceneTest, HandlesReadNullOnceTheirObjectIsDestroyed) {
    const Ref<Object> later = &Thing(), now = &Thing(), timed = &Thing();
    const Ref<Host> below = &later->AddChild().Add<Host>();
    Destroy(*later);
    DestroyNow(*now);
    Destroy(*timed, 0.1f);
    // Destroy takes effect with the next frame, so the object and the component below it can still
    // be reached here, while DestroyNow has already cleared its handle.
    EXPECT_TRUE(later && below && !now);
    Step();
    EXPECT_TRUE(!later && !below && timed);
    RunFor(0.1f);
    EXPECT_FALSE(timed);
}

TEST_F(SceneTest, ReloadBuildsEverythingAnew) {
    const Ref<Host> old = _host;
    int count = 0;
    _host->Start(Count(count, 0));
    // The function gets what follows the prefix, here "0", and returns null for names that it does
    // not know.
    scene::AddTemplates("Map/", [](std::string_view rest) {
        return rest == "0" ? Template([](Object& o) { o.tag = "map"; }) : nullptr;
    });
    EXPECT_EQ(Instantiate("Map/0", scene::Root())->tag, "map");
    scene::Reload();
    Step(5);
    EXPECT_TRUE(!old && _host);
    // One count from the start and one from the frame in which the reload was asked for; the old
    // routine ends with its scene. The templates are dropped too, so the same name now fails.
    EXPECT_EQ(count, 2);
    ExpectError("Map/0");
    EXPECT_EQ(Instantiate("Map/0", scene::Root()), nullptr);
}

TEST_F(SceneTest, ReparentingCanKeepTheWorldPose) {
    Object& parent = Thing();
    parent.position = {1, 0, 0};
    parent.rotation.y = 90;
    parent.scale = Vec3(2);
    Object& child = parent.AddChild();
    child.position = {0, 0, 1};
    // A turn of 90 about y points the child's z along the world's x, and the scale doubles it: 1 +
    // 2 = 3.
    EXPECT_LT(glm::distance(child.WorldPosition(), Vec3(3, 0, 0)), 1e-5f);
    // The target is in world space, one down and one forward from the child, which is a pitch of
    // 45. Keeping the world pose has to preserve this when the turned parent is left.
    child.LookAt({3, -1, 1});
    child.SetParent(scene::Root(), true);
    EXPECT_LT(glm::distance(child.position, Vec3(3, 0, 0)), 1e-5f);
    EXPECT_LT(glm::distance(child.rotation, Vec3(45, 0, 0)), 1e-3f);
    EXPECT_EQ(child.scale, Vec3(2));
}

TEST_F(SceneTest, RoutinesRunAtOnceAndAwaitEachOther) {
    const RoutineHandle other = _host->Start(Pause(_log, "other", 0.2f));
    const RoutineHandle outer = _host->Start(Outer(_log, other));
    EXPECT_THAT(_log, ElementsAre("other in", "inner in"));
    timing::SetScale(2);
    // At double speed the 0.2 seconds of "other" take 0.1 real seconds, which only the fifth frame
    // reaches. The wait for the end of the frame is over within that same frame.
    Step(4);
    EXPECT_TRUE(outer.running());
    Step();
    EXPECT_THAT(_log, ElementsAre("other in", "inner in", "inner out", "other out", "done"));
    EXPECT_FALSE(outer.running());
}

TEST_F(SceneTest, RoutinesEndWithTheirObjectOrTargetButDelayedCallsOnlyWhenCancelled) {
    int switched = 0, guarded = 0, calls = 0;
    Object& target = Thing();
    Host& other = Thing().Add<Host>();
    _host->Start(Count(guarded, 0), target);
    other.Start(Count(switched, 0));
    // The amounts differ so that the sum tells which call ran: 1 means that only the one not
    // stopped did.
    other.CallLater(0.1f, [&] { calls += 1; });
    other.CallLater(0.1f, [&] { calls += 10; }).Stop();
    // Switching the object off ends its routine for good, and switching it on again does not
    // resume it, whereas the delayed call survives.
    other.object().SetActive(false);
    other.object().SetActive(true);
    DestroyNow(target);
    RunFor(1);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(guarded, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneTest, ARoutineMayDestroyItsOwnObject) {
    _host->Start(DestroyOwnObject(_host->object(), _log));
    Step(3);
    EXPECT_THAT(_log, ElementsAre("x"));
}

TEST_F(SceneTest, UsingADestroyedObjectEndsOnlyThatRoutine) {
    int count = 0;
    Object& doomed = Thing();
    _host->Start(CallUseAfterWait(&doomed, _log));
    _host->Start(Count(count, 0));
    DestroyNow(doomed);
    ExpectError("destroyed object");
    Step(2);
    EXPECT_TRUE(_log.empty());
    // One count at the start and one in each of the two frames: the other routine on the same host
    // runs on undisturbed.
    EXPECT_EQ(count, 3);
}

TEST_F(SceneTest, ANewMoveTakesOverWhenItsDelayEnds) {
    Object& object = Thing();
    tween::MoveTo(object, {10, 0, 0}, 1, Ease::Linear).Then([&] { _log.push_back("first"); });
    // During its delay the new move leaves the old one running. The last frame before 0.51 is at
    // 0.5 seconds, so x stays at 5, although the new move concerns only y. The first move never
    // finishes, and its Then is not called.
    tween::MoveAxisTo(object, tween::Axis::Y, 3, 1).Delay(0.51f).Then([&] { _log.push_back("second"); });
    RunFor(2);
    EXPECT_NEAR(object.position.x, 5, 1e-3f);
    EXPECT_EQ(object.position.y, 3);
    EXPECT_THAT(_log, ElementsAre("second"));
}

TEST_F(SceneTest, FadesRunOnRealTimeAndOtherTweensOnGameTime) {
    Object& object = Thing();
    timing::SetScale(0.1f);
    tween::FadeTo(object, 0, 1);
    tween::ScaleTo(object, Vec3(2), 1, Ease::Linear);
    // One real second is 0.1 of game time here, so the scale has gone a tenth of the way from 1 to
    // 2 while the fade is complete.
    RunFor(1);
    EXPECT_EQ(object.alpha, 0);
    EXPECT_NEAR(object.scale.x, 1.1f, 1e-3f);
}

TEST_F(SceneTest, TweensRepeatAndFollowPaths) {
    Object& object = Thing();
    float looped = 0, swung = 0;
    tween::Value(object, 0, 1, 1, [&](float value) { looped = value; }).Loop();
    tween::Value(object, 0, 1, 1, [&](float value) { swung = value; }).PingPong();
    tween::MoveThrough(object, {{1, 1, 0}, {2, 0, 0}}, 2.4f);
    RunFor(1.2f);
    // After 1.2 rounds the loop has begun again and is at 0.2, while the other is on its way back
    // at 1 - 0.2 = 0.8. The path is half done and so at its middle point.
    EXPECT_NEAR(looped, 0.2f, 1e-3f);
    EXPECT_NEAR(swung, 0.8f, 1e-3f);
    EXPECT_LT(glm::distance(object.position, Vec3(1, 1, 0)), 1e-3f);
    // The tweens belong to the object. Once it is gone their functions must not be called again,
    // so the value stays where it was.
    DestroyNow(object);
    Step();
    EXPECT_NEAR(looped, 0.2f, 1e-3f);
}
