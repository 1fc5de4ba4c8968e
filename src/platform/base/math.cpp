/*
 * Rectangle, direction and yaw helpers, with yaw in degrees.
 */
#include "platform/base/math.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

bool Rect::Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

Rect Rect::Intersection(const Rect& other) const {
    // Rectangles that do not meet give min beyond max, which empty() reports: 0..1 and 2..3 give
    // min 2, max 1.
    return {glm::max(min, other.min), glm::min(max, other.max)};
}

Vec3 Normalised(Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0);
}

float FlatDistance(Vec3 a, Vec3 b) {
    return glm::distance(a * Vec3(1, 0, 1), b * Vec3(1, 0, 1));
}

float YawOf(Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

Vec3 DirectionOf(float yaw) {
    return {std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))};
}

float AngleBetween(float from, float to) {
    // From 350 to 10 the difference of -340 becomes 20.
    return std::remainder(to - from, 360.f);
}

float TurnTowards(float from, float to, float max_degrees) {
    // The result is not wrapped: 350 towards 10 by at most 15 gives 365. `max_degrees` must not be
    // negative.
    return from + std::clamp(AngleBetween(from, to), -max_degrees, max_degrees);
}
