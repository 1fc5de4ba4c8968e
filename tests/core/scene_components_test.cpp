/*
 * Runs small scene components frame by frame and checks where they leave their objects: pins that
 * overwrite position, rotation or scale, bars and fades that move towards a value, and effects
 * that end or stop. Each test builds its objects under the root, sets the components' fields and
 * then steps the engine, which does the work. Changing the time scale shows which of them follow
 * game time and which real time.
 */
#include "core/components/animation_receivers.h"
#include "core/components/effect_endings.h"
#include "core/components/pins.h"
#include "core/components/sky_cloud_move.h"
#include "core/widgets/panel_effects.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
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

    // Exact, although the hero is still moving: the camera must take its place after the tween has
    // moved the hero in the same frame.
    EXPECT_EQ(camera.object().position, hero.position + camera._offset);
    const Vec3 ground(hero.position.x, 0.5f, hero.position.z);
    // Any turn taken over from the parent would swing this point away, so it checks the rotation
    // as well as the place.
    EXPECT_LT(glm::distance(shadow.ToWorld({1, 2, 3}), ground + Vec3(1, 2, 3)), 1e-4f);

    // Called on the root, it also ends the tween of the hero below it.
    scene::Root().Add<RemoveAllTween>().RemoveTween();
    EXPECT_FALSE(tween::IsRunning(hero));
}

TEST_F(SceneComponents, PinsTakeTheirPlaceEveryLateFrame) {
    Object& target = New();
    target.position = {10, 0, 5};
    auto& follow = New().Add<FixedFollow>();
    follow._offset = {0, 8, -6};
    follow._offset_add = {1, 0, 0};
    auto& idle = New().Add<FixedFollow>();
    idle.object().position = {2, 3, 4};
    auto& level = New().Add<KeepPosition>();
    level._position_y = 2;
    level.object().position = {3, 7, 4};
    level.object().rotation = {30, 45, 0};
    auto& posed = New().Add<AnimSP>();
    posed._fixed_pos = {0, 1, 0};
    posed._fixed_rot = {0, 90, 0};
    Object& hidden = New().Add<LaterUpdateSetScale>().object();
    Object& eye = New();
    eye.Add<Camera>();
    eye.position = {0, 10, 0};
    auto& on_camera = New().Add<FixedFollow>();
    on_camera._target_cam = true;
    on_camera._target = &target;
    Step();
    // Set only after a first step, so that step also shows that a follower without a target does
    // no harm. The lines below then disturb the others, which must be put back in the next frame.
    follow._target = &target;
    posed.object().position = {5, 5, 5};
    hidden.scale = Vec3(2);
    Step();

    // Target, offset and extra offset add up: (10, 0, 5) + (0, 8, -6) + (1, 0, 0).
    EXPECT_EQ(follow.object().WorldPosition(), Vec3(11, 8, -1));
    EXPECT_EQ(idle.object().position, Vec3(2, 3, 4));
    // Only the height is replaced; x and z stay.
    EXPECT_EQ(level.object().WorldPosition(), Vec3(3, 2, 4));
    EXPECT_LT(glm::length(level.object().rotation), 1e-4f);
    EXPECT_EQ(posed.object().position, Vec3(0, 1, 0));
    EXPECT_EQ(posed.object().rotation, Vec3(0, 90, 0));
    EXPECT_EQ(hidden.scale, Vec3(0));
    // With _target_cam set, the camera's place wins over _target.
    EXPECT_EQ(on_camera.object().WorldPosition(), Vec3(0, 10, 0));

    // These receivers need only accept the calls, so nothing is checked afterwards.
    RecvAnimEvent().preAction("x");
    ActionEventRecv receiver;
    receiver.ActionStart("x");
    receiver.preAction("x");
    receiver.ActionDone("x");
}

TEST_F(SceneComponents, ADamageTrailSinksSlowlyAndRisesAtOnce) {
    auto &life = New().Add<Sprite>(), &trail = New().Add<Sprite>();
    trail.object().Add<TextureFollowFill>()._follow = &life;
    Step();
    life.SetFill(0.4f);
    RunFor(0.6f);
    // The trail sinks by half a bar a second: 1 - 0.6 * 0.5 = 0.7. Another second would take it to
    // 0.2, but it stops at the bar's 0.4.
    EXPECT_NEAR(trail.fill(), 0.7f, 0.02f);
    RunFor(1);
    EXPECT_EQ(trail.fill(), 0.4f);
    life.SetFill(0.6f);
    RunFor(0.05f);
    EXPECT_EQ(trail.fill(), 0.6f);
}

TEST_F(SceneComponents, ADamageTrailStartsAtItsBarAndSinksOnGameTime) {
    auto &life = New().Add<Sprite>(), &trail = New().Add<Sprite>();
    life.SetFill(0.3f);
    trail.object().Add<TextureFollowFill>()._follow = &life;
    Step();
    EXPECT_EQ(trail.fill(), 0.3f);
    life.SetFill(1);
    Step();
    timing::SetScale(2);
    life.SetFill(0);
    RunFor(0.5f);
    // Half a real second at double speed is one game second, which takes off 0.5.
    EXPECT_NEAR(trail.fill(), 0.5f, 0.021f);
}

