#pragma once

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <limits>

#include "platform/base/math.h"

// A box along the axes. It starts empty.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return max.x < min.x; }
    Vec3 size() const { return empty() ? Vec3(0) : max - min; }
    Vec3 centre() const { return (min + max) * 0.5f; }

    void Include(Vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }

    void Include(const Bounds& other, const glm::mat4& matrix) {
        for (int i = 0; i < 8 && !other.empty(); ++i) Include(matrix * glm::vec4(other.Corner(i), 1));
    }

    Vec3 Corner(int index) const {
        return {index & 1 ? max.x : min.x, index & 2 ? max.y : min.y, index & 4 ? max.z : min.z};
    }
};
