#pragma once

#include <glm/mat4x4.hpp>

#include "platform/base/math.h"

// Content measures in hundredths of a world unit: a tile is 100 across.
inline constexpr float kContentUnit = 0.01f;

// Scales, turns as `Object::rotation` does, and then moves.
glm::mat4 Compose(Vec3 position, Vec3 rotation = Vec3(0), Vec3 scale = Vec3(1));

inline Vec3 Apply(const glm::mat4& matrix, Vec3 point) {
    return matrix * glm::vec4(point, 1);
}

// By how much the matrix stretches its x axis, which stands for all three where only one number will do.
inline float ScaleOf(const glm::mat4& matrix) {
    return glm::length(Vec3(matrix[0]));
}
