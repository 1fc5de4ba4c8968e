#include "combat/effects/effect_single_target.h"
#include "combat/battle_test.h"
#include "platform/render/effects/marks.h"

using EffectSingleTargetTest = BattleTest;

TEST_F(EffectSingleTargetTest, AFlightCoversItsSpeedTimesTheGameSpeedEachFrame) {
    Begin({0}, 1);
    Object& target = scene::Root().AddChild();
    target.SetWorldPosition({10, 0, 0});
    Object& start = scene::Root().AddChild();
    for (const auto& [scale, expected] : {std::pair{1.5f, std::vector<float>{2.7f, 5.4f, 8.1f, 10, 10}},
                                          {2.5f, std::vector<float>{4.5f, 9, 10, 10, 10}}}) {
        timing::SetScale(scale);
        Object& effect = scene::Root().AddChild();
        effect.Add<EffectSingleTarget>(EffectSettings{._fly_or_static = true}).Setup(&start, &target, 0);
        std::vector<float> path;
        for (int frame = 0; frame < 5; ++frame) {
            Step();
            path.push_back(effect.WorldPosition().x);
        }
        EXPECT_THAT(path, testing::Pointwise(testing::FloatNear(1e-4f), expected)) << scale;
    }
}

TEST_F(EffectSingleTargetTest, StandingEffectsArePlacedByKindAndLastTheirLengthAndASecond) {
    Begin({0}, 1);
    Object& target = scene::Root().AddChild();
    target.SetWorldPosition({2, 0, 3});
    using enum eEffectPosType;
    for (const auto& [type, x] :
         {std::pair{FromUpToTarget, 2.f}, {FromLeftUpToTarget, 1.f}, {FromRightUpToTarget, 3.f}}) {
        Object& effect = scene::Root().AddChild();
        effect.Add<EffectSingleTarget>(EffectSettings{._pos_type = type, ._duration = -1}).Setup(nullptr, &target, 0);
        Step();
        EXPECT_EQ(effect.WorldPosition(), (Vec3{x, 1, 3})) << EnumName(type);
    }
    for (const float length : {0.8f, -0.5f}) {
        const Ref<Object> effect = &scene::Root().AddChild();
        effect->Add<EffectSingleTarget>(EffectSettings{._duration = length}).Setup(nullptr, &target, 0);
        Step();
        RunFor((length + 0.95f) / timing::Scale());
        EXPECT_TRUE(effect) << length;
        RunFor(0.1f / timing::Scale());
        EXPECT_FALSE(effect) << length;
    }
}

TEST_F(EffectSingleTargetTest, ABeamEndsFarPastItsTargetAndAReverseFlightLandsAtOnce) {
    Begin({0}, 1);
    Object& target = scene::Root().AddChild();
    target.SetWorldPosition({35, 54, 0});
    Object& beam = scene::Root().AddChild();
    auto& effect = beam.Add<EffectSingleTarget>(EffectSettings{._fly_or_static = true});
    effect._line = &beam.AddChild().Add<Line>(1.f, kWhite);
    effect._line_additional = {&beam.AddChild().Add<Line>(1.f, kWhite)};
    for (const Ref<Line>& line : {effect._line, effect._line_additional[0]}) line->points = {Vec3(0), Vec3(0)};
    effect.Setup(nullptr, &target, 0);
    Step();
    // From (32, 50, 0) along (0.6, 0.8, 0) for 1500.
    for (const Ref<Line>& line : {effect._line, effect._line_additional[0]}) {
        const Vec3 end = line->points[1];
        EXPECT_LT(glm::distance(end, Vec3(932, 1250, 0)), 0.01f);
    }

    Object& still = scene::Root().AddChild();
    still.SetWorldPosition({5, 0, 0});
    Object& start = scene::Root().AddChild();
    Object& shot = scene::Root().AddChild();
    const Ref<Object> handle = &shot;
    shot.Add<EffectSingleTarget>(EffectSettings{._fly_or_static = true, ._reverse_fly = true}).Setup(&start, &still, 0);
    Step();
    EXPECT_EQ(shot.WorldPosition(), (Vec3{5, 0, 0}));
    RunFor(0.65f / timing::Scale());
    EXPECT_FALSE(handle) << "it arrived in its first flight step and went after 0.6 s";
}
