/*
 * Rewrites an object's transform in the late frame step, to follow a target, hold a world height
 * without turn, or return to a fixed local pose.
 */
#include "core/components/pins.h"

#include <glm/gtx/euler_angles.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/camera.h"

namespace {

glm::mat4 WorldTurn(const Object* object) {
    if (!object) return glm::mat4(1);
    const Vec3 angles = glm::radians(object->rotation);
    return WorldTurn(object->parent()) * glm::eulerAngleYXZ(angles.y, angles.x, angles.z);
}

}  // namespace

void FixedFollow::OnStart() {
    if (_target_cam && Camera::Main()) _target = &Camera::Main()->object();
}

void FixedFollow::OnLateFrame() {
    if (_target) object().SetWorldPosition(_target->WorldPosition() + _offset + _offset_add);
}

void KeepPosition::OnLateFrame() {
    const Vec3 at = object().WorldPosition();
    object().SetWorldPosition({at.x, _position_y, at.z});

    Vec3 undo;
    // WorldTurn is a pure rotation, so its transpose is its inverse. As the local turn it cancels
    // the parents: a parent at 90 about Y gives -90 here.
    glm::extractEulerAngleYXZ(glm::transpose(WorldTurn(object().parent())), undo.y, undo.x, undo.z);
    object().rotation = glm::degrees(undo);
}

void AnimSP::OnLateFrame() {
    object().position = _fixed_pos;
    object().rotation = _fixed_rot;
}
