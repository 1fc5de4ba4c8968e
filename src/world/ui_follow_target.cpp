/*
 * Moves a widget each late frame to where its target shows on the canvas, and signals when the
 * target comes into or goes out of view. An empty projection leaves the widget where it stands.
 */
#include "world/ui_follow_target.h"

#include "platform/render/camera.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/follower.h"

namespace {

// Where the main camera shows a point, in the coordinates of `parent`, on the screen or past its edges; nothing when
// it stands behind the camera.
std::optional<Vec2> ProjectPastEdges(Vec3 world_point, const Object& parent) {
    const Camera* camera = Camera::Main();
    const Vec3 seen = camera ? camera->WorldToViewport(world_point) : Vec3(0);
    // Written as a negation so that a NaN depth is refused too; with no main camera the depth is 0
    // and ends here as well.
    if (!(seen.z > 0)) return std::nullopt;
    return Vec2(parent.ToLocal({Canvas::FromViewport(Vec2(seen)), 0}));
}

}  // namespace

void UIFollowTarget::OnStart() {
    if (!target && !destroyWithTarget) return SetEnabled(false);
    OnLateFrame();
}

void UIFollowTarget::OnLateFrame() {
    if (!target) return Destroy(object());
    const auto point = followPastEdges ? ProjectPastEdges(target->WorldPosition(), *object().parent())
                                       : Follower::Project(target->WorldPosition(), *object().parent());
    if (point) {
        const Vec3 way = Vec3(*point, 0) - object().position;
        const float distance = glm::length(way);
        // At 60 frames a second the band is about 17 to 167 units: a jump of 100 closes by 16.7 in
        // this frame.
        const bool glides =
            isVisible() && distance > 1000 * timing::RealDelta() && distance < 10000 * timing::RealDelta();
        const float share = glides ? std::min(1.f, 1000 * timing::Delta() / distance) : 1;
        object().position = Vec3(glm::mix(Vec2(object().position), *point, share), 0);
    }
    // The first pass compares with an empty optional, so it emits even for a target out of view.
    if (std::exchange(mIsVisible, point.has_value()) == point.has_value()) return;
    if (disableIfInvisible) {
        for (Object* child : object().children()) child->SetActive(isVisible());
    }
    onChange.Emit(isVisible());
}
