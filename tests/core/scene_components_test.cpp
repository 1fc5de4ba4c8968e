#include "core/components/effect_endings.h"
#include "core/components/pins.h"
#include "core/components/sky_cloud_move.h"
#include "core/widgets/panel_effects.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/sprite.h"
#include "support/engine_test.h"

namespace {

struct SceneComponents : EngineTest {
    static Object& New() { return scene::Root().AddChild(); }
};

TEST_F(SceneComponents, PinsHoldAgainstAMovingTurnedParent) {
    Object& hero = New();
    hero.rotation = {20, 130, -40};
    tween::MoveTo(hero, {10, 5, 0}, 1);
    Object& shadow = hero.AddChild();
    shadow.Add<KeepPosition>()._position_y = 0.5f;
    auto& camera = New().Add<FixedFollow>();
    camera._target = &hero;
    camera._offset = {0, 8, -6};
    RunFor(0.5f);

    EXPECT_EQ(camera.object().position, hero.position + camera._offset);
    const Vec3 ground(hero.position.x, 0.5f, hero.position.z);
    EXPECT_LT(glm::distance(shadow.ToWorld({1, 2, 3}), ground + Vec3(1, 2, 3)), 1e-4f);

    scene::Root().Add<RemoveAllTween>().RemoveTween();
    EXPECT_FALSE(tween::IsRunning(hero));
}

TEST_F(SceneComponents, ADamageTrailSinksSlowlyAndRisesAtOnce) {
    auto &life = New().Add<Sprite>(), &trail = New().Add<Sprite>();
    trail.object().Add<TextureFollowFill>()._follow = &life;
    Step();
    life.SetFill(0.4f);
    RunFor(0.6f);
    EXPECT_NEAR(trail.fill(), 0.7f, 0.02f);
    RunFor(1);
    EXPECT_EQ(trail.fill(), 0.4f);
    life.SetFill(0.6f);
    RunFor(0.05f);
    EXPECT_EQ(trail.fill(), 0.6f);
}

TEST_F(SceneComponents, AFadeNeverOvershootsAndACloudComesRound) {
    auto& fade = New().Add<PanelAlphaTo>();
    fade._target_alpha = 0.25f;
    fade._fade_speed = 40;
    Object& cloud = New().Add<SkyCloudMove>().object();
    cloud.position.x = -199.5f;
    RunFor(0.5f);
    EXPECT_EQ(fade.object().alpha, 0.25f);
    EXPECT_NEAR(cloud.position.x, 198.5f, 1.5f);
}

TEST_F(SceneComponents, EachKindOfFitScalesOnlyItsWay) {
    for (const auto& [width, small, large] : {std::tuple{1800, 0.889f, 1.f}, {1200, 1.f, 1.333f}}) {
        input::SetScreenSize({width, 900});
        Object& shrinks = New().Add<AutoFitScreen>(eAutoFitType::ScaleSmall).object();
        Object& grows = New().Add<AutoFitScreen>(eAutoFitType::ScaleLarge).object();
        Step();
        EXPECT_NEAR(shrinks.scale.x, small, 1e-3f);
        EXPECT_NEAR(grows.scale.y, large, 1e-3f);
    }
}

}  // namespace
