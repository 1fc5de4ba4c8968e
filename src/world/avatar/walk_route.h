#pragma once

#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

class Collider;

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

private:
    static constexpr int kCells = static_cast<int>(kSide / kStep);

    static int IndexOf(Vec3 point);
    static Vec3 PointOf(int index);
    void Block(const Collider& collider);
    bool IsOpen(int index) const { return _clearance[index] >= _needed; }
    // Whether a hero who leans on something may take a step from one cell to the next on his way out of its margin:
    // one further out, or one where he still stands clear of it. He leaves it so by its near side, never through it.
    bool LeavesBy(int from, int to) const;
    // Whether a straight walk from one to the other crosses nothing.
    bool InSight(Vec3 from, Vec3 to) const;

    float _needed;
    // Of each cell, how far it lies outside what is solid (below 0 inside it), as far as that matters to a walk.
    std::vector<float> _clearance;
};
