/*
 * Builds the matrix column by column, turning in degrees about z, then x, then y; the up axis is
 * the cross product of forward and right.
 */
#include "platform/render/transform.h"

#include <glm/trigonometric.hpp>

glm::mat4 Compose(Vec3 position, Vec3 rotation, Vec3 scale) {
    const Vec3 s = glm::sin(glm::radians(rotation)), c = glm::cos(glm::radians(rotation));
    const Vec3 right(c.y * c.z + s.y * s.x * s.z, c.x * s.z, c.y * s.x * s.z - s.y * c.z);
    const Vec3 forward(s.y * c.x, -s.x, c.y * c.x);
    return {{right * scale.x, 0}, {glm::cross(forward, right) * scale.y, 0}, {forward * scale.z, 0}, {position, 1}};
}
