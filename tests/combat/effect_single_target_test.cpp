/*
 * Takes EffectSingleTarget through its life in a running scene: an object gets the component with
 * its settings, Setup hands it a start, a target and a delay, and frames are then stepped by hand.
 * The checks read where the object is, which of its children are shown and when it goes. Lifetimes
 * are bracketed by two waits, one ending just before the due time and one just after. The game
 * speed is shared state, so waits that must meet a due time are either divided by timing::Scale()
 * or follow a SetScale(1).
 */
#include "combat/effects/effect_single_target.h"
#include "combat/battle_test.h"
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "platform/render/effects/marks.h"
#include "platform/render/effects/particles.h"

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
        // Five frames run past the landing, so the repeated 10 shows that a landed effect rests on
        // its target. At scale 2.5 it lands in the third frame and must still exist to be read in
        // the fifth.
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
    // The target is at (2, 0, 3). Each of these kinds puts the effect 1 above it, and the left and
    // right ones also shift it by 1 along x, to 1 and 3. The length of -1 keeps the effect from
    // timing out.
    for (const auto& [type, x] :
         {std::pair{FromUpToTarget, 2.f}, {FromLeftUpToTarget, 1.f}, {FromRightUpToTarget, 3.f}}) {
        Object& effect = scene::Root().AddChild();
        effect.Add<EffectSingleTarget>(EffectSettings{._pos_type = type, ._duration = -1}).Setup(nullptr, &target, 0);
        Step();
        EXPECT_EQ(effect.WorldPosition(), (Vec3{x, 1, 3})) << EnumName(type);
    }
    // A standing effect lasts its length plus one second of game time. For 0.8 it is still there
    // after 1.75 s and gone after 1.85 s; for -0.5 the bounds are 0.45 s and 0.55 s, so a negative
    // length above -1 shortens the extra second.
    for (const float length : {0.8f, 0.f, -0.5f}) {
        // The handle turns false once the object is destroyed, which a plain reference could not
        // tell.
        const Ref<Object> effect = &scene::Root().AddChild();
        effect->Add<EffectSingleTarget>(EffectSettings{._duration = length}).Setup(nullptr, &target, 0);
        Step();
        // The division turns game seconds into the time RunFor takes, so the bounds hold at
        // whatever speed is set.
        RunFor((length + 0.95f) / timing::Scale());
        EXPECT_TRUE(effect) << length;
        RunFor(0.1f / timing::Scale());
        EXPECT_FALSE(effect) << length;
    }
}

TEST_F(EffectSingleTargetTest, ABeamEndsFarPastItsTargetAndAReverseFlightLandsAtOnce) {
    Begin({0}, 1);
    Object& target = scene::Root().AddChild();
    // The target lies 3 and 4 away from the beam's origin at (32, 50, 0), a distance of 5, which
    // makes the direction exactly (0.6, 0.8, 0). The expected end is then 32 + 900 and 50 + 1200.
    target.SetWorldPosition({35, 54, 0});
    Object& beam = scene::Root().AddChild();
    auto& effect = beam.Add<EffectSingleTarget>(EffectSettings{._fly_or_static = true});
    effect._line = &beam.AddChild().Add<Line>(1.f, kWhite);
    effect._line_additional = {&beam.AddChild().Add<Line>(1.f, kWhite)};
    // Each line needs its two points beforehand, since the check below reads points[1] as the far
    // end.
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
    // At scale 1 an ordinary flight of the default speed would need three steps for these 5 units.
    // The reverse one is on the target after a single step.
    shot.Add<EffectSingleTarget>(EffectSettings{._fly_or_static = true, ._reverse_fly = true}).Setup(&start, &still, 0);
    Step();
    EXPECT_EQ(shot.WorldPosition(), (Vec3{5, 0, 0}));
    RunFor(0.65f / timing::Scale());
    EXPECT_FALSE(handle) << "it arrived in its first flight step and went after 0.6 s";
}

