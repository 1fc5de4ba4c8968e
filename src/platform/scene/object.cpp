/*
 * Holds the scene's tree and the transforms and active states that follow from it. World values
 * are not stored but worked out by walking up the parents, whereas the active state is stored,
 * pushed down the tree and then told to the components through `Refresh`. Changes to the tree's
 * shape, components or active states raise one shared counter, so a reader can tell that something
 * it keeps may be out of date.
 */
#include "platform/scene/object.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "platform/scene/scene_runner.h"

namespace {

// Turns about z, then x, then y; the columns are the right, up and forward axes. A yaw of 90 alone
// gives forward (1, 0, 0).
glm::mat3 RotationMatrix(Vec3 degrees) {
    if (degrees == Vec3(0)) return glm::mat3(1);
    const Vec3 s = glm::sin(glm::radians(degrees)), c = glm::cos(glm::radians(degrees));
    return {{c.y * c.z + s.y * s.x * s.z, c.x * s.z, c.y * s.x * s.z - s.y * c.z},
            {s.y * s.x * c.z - c.y * s.z, c.x * c.z, s.y * s.z + c.y * s.x * c.z},
            {s.y * c.x, -s.x, c.y * c.x}};
}

Vec3 AnglesOf(const glm::mat3& m) {
    const float pitch = std::asin(std::clamp(-m[2].y, -1.f, 1.f));
    // Looking straight up or down, yaw and roll turn about the same line, so roll is set to 0 and
    // the right axis alone gives the yaw.
    if (std::abs(m[2].y) > 0.99999f) return glm::degrees(Vec3(pitch, std::atan2(-m[0].z, m[0].x), 0));
    return glm::degrees(Vec3(pitch, std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y)));
}

glm::mat3 WorldRotation(const Object* object) {
    return object ? WorldRotation(object->parent()) * RotationMatrix(object->rotation) : glm::mat3(1);
}

Vec3 WorldScale(const Object* object) {
    return object ? WorldScale(object->parent()) * object->scale : Vec3(1);
}

// An axis scaled to nothing has no way back, and keeps its value.
Vec3 Unscale(Vec3 value, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis) value[axis] /= scale[axis] != 0 ? scale[axis] : 1;
    return value;
}

uint64_t tree_generation = 0;

}  // namespace

uint64_t Object::TreeGeneration() {
    return tree_generation;
}

void Object::TreeChanged() {
    ++tree_generation;
}

Object& Object::AddChild(std::string child_name) {
    if (!alive()) ThrowNullRef();
    Object& child = Scene::Current().MakeObject();
    child.name = std::move(child_name);
    child.layer = layer;
    child._parent = this;
    child._active_in_scene = _active_in_scene;
    _children.push_back(&child);
    ++tree_generation;
    return child;
}

void Object::SetParent(Object& parent, bool keep_world) {
    if (!alive() || !parent.alive()) ThrowNullRef();
    if (parent.IsWithin(*this)) throw std::logic_error("'" + name + "' cannot be put inside itself");
    if (keep_world) {
        // Worked out before `Detach`, while the old parents still count. World x = 5 under an
        // unturned parent at x = 2 with scale 2 becomes 1.5. For the turn, the transpose of a
        // rotation undoes it.
        position = parent.ToLocal(WorldPosition());
        rotation = AnglesOf(glm::transpose(WorldRotation(&parent)) * WorldRotation(this));
        scale = Unscale(WorldScale(this), WorldScale(&parent));
    }
    Detach();
    _parent = &parent;
    parent._children.push_back(this);
    ++tree_generation;
    // `Detach` leaves the active state alone, so a move between two active parents calls no enable
    // or disable hooks.
    RefreshActive();
}

void Object::Detach() {
    if (!_parent) return;
    ++tree_generation;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    _parent = nullptr;
}

// The index counts places after this object is taken out: in a, b, c, moving a to 1 gives b, a, c.
// Too large an index puts it last.
void Object::SetSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    ++tree_generation;
    siblings.insert(siblings.begin() + std::min(index, siblings.size()), this);
}

