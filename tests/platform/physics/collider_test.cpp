/*
 * Moves small colliders through simple arrangements of others and checks where they end up and
 * which contacts are reported. Add places a collider on an object of its own, AddMover adds a
 * mover of radius 0.1 that logs its contacts in met, and Walk shifts the object and steps the
 * physics in turn. Positions are on the ground plane of x and z, so the expected resting places
 * follow from radii and half widths.
 */
#include "platform/physics/collider.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "support/engine_test.h"

namespace {

using Kind = Collider::Kind;
using testing::ElementsAre;

class ColliderTest : public EngineTest {
protected:
    Collider& Add(std::string name, Kind kind, Collider::Shape shape, Vec3 at) {
        Object& object = scene::Root().AddChild(std::move(name));
        object.position = at;
        return object.Add<Collider>(kind, shape);
    }

    Collider& AddMover(Vec3 at = Vec3(0)) {
        Collider& mover = Add("mover", Kind::Mover, Collider::Circle(0.1f), at);
        mover.touched.Connect([this](Collider& other) { met.push_back("touched " + other.object().name); });
        mover.entered.Connect([this](Collider& other) { met.push_back("entered " + other.object().name); });
        physics::Step();
        return mover;
    }

    // The stride is added to wherever the last step left the mover, so being pushed back by a
    // solid shortens the way. The result is the corrected position, not the sum of the strides.
    static Vec3 Walk(Collider& mover, Vec3 stride, int strides) {
        for (int i = 0; i < strides; ++i) {
            mover.object().position += stride;
            physics::Step();
        }
        return mover.object().position;
    }