TEST_F(EffectSingleTargetTest, AnEffectWaitsItsDelayToStandAndItsFixedDelayToShow) {
    Begin({0}, 1);
    // Kept by reference, so that the later counts include sounds played after this point.
    std::vector<std::string>& sounds = Sounds();
    Object& target = scene::Root().AddChild();
    target.SetWorldPosition({2, 0, 3});
    Object& start = scene::Root().AddChild();
    start.SetWorldPosition({-4, 0, 0});
    // At scale 1 the waits below are game seconds as they stand.
    timing::SetScale(1);

    Object& at_once = scene::Root().AddChild();
    auto& quick = at_once.Add<EffectSingleTarget>(EffectSettings{._duration = -1, ._sound_name = "whoosh"});
    quick._show = &at_once.AddChild();
    // The part starts hidden, so finding it active later can only be the effect's doing.
    quick._show->SetActive(false);
    quick.Setup(&start, &target, 0);
    Step();
    EXPECT_TRUE(quick._show->active());
    // The sound is recorded under "skill/" plus the name from the settings, and a count of exactly
    // 1 also rules out a second playing.
    EXPECT_EQ(std::ranges::count(sounds, "skill/whoosh"), 1);

    Object& later = scene::Root().AddChild();
    // The two delays add up. The sound is due at 0.5 s, between the checks at 0.45 s and 0.55 s;
    // the part is due at 0.5 + 0.2 = 0.7 s, between the checks at 0.55 s and 0.75 s.
    auto& slow = later.Add<EffectSingleTarget>(EffectSettings{
        ._pos_type = eEffectPosType::FromUpToTarget, ._duration = -1, ._fixed_delay = 0.2f, ._sound_name = "late"});
    slow._show = &later.AddChild();
    slow._show->SetActive(false);
    slow.Setup(&start, &target, 0.5f);
    RunFor(0.45f);
    EXPECT_EQ(std::ranges::count(sounds, "skill/late"), 0);
    RunFor(0.1f);
    EXPECT_EQ(std::ranges::count(sounds, "skill/late"), 1) << "placed and heard at the delay";
    EXPECT_FALSE(slow._show->active());
    RunFor(0.2f);
    EXPECT_TRUE(slow._show->active()) << "shown once the fixed delay has passed too";
}

TEST_F(EffectSingleTargetTest, AShotBehindTheTargetAimsTwoPastItAndALandingLeavesItsMarks) {
    Begin({0}, 1);
    timing::SetScale(1);
    Object& target = scene::Root().AddChild();
    Object& start = scene::Root().AddChild();
    // The start is between the target at 0 and the aim at 2, so the flight covers 1.5, well inside
    // one step of speed 10, and must stop at the aim without running past it.
    start.SetWorldPosition({0.5f, 0, 0});
    Object& shot = scene::Root().AddChild();
    const Ref<Object> handle = &shot;
    auto& effect = shot.Add<EffectSingleTarget>(
        EffectSettings{._pos_type = eEffectPosType::GoToTargetBack, ._fly_or_static = true, ._speed = 10});
    Object& end = shot.AddChild();
    // The landing mark is found by this name, so the child must be called exactly "End".
    end.name = "End";
    end.SetActive(false);
    const Ref<Object> hide = &shot.AddChild();
    effect._hit_hide = hide.get();
    effect.Setup(&start, &target, 0);
    Step();
    Step();
    EXPECT_EQ(shot.WorldPosition(), (Vec3{2, 0, 0})) << "two past the target, along its right";
    EXPECT_TRUE(end.active());
    // The shot itself rests at (2, 0, 0), and a child that merely went along would be there too.
    // The mark has to be moved back onto the target.
    EXPECT_EQ(end.WorldPosition(), target.WorldPosition());
    Step();
    // The part given as _hit_hide is destroyed, not just switched off, while the shot that owned
    // it lives on.
    EXPECT_FALSE(hide);
    // The destroy delay is 0.6 s when none is set: the shot outlasts this half second and is gone
    // after the next 0.15 s.
    RunFor(0.5f);
    EXPECT_TRUE(handle);
    RunFor(0.15f);
    EXPECT_FALSE(handle) << "gone its destroy delay after landing";
}

