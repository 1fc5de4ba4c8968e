#include "world/ui_follow_target.h"

#include "platform/scene/timing.h"
#include "platform/ui/follower.h"

void UIFollowTarget::OnStart() {
    if (!target && !destroyWithTarget) return SetEnabled(false);
    OnLateFrame();
}

void UIFollowTarget::OnLateFrame() {
    if (!target) return Destroy(object());
    const auto point = Follower::Project(target->WorldPosition(), *object().parent());
    if (point) {
        const Vec3 way = Vec3(*point, 0) - object().position;
        const float distance = glm::length(way);
        const bool glides =
            isVisible() && distance > 1000 * timing::RealDelta() && distance < 10000 * timing::RealDelta();
        object().position += glides ? way * std::min(1.f, 1000 * timing::Delta() / distance) : way;
    }
    if (std::exchange(mIsVisible, point.has_value()) == point.has_value()) return;
    if (disableIfInvisible) {
        for (Object* child : object().children()) child->SetActive(isVisible());
    }
    onChange.Emit(isVisible());
}