    std::vector<std::string> met;
};

TEST_F(ColliderTest, AContactIsReportedOnceEachTimeItBegins) {
    Add("gate", Kind::Trigger, Collider::Box({0.2f, 1}), {0.4f, 0, 0});
    Collider& rock = Add("rock", Kind::Solid, Collider::Circle(0.2f), {1, 0, 0});
    Collider& mover = AddMover();
    // Fifty strides would reach 1.5, but the rock's 0.2 and the mover's 0.1 keep their centres 0.3
    // apart, so the mover stops at 1 - 0.3 = 0.7. Standing there for five more steps reports
    // nothing new.
    EXPECT_NEAR(Walk(mover, {0.03f, 0, 0}, 50).x, 0.7f, 1e-3f);
    Walk(mover, Vec3(0), 5);
    EXPECT_THAT(met, ElementsAre("entered gate", "touched rock"));

    met.clear();
    // One stride back, to 0.67, breaks the contact with the rock, so the return counts as a new
    // one. The gate reaches only to 0.5 + 0.1 = 0.6 and is not entered again.
    Walk(mover, {-0.03f, 0, 0}, 1);
    Walk(mover, {0.03f, 0, 0}, 3);
    EXPECT_THAT(met, ElementsAre("touched rock"));
    rock.SetEnabled(false);
    EXPECT_NEAR(Walk(mover, {0.03f, 0, 0}, 10).x, 1, 1e-3f);
}

TEST_F(ColliderTest, AMoverSlidesOverSeamsAndRestsInACorner) {
    // The near faces lie at z = 0.6 - 0.5 = 0.1, so a mover pressed against them rests at z = 0.
    // It crosses the joints at 0.5, 1.5 and 2.5 and must lose none of its 300 * 0.01 = 3 along x.
    for (int x = 0; x < 5; ++x) Add("wall", Kind::Solid, Collider::Box({1, 1}), {x, 0, 0.6f}).stationary = true;
    Add("end", Kind::Solid, Collider::Box({1, 1}), {4, 0, -0.4f});
    Collider& mover = AddMover();
    EXPECT_LT(glm::distance(Walk(mover, {0.01f, 0, 0.06f}, 300), Vec3(3, 0, 0)), 2e-3f);
    // The end box begins at x = 3.5, which leaves the centre at 3.4 with both walls pushing.
    EXPECT_LT(glm::distance(Walk(mover, {0.06f, 0, 0.06f}, 30), Vec3(3.4f, 0, 0)), 2e-3f);
}

TEST_F(ColliderTest, ALongStrideDoesNotPassAThinWallButAJumpDoes) {
    Add("fence", Kind::Solid, Collider::Box({0.02f, 4}), {0.2f, 0, 0});
    Collider& mover = AddMover();
    // The fence's face is at 0.19, so the mover halts at 0.09 although its stride would have ended
    // beyond the fence. A stride of 2 is taken as a jump and arrives in full at 2.09.
    EXPECT_NEAR(Walk(mover, {0.45f, 0, 0}, 1).x, 0.09f, 1e-3f);
    EXPECT_NEAR(Walk(mover, {2, 0, 0}, 1).x, 2.09f, 1e-3f);
}

TEST_F(ColliderTest, ABoxFollowsItsObjectsTurnAndScale) {
    Object& wall = Add("wall", Kind::Solid, Collider::Box({0.1f, 4}), {1, 0, 0}).object();
    wall.rotation.y = 45;
    wall.scale = Vec3(2);
    const Vec3 end = Walk(AddMover(), {0.05f, 0, 0}, 40);
    // Scaled by 2, the wall is 0.2 thick, so the centres stay 0.1 + 0.1 = 0.2 from its middle
    // line. That line is x - z = 1, and the distance from it is (1 + z - x) / sqrt(2).
    EXPECT_NEAR(1 + end.z - end.x, 0.2f * std::sqrt(2.f), 1e-3f);
    EXPECT_GT(end.z, 0.5f);
}

TEST_F(ColliderTest, AListenerMayDestroyWhatIsMet) {
    Collider& mover = AddMover();
    Object& first = Add("first", Kind::Trigger, Collider::Circle(1), Vec3(0)).object();
    Object& second = Add("second", Kind::Trigger, Collider::Circle(1), Vec3(0)).object();
    // This runs after the logging listener from AddMover and destroys the mover while its own
    // signal is being sent. The second trigger overlaps as well but must not be reported any more.
    mover.entered.Connect([&](Collider&) {
        for (Object* object : {&first, &second, &mover.object()}) DestroyNow(*object);
    });
    RunFor(0.1f);
    EXPECT_THAT(met, ElementsAre("entered first"));
}

TEST_F(ColliderTest, NoFrameEndsWithAMoverInsideASolid) {
    Add("rock", Kind::Solid, Collider::Circle(0.2f), {0.35f, 0, 0});
    Object& mover = AddMover().object();
    // Sets the mover 0.05 deep into the rock. Even a frame of one millisecond has to end with it
    // pushed back to 0.35 - 0.3 = 0.05.
    mover.position.x = 0.1f;
    _engine->Step(0.001f, false);
    EXPECT_NEAR(mover.position.x, 0.05f, 1e-3f);
    mover.position.x = -1;
    RunFor(0.1f);
    EXPECT_THAT(met, ElementsAre("touched rock"));
}

TEST_F(ColliderTest, ARayReturnsAllThatItMeetsNearestFirst) {
    Add("ground", Kind::Surface, Collider::Box({10, 10}), Vec3(0));
    Add("from above", Kind::Trigger, Collider::Circle(0.2f), {0, 0, -0.5f});
    Add("from the side", Kind::Solid, Collider::Box({1, 0.2f}), {0, 0, -0.2f});
    Add("passed over", Kind::Solid, Collider::Circle(0.2f), {0, 0, -1.5f});
    Add("off", Kind::Solid, Collider::Circle(1), Vec3(0)).SetEnabled(false);

    std::vector<std::string> hits;
    // Along this ray the height equals -z. It meets the upright side of the box at z = -0.3 and so
    // at height 0.3, and it is still about 1.5 high above "passed over". The abs keeps a tiny
    // negative height from printing as "-0.0".
    for (const auto& hit : physics::RayCast({{0, 3, -3}, Normalised({0, -1, 1})})) {
        hits.push_back(fmt::format("{} {:.1f}", hit.collider->object().name, std::abs(hit.point.y)));
    }
    EXPECT_THAT(hits, ElementsAre("from above 0.5", "from the side 0.3", "ground 0.0"));
    EXPECT_EQ(physics::RayCast({{3, 1, 3}, {0, -1, 0}}).size(), 1u);
    // The ground is 1 below the start, out of reach for a ray of length 0.5.
    EXPECT_TRUE(physics::RayCast({{3, 1, 3}, {0, -1, 0}}, 0.5f).empty());
    EXPECT_TRUE(physics::RayCast({{3, 1, 3}, {0, 1, 0}}).empty());
}

}  // namespace