TEST_F(EffectSingleTargetTest, SimpleEffectsHalveTheParticlesOfEveryPartShownOrNot) {
    Begin({0}, 1);
    // The setting is on before the effect is set up and takes its first step, which is when the
    // rates are expected to be halved.
    DataControl::SetJianHuaTeXiao(true);
    Object& effect = scene::Root().AddChild();
    Particles& shown = effect.AddChild().Add<Particles>("ambient/dust");
    Object& hidden_part = effect.AddChild();
    Particles& hidden = hidden_part.Add<Particles>("ambient/dust");
    // A switched-off part must be reached as well, so a search through active children alone would
    // fail here.
    hidden_part.SetActive(false);
    effect.Add<EffectSingleTarget>(EffectSettings{._duration = -1}).Setup(nullptr, &effect, 0);
    Step();
    EXPECT_EQ(shown.rate_scale, 0.5f);
    EXPECT_EQ(hidden.rate_scale, 0.5f);
    // The setting is static and would carry over into later tests. The checks above are EXPECTs,
    // so even a failed one still gets to this line.
    DataControl::SetJianHuaTeXiao(false);
}

TEST_F(EffectSingleTargetTest, StandingEffectsSitByTheirKindAndFollowersStayWhereTheyWerePut) {
    Begin({0}, 1);
    timing::SetScale(1);
    using enum eEffectPosType;
    BattleControl& field = battle();
    // The three points are dereferenced next, so the test has to stop here if one is absent. They
    // get places of their own, so that a position tells which point an effect was put on.
    ASSERT_TRUE(field._enemy_center && field._hero_center && field._enemy_center_top);
    field._enemy_center->SetWorldPosition({10, 0, 0});
    field._hero_center->SetWorldPosition({-10, 0, 0});
    field._enemy_center_top->SetWorldPosition({10, 3, 0});
    Object& target = scene::Root().AddChild();
    target.SetWorldPosition({5, 0, 0});
    Object& start = scene::Root().AddChild();
    start.SetWorldPosition({1, 0, 0});
    // The effect is placed before its Setup, because some kinds keep the place they were made at.
    const auto make = [](eEffectPosType type, Vec3 at, bool follow = false) -> EffectSingleTarget& {
        Object& effect = scene::Root().AddChild();
        effect.SetWorldPosition(at);
        return effect.Add<EffectSingleTarget>(EffectSettings{._pos_type = type, ._duration = -1, ._is_follow = follow});
    };

    // Without a start point it stays where it was made.
    EffectSingleTarget& unplaced = make(StayInitPoint, {4, 4, 0});
    unplaced.Setup(nullptr, &target, 0);
    // A strike on the target goes where the target is when it shows, turned back to none.
    EffectSingleTarget& strike = make(GoToTarget, {0, 0, 0});
    strike.object().rotation = {0, 0, 90};
    strike.Setup(&start, &target, 0.4f);
    // One that follows its target is not put on it.
    EffectSingleTarget& follower = make(GoToTarget, {0, 0, 0}, true);
    follower.Setup(&start, &target, 0);
    EXPECT_EQ(follower.object().parent(), &target);
    // Taking the target as parent keeps the world position: 0 in the world is -5 under a parent at
    // 5.
    EXPECT_EQ(follower.object().position, (Vec3{-5, 0, 0}));
    EffectSingleTarget& foes = make(StayEnemyMiddle, {0, 0, 0});
    foes.Setup(&start, &target, 0);
    EffectSingleTarget& friends = make(StayHeroMiddle, {0, 0, 0});
    friends.Setup(&start, &target, 0);
    EffectSingleTarget& middle = make(GoToEnemyMiddle, {0, 0, 0});
    middle.Setup(&start, &target, 0);
    Step();
    // The target moves while the strike is still waiting out its 0.4 s, so ending at 6 and not at
    // 5 proves that the place is read when the effect shows, not in Setup.
    target.SetWorldPosition({6, 0, 0});
    RunFor(0.5f);

    EXPECT_EQ(unplaced.object().WorldPosition(), (Vec3{4, 4, 0}));
    EXPECT_EQ(strike.object().WorldPosition(), (Vec3{6, 0, 0}));
    EXPECT_EQ(strike.object().rotation, Vec3(0));
    // The follower keeps its offset of -5, so it has moved along to 1 with the target now at 6.
    EXPECT_NE(follower.object().WorldPosition(), target.WorldPosition());
    EXPECT_EQ(foes.object().WorldPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(friends.object().WorldPosition(), (Vec3{-10, 0, 0}));
    EXPECT_EQ(middle.object().WorldPosition(), (Vec3{1, 0, 0})) << "standing, it stays at its start";
}

TEST_F(EffectSingleTargetTest, AShotArrivesWithinItsStepOrAtOnceWithoutATargetAndLeavesItsMarks) {
    Begin({0}, 1);
    timing::SetScale(1);
    Object& parent = scene::Root().AddChild();
    Object& target = scene::Root().AddChild();
    target.SetWorldPosition({2, 0, 0});
    const auto shot = [&](Object* aim, float speed) -> Object& {
        Object& made = parent.AddChild();
        Object& end = made.AddChild();
        end.name = "End";
        end.SetActive(false);
        made.Add<EffectSingleTarget>(EffectSettings{._fly_or_static = true, ._speed = speed}).Setup(nullptr, aim, 0);
        return made;
    };
    // Exactly its step away: it lands on the target.
    Object& exact = shot(&target, 2);
    // No target: it lands where it is.
    Object& blind = shot(nullptr, 2);
    // Moved after Setup and before the first step: the landing must use the place the shot has by
    // then.
    blind.SetWorldPosition({1, 0, 0});
    // A landing fades the trail, and leaves a mark of its own for a second.
    Object& marked = shot(&target, 100);
    // The trail is added after Setup, so the effect cannot have taken hold of it there.
    Line& draw = marked.AddChild().Add<Line>(1.f, kWhite);
    draw.object().name = "Draw";
    int overs = 0;
    // The callback receives the mark made at the landing. Naming it lets the test find it below
    // the shot's parent, where it can outlive the shot.
    marked.Get<EffectSingleTarget>()->_over_obj = [&overs](Object& over) {
        over.name = "over";
        ++overs;
    };
    const Ref<Object> marked_handle = &marked;
    Step();
    EXPECT_EQ(exact.WorldPosition(), (Vec3{2, 0, 0}));
    EXPECT_TRUE(exact.Find("End")->active());
    EXPECT_EQ(blind.WorldPosition(), (Vec3{1, 0, 0}));
    EXPECT_TRUE(blind.Find("End")->active());
    ASSERT_EQ(overs, 1);
    const Ref<Object> over = parent.Find("over");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->WorldPosition(), (Vec3{2, 0, 0}));
    // The times from the landing step are 0.52 s with the trail clear, 0.62 s with the shot gone
    // after its 0.6 s, and 1.02 s with the mark gone after its second. The trail belongs to the
    // shot, so its colour must be read before the second wait.
    RunFor(0.52f);
    EXPECT_EQ(draw.color(), kClear);
    RunFor(0.1f);
    EXPECT_FALSE(marked_handle);
    RunFor(0.4f);
    EXPECT_FALSE(over);
}

// At -1 or less a standing effect stays until its parent goes.
TEST_F(EffectSingleTargetTest, AStandingEffectOfLengthMinusOneOrLessStays) {
    Begin({0}, 1);
    // The bound itself is included: -1 stays, while -0.5 still runs out after half a second.
    // Neither a start nor a target is needed for standing.
    for (const float length : {-1.f, -2.f}) {
        const Ref<Object> effect = &scene::Root().AddChild();
        effect->Add<EffectSingleTarget>(EffectSettings{._duration = length}).Setup(nullptr, nullptr, 0);
        RunFor(5);
        EXPECT_TRUE(effect) << length;
    }
}
