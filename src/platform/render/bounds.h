#pragma once

#include <cmath>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <limits>
#include <optional>
#include <utility>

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

    // How far along the straight line from `from` to `to`, as a share of it, the line enters the box: 0 when `from`
    // is inside it, none when the line passes it by.
    std::optional<float> Entry(Vec3 from, Vec3 to) const {
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float way = to[axis] - from[axis];
            if (std::abs(way) < 1e-6f) {
                if (from[axis] < min[axis] || from[axis] > max[axis]) return std::nullopt;
                continue;
            }
            float near = (min[axis] - from[axis]) / way, far = (max[axis] - from[axis]) / way;
            if (near > far) std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
            if (enter > leave) return std::nullopt;
        }
        return enter;
    }
};
