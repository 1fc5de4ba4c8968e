#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/base/math.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"
#include "world/avatar/player_control.h"

// The way the hero walks to a point that was tapped: round whatever is solid on the map (rocks, walls, poles, roofs,
// people), over the open ground, cutting the corners that nothing stands in; round foes too, if they are said to be in
// the way. A thing that is the goal itself does not count, so that the walk ends against it and touches it.
class WalkRoute {
public:
    // Cells this wide, over a square this wide around the world's origin, which holds the largest map.
    static constexpr float kStep = 0.125f;
    static constexpr float kSide = 44;
    // How far the hero keeps from what is solid: his own reach and a little more, so that he brushes nothing.
    static constexpr float kClearance = 0.18f;
    // Nearer than this to the hero's middle, what is solid touches him, and a touch ends his walk.
    static constexpr float kTouch = PlayerControl::kRadius + Collider::kSkin;

    // What is solid below `map` now, leaving out `goal` (and whatever it holds).
    // A foe this near the point walked to is not walked round: the walk is up to him.
    static constexpr float kFoeSpared = 0.5f;
    // `clearance` is how far from what is solid the way keeps; no less than the hero's own reach.
    explicit WalkRoute(const Object& map, const Object* goal = nullptr, bool foes_in_the_way = false,
                       std::optional<Vec3> walked_to = std::nullopt, float clearance = kClearance);

    // The corners to walk through to `to`, the last one `to` itself when it can be stood on, or else the open point
    // nearest to it that can be walked to and then `to` itself, so that the walk ends leaning on what is there.
    // Empty when no open point can be walked to at all. `reached` tells whether `to` itself is reached.
    std::vector<Vec3> Find(Vec3 from, Vec3 to, bool* reached = nullptr) const;

    bool IsOpen(Vec3 point) const;
    // What the hero may touch on the way without it stopping him: the person he has just met, whom a brush does not
    // meet again.
    void BrushPast(const Object* thing) { _brushed = thing; }

private:
    static constexpr int kCells = static_cast<int>(kSide / kStep);

    // One thing that is solid, or a trigger, where it stands.
    struct Thing {
        glm::mat4 to_local;
        Vec2 centre, scale, half;
        bool round;
        Vec3 middle;  // in the world
        float reach;  // from there to its farthest edge
        const Object* owner;

        // How far the point lies outside it, below 0 inside.
        float Outside(Vec3 point) const;
    };

    static int IndexOf(Vec3 point);
    static Vec3 PointOf(int index);
    void Block(const Collider& collider);
    bool IsOpen(int index) const { return _clearance[index] >= _needed; }
    // Whether a hero who leans on something may take a step from one cell to the next on his way out of its margin:
    // one further out, or one where he still stands clear of it. He leaves it so by its near side, never through it.
    bool LeavesBy(int from, int to) const;
    // Whether a straight walk from one to the other crosses nothing. `ends_there` when `to` is where the walk ends.
    bool InSight(Vec3 from, Vec3 to, bool ends_there) const;
    // Whether it comes within a touch of anything on the way, as the things are and not as the cells have them: a cell
    // is judged by its middle, and a line that passes a post or a corner between the middles may graze it. What the
    // hero stands against at the start he may slide along; once clear of it, he keeps clear.
    bool Brushes(Vec3 from, Vec3 to, bool ends_there) const;
    // Where a walker who comes to the corner from `before` turns for the next one at the soonest: he heads on once he
    // is near it.
    static Vec3 ShortOf(Vec3 before, Vec3 corner);

    float _needed;
    std::vector<Thing> _things;  // what the walk keeps a touch off: the solid things and the triggers
    const Object* _brushed = nullptr;
    // Of each cell, how far it lies outside what is solid (below 0 inside it), as far as that matters to a walk.
    std::vector<float> _clearance;
};
