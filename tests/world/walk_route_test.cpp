#include "world/avatar/walk_route.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "platform/physics/collider.h"
#include "support/engine_test.h"
#include "world/avatar/player_control.h"

namespace {

using Kind = Collider::Kind;

// Something that stands on the ground of the little map: a circle when `size.y` is 0, else a box of that size.
struct Block {
    Vec2 at;
    Vec2 size;
    Kind kind = Kind::Solid;
    bool tapped = false;  // the thing that the finger was on
};

struct Case {
    const char* name;
    std::vector<Block> blocks;
    Vec2 from, to;
    // The walk is no longer than this; and it ends leaning on what stands at `to`, not on `to` itself.
    float longest;
    bool leans = false;
};

float Outside(const Block& block, Vec2 point) {
    const Vec2 at = point - block.at;
    if (block.size.y == 0) return glm::length(at) - block.size.x;
    return glm::length(glm::max(glm::abs(at) - block.size / 2.f, 0.f));
}

Vec3 Flat(Vec2 point) {
    return {point.x, 0, point.y};
}

class WalkRouteTest : public EngineTest {
protected:
    Object& Build(const std::vector<Block>& blocks) {
        Object& map = scene::Root().AddChild("map");
        for (const Block& block : blocks) {
            Object& thing = map.AddChild(block.tapped ? "tapped" : "thing");
            thing.position = Flat(block.at);
            thing.Add<Collider>(block.kind,
                                block.size.y == 0 ? Collider::Circle(block.size.x) : Collider::Box(block.size));
        }
        Step();
        return map;
    }
};

TEST_F(WalkRouteTest, ATapWalksRoundWhatStandsInTheWayAndEndsWhereItWasTapped) {
    const float hero = 0.13f;  // his own reach
    const std::vector<Case> cases = {
        {"open ground", {}, {-2, 0}, {2, 0.5f}, 4.04f},
        {"a rock", {{{0, 0}, {0.3f, 0}}}, {-2, 0}, {2, 0}, 4.6f},
        {"a banner pole", {{{0, 0.05f}, {0.08f, 0}}}, {-1.5f, 0}, {1.5f, 0}, 3.3f},
        {"a wall with a gap at its end", {{{0, -0.5f}, {0.4f, 5}}}, {-2, 0}, {2, 0}, 7.5f},
        {"a rock wall bent round the goal",
         {{{0, 0}, {0.4f, 3}}, {{1, 1.3f}, {2, 0.4f}}, {{1, -1.3f}, {2, 0.4f}}},
         {-2, 0},
         {1, 0},
         8},
        {"an exit on the way", {{{0, 0}, {1, 1}, Kind::Trigger}}, {-2, 0}, {2, 0}, 5},
        {"a hero who leans on a rock", {{{0, 0}, {0.3f, 0}}}, {-0.44f, 0}, {1.5f, 0}, 2.6f},
        // He steps out of the margin of what he leans on, never through it.
        {"a hero who leans on a wall, tapped beyond it", {{{0, 0}, {0.4f, 3}}}, {-0.34f, 0}, {1.5f, 0}, 5},
        {"a hero who leans on a fence, tapped beyond it", {{{0, 0}, {3, 0.08f}}}, {0, -0.175f}, {0, 1.5f}, 5},
        {"a hero in a slot little wider than he is",
         {{{0, 0.36f}, {1, 0.4f}}, {{0, -0.36f}, {1, 0.4f}}},
         {0, 0},
         {2, 0},
         2.1f},
        {"a tap on a rock", {{{2, 0}, {0.5f, 0}}}, {-1, 0}, {2, 0}, 3.3f, true},
        {"a chest behind rocks, tapped",
         {{{0, 0}, {0.4f, 2}}, {{2, 0}, {0.18f, 0}, Kind::Solid, true}},
         {-2, 0},
         {2, 0},
         6.5f},
        {"a person behind a roof, tapped",
         {{{0, 0.6f}, {3, 1.2f}}, {{0, 1.6f}, {0.2f, 0}, Kind::Solid, true}},
         {0, -1},
         {0, 1.6f},
         6},
        {"a place walled in all round",
         {{{3, 1}, {2.4f, 0.4f}}, {{3, -1}, {2.4f, 0.4f}}, {{2, 0}, {0.4f, 2.4f}}, {{4, 0}, {0.4f, 2.4f}}},
         {-2, 0},
         {3, 0},
         5.1f,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Object& map = Build(test.blocks);
        const Object* tapped = map.Find("tapped");
        const std::vector<Vec3> corners = WalkRoute(map, tapped).Find(Flat(test.from), Flat(test.to));
        ASSERT_FALSE(corners.empty());
        EXPECT_LT(glm::distance(corners.back(), Flat(test.to)), 1e-4f);

        // Every step up to the last, or to the one that leans on what was tapped, keeps clear of all that is solid.
        const size_t clear = test.leans || tapped ? corners.size() - 1 : corners.size();
        ASSERT_GE(clear, 1u);
        float length = 0;
        Vec3 at = Flat(test.from);
        for (size_t i = 0; i < corners.size(); ++i) {
            const float stride = glm::distance(at, corners[i]);
            for (float part = 0; i < clear && part <= stride; part += 0.02f) {
                const Vec3 point = glm::mix(at, corners[i], stride > 0 ? part / stride : 0.f);
                for (const Block& block : test.blocks) {
                    if (block.tapped) continue;
                    EXPECT_GE(Outside(block, {point.x, point.z}), hero) << point.x << ", " << point.z;
                }
            }
            length += stride;
            at = corners[i];
        }
        EXPECT_LT(length, test.longest);
        if (test.leans) {
            // It comes up to the edge first.
            const Vec3 edge = corners[corners.size() - 2];
            EXPECT_TRUE(std::ranges::any_of(test.blocks, [&](const Block& block) {
                return Outside(block, {edge.x, edge.z}) < WalkRoute::kClearance + WalkRoute::kStep;
            }));
        }
        DestroyNow(map);
    }
}

TEST_F(WalkRouteTest, NoWayIsFoundOutOfAPlaceWalledInAllRound) {
    Object& map =
        Build({{{0, 1}, {2.4f, 0.4f}}, {{0, -1}, {2.4f, 0.4f}}, {{-1, 0}, {0.4f, 2.4f}}, {{1, 0}, {0.4f, 2.4f}}});
    const std::vector<Vec3> corners = WalkRoute(map).Find(Vec3(0), Vec3(3, 0, 0));
    // Only to the wall, and against it.
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_LT(corners[0].x, 0.8f - WalkRoute::kClearance + WalkRoute::kStep);
    EXPECT_EQ(corners[1], Vec3(3, 0, 0));
}

// A touch ends a walk, so a hero who stands against a post, or a hair off it, and is tapped past it or along it, leaves
// it by its near side: pushed along it while he touches it, never into it, and never again within a touch once clear
// of it.
TEST_F(WalkRouteTest, AHeroBesideAPostLeavesItWithoutBrushingIt) {
    const Block post{{0, 0}, {0.15f, 0}};
    Object& map = Build({post});
    const float touch = PlayerControl::kRadius + Collider::kSkin;
    for (int side = 0; side < 12; ++side) {
        for (const float gap : {0.f, 0.01f, 0.03f}) {
            for (const float turn : {90.f, 150.f, 180.f, -120.f, -90.f}) {
                const float yaw = side * 30.f + 7;
                const Vec3 from = DirectionOf(yaw) * (post.size.x + PlayerControl::kRadius + gap);
                const Vec3 to = DirectionOf(yaw + turn) * 1.3f;
                SCOPED_TRACE(testing::Message() << "from " << yaw << " at " << gap << ", tapped " << turn << " round");
                bool reached = false;
                const std::vector<Vec3> corners = WalkRoute(map).Find(from, to, &reached);
                EXPECT_TRUE(reached);
                // The nearest it comes while he touches the post, and once he is clear of it.
                const float stood = Outside(post, {from.x, from.z});
                float nearest_against = stood, nearest_clear = touch;
                bool clear = stood >= touch;
                Vec3 at = from;
                for (const Vec3 corner : corners) {
                    const float stride = glm::distance(at, corner);
                    for (float part = 0; part <= stride; part += 0.005f) {
                        const Vec3 point = glm::mix(at, corner, part / stride);
                        const float off = Outside(post, {point.x, point.z});
                        float& nearest = clear ? nearest_clear : nearest_against;
                        nearest = std::min(nearest, off);
                        clear = clear || off >= touch;
                    }
                    at = corner;
                }
                EXPECT_GT(nearest_against, 0);
                EXPECT_GE(nearest_clear, touch);
            }
        }
    }
}

// A foe stands in a lane walled in all round; the lane is wide enough to pass him, or not.
TEST_F(WalkRouteTest, AFoeIsWalkedRoundWhileThereIsAWayPastHim) {
    for (const float lane : {1.4f, 0.5f}) {
        SCOPED_TRACE(lane);
        Object& map = Build({{{0, lane / 2 + 0.5f}, {7, 1}},
                             {{0, -lane / 2 - 0.5f}, {7, 1}},
                             {{-3.2f, 0}, {0.4f, lane + 2}},
                             {{3.2f, 0}, {0.4f, lane + 2}}});
        Object& foe = map.AddChild("foe");
        foe.tag = "Enemy";
        foe.position = Flat({0, -lane / 2 + 0.15f});
        foe.Add<Collider>(Kind::Solid, Collider::Circle(0.15f));
        Step();
        bool reached = false;
        const std::vector<Vec3> corners =
            WalkRoute(map, nullptr, true).Find(Flat({-2.5f, 0}), Flat({2.5f, 0}), &reached);
        EXPECT_EQ(reached, lane > 1);
        // Without foes in the way there is always a way, straight along the lane.
        const std::vector<Vec3> through = WalkRoute(map).Find(Flat({-2.5f, 0}), Flat({2.5f, 0}), &reached);
        EXPECT_TRUE(reached);
        EXPECT_EQ(through.size(), 1u);
        if (lane > 1) {
            for (const Vec3 corner : corners) EXPECT_GT(corner.z, -lane / 2 + 0.3f + WalkRoute::kClearance - 0.01f);
        }
        DestroyNow(map);
    }
}

}  // namespace
