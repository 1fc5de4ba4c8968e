#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The world is left-handed: x right, y up, z away from the camera. Angles are degrees; yaw 0 faces +z, 90 faces +x.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

struct Rect {
    Vec2 min{0}, max{0};

    static Rect Around(Vec2 centre, Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    bool Contains(Vec2 point) const;
    Rect Intersection(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // of length 1

    Vec3 At(float distance) const { return origin + direction * distance; }
};

// The unit vector along `v`, or zero when `v` is too short to have a direction.
Vec3 Normalised(Vec3 v);
// How far apart two points stand on the ground, whatever their heights.
float FlatDistance(Vec3 a, Vec3 b);
float YawOf(Vec3 direction);
Vec3 DirectionOf(float yaw);
// The shortest turn from one angle to another, from -180 to 180.
float AngleBetween(float from, float to);
float TurnTowards(float from, float to, float max_degrees);
