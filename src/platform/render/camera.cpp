/*
 * Picks the camera in use and converts between world, viewport and screen. `cameras` is ordered by
 * when each was last enabled, and `Main` takes the latest that is still running. The conversions
 * share `EyeMatrix` and `HalfExtent`, and look along positive z.
 */
#include "platform/render/camera.h"

#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "platform/content/content.h"
#include "platform/input/input.h"
#include "platform/render/transform.h"
#include "platform/scene/object.h"

namespace {

std::vector<Ref<Camera>> cameras;

}  // namespace

Lighting Lighting::Read(const content::Node& node) {
    Lighting lighting;
    node.Optional("background", lighting.background);
    for (const auto& [field, color] : {std::pair{"light", &lighting.light}, {"shade", &lighting.shade}}) {
        const Vec3 strength = node.Get(field, Vec3(color->r, color->g, color->b));
        *color = {strength.x, strength.y, strength.z};
    }
    const Vec2 fog = node.Get("fog", Vec2(lighting.fog_start, lighting.fog_end));
    lighting.fog_start = fog.x;
    lighting.fog_end = fog.y;
    return lighting;
}

Camera* Camera::Main() {
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        if (*camera && (*camera)->running()) return *camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    // Removing itself first keeps the list free of duplicates and moves a camera that is enabled
    // again to the end.
    std::erase_if(cameras, [this](const Ref<Camera>& camera) { return !camera || camera.get() == this; });
    cameras.emplace_back(this);
}

glm::mat4 Camera::EyeMatrix() const {
    glm::mat4 eye = object().WorldMatrix();
    // Takes out the object's scale, which would otherwise distort the view.
    for (int axis = 0; axis < 3; ++axis) eye[axis] = glm::vec4(Normalised(eye[axis]), 0);
    return eye;
}

Vec2 Camera::HalfExtent() const {
    const Vec2 screen = input::ScreenSize();
    // The field of view is vertical: 60 degrees at 1600 by 900 gives about 1.03 by 0.58 at depth
    // 1.
    return Vec2(screen.x / screen.y, 1) * std::tan(glm::radians(field_of_view) / 2);
}

Vec3 Camera::WorldToViewport(Vec3 point) const {
    return ToViewport()(point);
}

Camera::Projection Camera::ToViewport() const {
    return {glm::inverse(EyeMatrix()), HalfExtent()};
}

Vec3 Camera::Projection::operator()(Vec3 point) const {
    const Vec3 seen = Apply(to_eye, point);
    if (seen.z == 0) return Vec3(0);
    // Maps the view's edges to 0 and 1. The depth is kept as z, and is negative for a point behind
    // the camera.
    return {Vec2(seen) / (half_extent * seen.z) * 0.5f + 0.5f, seen.z};
}

Vec3 Camera::WorldToScreen(Vec3 point) const {
    return WorldToViewport(point) * Vec3(input::ScreenSize(), 1);
}

Ray Camera::ScreenToRay(Vec2 pixel) const {
    const glm::mat4 eye = EyeMatrix();
    const Vec2 aside = (pixel / input::ScreenSize() * 2.f - 1.f) * HalfExtent();
    return {eye[3], Normalised(eye * glm::vec4(aside, 1, 0))};
}

std::optional<Vec3> Camera::ScreenToGround(Vec2 pixel, float height) const {
    const Ray ray = ScreenToRay(pixel);
    const float rise = height - ray.origin.y;
    // The signs agree only if the plane lies ahead. From height 5 to 0 with a direction of -0.5,
    // the distance is 10; a level ray gives 0 and is turned away.
    if (rise * ray.direction.y <= 0) return std::nullopt;
    const Vec3 point = ray.At(rise / ray.direction.y);
    return Vec3(point.x, height, point.z);
}