TEST_F(SceneComponents, AFadeNeverOvershootsAndACloudComesRound) {
    auto& fade = New().Add<PanelAlphaTo>();
    fade._target_alpha = 0.25f;
    // Fast enough to pass the target within a frame, so the exact value at the end shows that the
    // step is cut short there.
    fade._fade_speed = 40;
    Object& cloud = New().Add<SkyCloudMove>().object();
    cloud.position.x = -199.5f;
    RunFor(0.5f);
    EXPECT_EQ(fade.object().alpha, 0.25f);
    // The cloud leaves at -200 and comes back at 200. Its speed is drawn between 1.5 and 6, so
    // after half a second it is between about 197.5 and 199.75.
    EXPECT_NEAR(cloud.position.x, 198.5f, 1.5f);
}

TEST_F(SceneComponents, AFadeMovesOnGameTimeAndCloudsOnRealTime) {
    auto& fade = New().Add<PanelAlphaTo>();
    fade.object().alpha = 0.5f;
    auto& close = New().Add<PanelAlphaTo>();
    close.object().alpha = 0.995f;
    auto& cloud = New().Add<SkyCloudMove>();
    Step();
    EXPECT_GE(cloud._move_speed.x, -6);
    EXPECT_LE(cloud._move_speed.x, -1.5f);
    EXPECT_EQ(cloud._move_speed.y, 0);
    RunFor(0.24f);
    EXPECT_NEAR(fade.object().alpha, 0.75f, 0.011f);
    // So near the end a fade counts as done and is left alone.
    EXPECT_EQ(close.object().alpha, 0.995f);

    fade.object().alpha = 0.5f;
    cloud._move_speed = {-3, 0, 0};
    cloud.object().position.x = -199.5f;
    timing::SetScale(0);
    RunFor(0.5f);
    EXPECT_EQ(fade.object().alpha, 0.5f);
    // At speed 3 the cloud covers 1.5: 0.5 to the edge and 1 more from 200, even with game time
    // stopped.
    EXPECT_NEAR(cloud.object().position.x, 199, 0.07f);
}

TEST_F(SceneComponents, AnEffectEndsOnGameTimeAndStopsOnlyTheSparksBelowIt) {
    timing::SetScale(2);
    const Ref<Object> flash = &New();
    flash->Add<DelayDestroy>();
    // 0.92 s of game time at double speed; the next run makes it 1.08, past the one second that
    // the effect lasts.
    RunFor(0.46f);
    EXPECT_TRUE(flash);
    RunFor(0.08f);
    EXPECT_FALSE(flash);

    Object& loot = New();
    auto& own = loot.Add<Particles>("ambient/glitter");
    auto& drop = loot.Add<DropControl>();
    auto& near = loot.AddChild().Add<Particles>("ambient/glitter");
    auto& far = loot.AddChild().AddChild().Add<Particles>("ambient/glitter");
    for (Particles* particles : {&own, &near, &far}) particles->Play();
    // Gathers the particles at any depth below, but not those on the object itself, which
    // therefore play on after Stop.
    drop.SetupAllParticles();
    EXPECT_EQ(drop._particles.size(), 2u);
    drop.Stop();
    EXPECT_TRUE(own.playing());
    EXPECT_FALSE(near.playing() || far.playing());

    Object& grandchild = loot.AddChild().AddChild();
    tween::ScaleTo(grandchild, Vec3(3), 1);
    tween::MoveTo(loot, Vec3(3), 1);
    Step();
    const Vec3 held = grandchild.scale;
    loot.Add<RemoveAllTween>().RemoveTween();
    EXPECT_FALSE(tween::IsRunning(loot) || tween::IsRunning(grandchild));
    Step();
    // The tween is cut off where it stood and does not jump to its end.
    EXPECT_EQ(grandchild.scale, held);
}

TEST_F(SceneComponents, EachKindOfFitScalesOnlyItsWay) {
    // The scale is 1600 / width at this height: 0.889 for 1800 and 1.333 for 1200. The small kind
    // never goes above 1 and the large kind never below it.
    for (const auto& [width, small, large] : {std::tuple{1800, 0.889f, 1.f}, {1200, 1.f, 1.333f}, {1600, 1.f, 1.f}}) {
        input::SetScreenSize({width, 900});
        Object& shrinks = New().Add<AutoFitScreen>(eAutoFitType::ScaleSmall).object();
        Object& grows = New().Add<AutoFitScreen>(eAutoFitType::ScaleLarge).object();
        Step();
        EXPECT_NEAR(shrinks.scale.x, small, 1e-3f);
        EXPECT_NEAR(grows.scale.y, large, 1e-3f);
    }
}

}  // namespace
