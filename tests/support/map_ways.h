#pragma once

#include <vector>

#include "platform/base/math.h"

// The ways that a hero can walk over the current map, around whatever is solid and past the stones and exits.
// Enemies do not count as being in the way.
class MapWays {
public:
    // With `barriers_open`, as if every gate, obstacle and barrier of fire had gone.
    explicit MapWays(bool barriers_open = false);

    // The steps to within `reach` of `to`; empty when there is no way.
    std::vector<Vec3> Find(Vec3 from, Vec3 to, float reach) const;

private:
    static constexpr float kStep = 0.125f;
    static constexpr int kSide = 42 / kStep;

    static int IndexOf(Vec3 point);
    static Vec3 PointOf(int index);

    std::vector<bool> _blocked;
};