// Goes depth first: a match deep under the first child comes before the second child itself.
Object* Object::Find(std::string_view descendant_name) const {
    for (Object* child : _children) {
        if (child->name == descendant_name) return child;
        if (Object* found = child->Find(descendant_name)) return found;
    }
    return nullptr;
}

bool Object::IsWithin(const Object& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

void Object::SetActive(bool active) {
    if (std::exchange(_active, active) == active) return;
    ++tree_generation;
    RefreshActive();
}

// The whole subtree changes first, so that no hook sees half of it switched.
void Object::RefreshActive() {
    std::vector<Component*> changed;
    CollectSwitched(changed);
    for (Component* component : changed) component->Refresh();
}

void Object::CollectSwitched(std::vector<Component*>& changed) {
    const bool on = _active && !_dying && (!_parent || _parent->_active_in_scene);
    // An object whose state stays the same cannot change those below it, so the walk ends here.
    // The parent's state is stored before its children read it.
    if (std::exchange(_active_in_scene, on) == on) return;
    ++tree_generation;
    if (!on) ++_times_switched_off;
    for (const auto& component : _components) changed.push_back(component.get());
    for (Object* child : _children) child->CollectSwitched(changed);
}

glm::mat4 Object::LocalMatrix() const {
    const glm::mat3 axes = RotationMatrix(rotation);
    return {{axes[0] * scale.x, 0}, {axes[1] * scale.y, 0}, {axes[2] * scale.z, 0}, {position, 1}};
}

glm::mat4 Object::WorldMatrix() const {
    return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::ToWorld(Vec3 local_point) const {
    const Vec3 in_parent = position + RotationMatrix(rotation) * (local_point * scale);
    return _parent ? _parent->ToWorld(in_parent) : in_parent;
}

Vec3 Object::ToLocal(Vec3 world_point) const {
    // Undoes `ToWorld` from the outermost parent inwards, at each level first the move, then the
    // turn, then the scale.
    const Vec3 in_parent = _parent ? _parent->ToLocal(world_point) : world_point;
    return Unscale(glm::transpose(RotationMatrix(rotation)) * (in_parent - position), scale);
}

Vec3 Object::WorldPosition() const {
    return _parent ? _parent->ToWorld(position) : position;
}

void Object::SetWorldPosition(Vec3 world_position) {
    position = _parent ? _parent->ToLocal(world_position) : world_position;
}

Vec3 Object::Forward() const {
    return WorldRotation(this)[2];
}

void Object::LookAt(Vec3 world_point) {
    const Vec3 direction = Normalised(world_point - WorldPosition());
    if (direction == Vec3(0)) return;
    // Pitch is negative upwards: a direction with y = 1 gives -90. These are world angles, so the
    // parent's turn has yet to be taken out.
    const Vec3 angles(glm::degrees(std::asin(std::clamp(-direction.y, -1.f, 1.f))), YawOf(direction), 0);
    rotation = AnglesOf(glm::transpose(WorldRotation(_parent)) * RotationMatrix(angles));
}

float Object::WorldAlpha() const {
    return _parent ? alpha * _parent->WorldAlpha() : alpha;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    if (!alive()) ThrowNullRef();
    Component& added = *_components.emplace_back(std::move(component));
    ++tree_generation;
    added._object = this;
    // `_created` is set only after this returns, so `OnEnable` cannot come first. `added` refers
    // to the component itself, not to its place in the list, and holds even if `OnCreate` adds
    // more.
    added.OnCreate();
    added._created = true;
    added.Refresh();
    return added;
}

void Object::ForEachComponent(bool also_inactive, const std::function<void(Component&)>& visit) const {
    for (const auto& component : _components) visit(*component);
    for (const Object* child : _children) {
        // Goes by the child's own switch, not its state in the scene, so a tree under an inactive
        // parent can still be walked.
        if (also_inactive || child->_active) child->ForEachComponent(also_inactive, visit);
    }
}

void Destroy(Object& object) {
    Scene::Current().DestroyLater(object, 0);
}

void Destroy(Object& object, float after_game_seconds) {
    Scene::Current().DestroyLater(object, timing::Now() + after_game_seconds);
}

void DestroyNow(Object& object) {
    Scene::Current().DestroyNow(object);
}
