#include "world/ui_follow_target.h"

#include <gmock/gmock.h>

#include "platform/render/camera.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/follower.h"
#include "support/canvas_test.h"

namespace {

// A widget over a point of the world, seen by a camera at the origin looking along z.
class UIFollowTargetTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        scene::Root().AddChild().Add<Camera>().field_of_view = 90;
        target = &scene::Root().AddChild();
        target->position = {0, 0, 4};
        widget = &Show(Stack(Stack().Size(40, 20).Name("tip")));
        follow = &widget->Add<UIFollowTarget>();
        follow->target = target;
        follow->onChange.Connect([this](bool visible) { changes.push_back(visible); });
    }
    Vec2 Spot() const { return *Follower::Project(target->WorldPosition(), *widget->parent()); }
    float Gap() const { return glm::distance(Vec2(widget->position), Spot()); }

    Ref<Object> target, widget;
    Ref<UIFollowTarget> follow;
    std::vector<bool> changes;
};

TEST_F(UIFollowTargetTest, TheFirstPassTellsAndEveryFlipAfterIt) {
    Step();
    EXPECT_THAT(changes, testing::ElementsAre(true));
    EXPECT_LT(Gap(), 0.01f);
    Object& tip = Named("tip");

    target->position = {0, 0, -4};  // behind the camera, though straight ahead of it in x and y
    Step();
    EXPECT_THAT(changes, testing::ElementsAre(true, false));
    EXPECT_FALSE(tip.active());
    Step(3);
    EXPECT_EQ(changes.size(), 2u);

    target->position = {0, 0, 4};
    Step();
    EXPECT_THAT(changes, testing::ElementsAre(true, false, true));
    EXPECT_TRUE(tip.active());
}

// One that follows past the screen's edges stands over its target off the screen too, and shows there; only behind
// the camera is it hidden.
TEST_F(UIFollowTargetTest, PastTheEdgesItFollowsOnUntilBehindTheCamera) {
    follow->followPastEdges = true;
    Step();
    Object& tip = Named("tip");
    target->position = {8, 0, 4};  // well off to the right
    Step();
    EXPECT_TRUE(tip.active());
    EXPECT_THAT(changes, testing::ElementsAre(true));
    EXPECT_GT(widget->WorldPosition().x, Canvas::Bounds().max.x);
    EXPECT_NEAR(widget->WorldPosition().y, Canvas::Bounds().centre().y, 0.01f);

    target->position = {8, 0, -4};
    Step();
    EXPECT_FALSE(tip.active());
    EXPECT_THAT(changes, testing::ElementsAre(true, false));
}

TEST_F(UIFollowTargetTest, AMiddlingJumpGlidesAtAThousandASecondAndOthersSnap) {
    Step();
    // 20 units a frame at 50 frames a second; jumps beyond 200 units a frame snap.
    const float step = 1000 * kFrame;
    target->position.x += 0.4f;
    const float jump = Gap();
    ASSERT_GT(jump, 3 * step);
    ASSERT_LT(jump, 10 * step);
    Step();
    EXPECT_NEAR(Gap(), jump - step, 0.5f);
    Step();
    EXPECT_NEAR(Gap(), jump - 2 * step, 0.5f);
    RunFor(0.2f);
    EXPECT_LT(Gap(), 0.01f);

    target->position.x -= 3;
    ASSERT_GT(Gap(), 10 * step);
    Step();
    EXPECT_LT(Gap(), 0.01f);
}

// The glide's pace is of game time, and never carries the widget past its spot; which jumps glide is measured in
// real time.
TEST_F(UIFollowTargetTest, TheGlideKeepsToGameTimeAndStopsOnItsSpot) {
    Step();
    const float window = 1000 * kFrame;  // jumps of less than this snap, whatever the game's speed
    target->position.x += 0.4f;
    const float jump = Gap();
    ASSERT_GT(jump, window);
    ASSERT_LT(jump, 10 * window);
    timing::SetScale(0.5f);
    Step();
    EXPECT_NEAR(Gap(), jump - 1000 * kFrame * 0.5f, 0.5f);

    RunFor(0.5f);
    target->position.x += 0.2f;
    const float short_jump = Gap();
    ASSERT_GT(short_jump, window);
    ASSERT_LT(short_jump, 2.5f * window);
    timing::SetScale(2.5f);
    Step();
    timing::SetScale(1);
    EXPECT_LT(Gap(), 0.01f);
}

// The first look tells, on screen or off; a widget that keeps its children shown still tells.
TEST_F(UIFollowTargetTest, TheFirstLookTellsEvenOffScreenAndTheChildrenMayStayShown) {
    for (const bool hides : {true, false}) {
        SCOPED_TRACE(hides);
        std::vector<bool> told;
        Object& tip = Show(Stack(Stack().Size(10, 10).Name("child")).Name("other"));
        UIFollowTarget& other = tip.Add<UIFollowTarget>();
        other.target = target;
        other.disableIfInvisible = hides;
        other.onChange.Connect([&told](bool visible) { told.push_back(visible); });
        target->position = {0, 0, -4};
        Step();
        EXPECT_THAT(told, testing::ElementsAre(false));
        EXPECT_EQ(tip.children().front()->active(), !hides);
        EXPECT_FALSE(other.isVisible());
        DestroyNow(tip);
        target->position = {0, 0, 4};
    }
}

// The widget lies flat on the interface while it glides, as it does when it snaps.
TEST_F(UIFollowTargetTest, AGlidingWidgetLiesFlat) {
    Step();
    widget->position.z = 5;
    target->position.x += 0.4f;
    ASSERT_GT(Gap(), 1000 * kFrame);
    ASSERT_LT(Gap(), 10000 * kFrame);
    Step();
    EXPECT_EQ(widget->position.z, 0);
}

TEST_F(UIFollowTargetTest, TheWidgetGoesWithItsTarget) {
    Step();
    DestroyNow(*target);
    Step();
    EXPECT_FALSE(widget);

    // One that starts with nothing to follow stays, switched off, unless it is to go.
    Object& idle = Show(Stack().Size(10, 10));
    UIFollowTarget& waiting = idle.Add<UIFollowTarget>();
    waiting.destroyWithTarget = false;
    Object& gone = Show(Stack().Size(10, 10));
    const Ref<Object> gone_ref = &gone;
    gone.Add<UIFollowTarget>();
    Step(2);
    EXPECT_FALSE(waiting.enabled());
    EXPECT_FALSE(gone_ref);
}

}  // namespace
