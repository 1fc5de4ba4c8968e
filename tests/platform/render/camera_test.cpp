/*
 * Checks a camera's projections against points worked out by hand, and which camera counts as the
 * main one as cameras are added, switched off and destroyed.
 */
#include "platform/render/camera.h"

#include "platform/input/input.h"
#include "support/engine_test.h"

namespace {

using CameraTest = EngineTest;

TEST_F(CameraTest, TurnsPointsIntoPixelsAndBack) {
    Object& eye = scene::Root().AddChild();
    // The eye looks down at 45 degrees and so straight at (1, 0, 0), sqrt(9 + 9) away; that
    // distance comes back as z. The scale of 2 must not change it.
    eye.position = {1, 3, -3};
    eye.rotation.x = 45;
    eye.scale = Vec3(2);
    Camera& camera = eye.Add<Camera>();
    camera.field_of_view = 90;

    EXPECT_LT(glm::distance(camera.WorldToViewport({1, 0, 0}), Vec3(0.5f, 0.5f, std::sqrt(18.f))), 1e-4f);
    // This point is directly below the eye, 45 degrees from the line of sight. Half of the 90
    // degree view reaches just that far, so it lies on the lower edge.
    EXPECT_NEAR(camera.WorldToViewport({1, 0, -3}).y, 0, 1e-4f);
    EXPECT_GT(camera.WorldToViewport({2, 0, 0}).x, 0.5f);
    EXPECT_LT(camera.WorldToViewport({1, 4, -4}).z, 0);

    const Vec3 point(2.5f, 0, 1);
    EXPECT_LT(glm::distance(camera.ScreenToGround(camera.WorldToScreen(point)).value(), point), 1e-3f);
    // The upper edge of the view is level, so a pixel above it looks upwards and never meets the
    // ground.
    EXPECT_FALSE(camera.ScreenToGround(input::ScreenSize() * Vec2(0.5f, 1.1f)));
}

TEST_F(CameraTest, TheMainOneIsTheLastSwitchedOn) {
    EXPECT_FALSE(Camera::Main());
    Camera& map = scene::Root().AddChild().Add<Camera>();
    Camera& battle = scene::Root().AddChild().Add<Camera>();
    EXPECT_EQ(Camera::Main(), &battle);
    battle.object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &map);
    battle.object().SetActive(true);
    EXPECT_EQ(Camera::Main(), &battle);
    DestroyNow(battle.object());
    EXPECT_EQ(Camera::Main(), &map);
}

}  // namespace
