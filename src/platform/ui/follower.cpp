/*
 * Projects the target into the parent's coordinates once a frame and moves the object there. Off
 * screen, the object keeps its last position; children and listeners are told only of changes.
 */
#include "platform/ui/follower.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

std::optional<Vec2> Follower::Project(Vec3 world_point, const Object& parent) {
    const Camera* camera = Camera::Main();
    const Vec3 seen = camera ? camera->WorldToViewport(world_point) : Vec3(0);
    if (!(seen.z > 0 && seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)) return std::nullopt;
    return parent.ToLocal({Canvas::FromViewport(seen), 0});
}

void Follower::OnLateFrame() {
    if (!target) return Destroy(object());
    const auto point = Project(target->WorldPosition() + world_offset, *object().parent());
    if (point) object().position = {*point, 0};
    // An empty `_visible` equals neither true nor false, so the first frame always reports.
    if (std::exchange(_visible, point.has_value()) == point.has_value()) return;
    if (hides_children) {
        for (Object* child : std::vector(object().children())) child->SetActive(visible());
    }
    visibility_changed.Emit(visible());
}
