#pragma once

#include <glm/fwd.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"

// A node of the scene tree. The scene owns it; keep it in a `Ref<Object>`.
class Object final : public Tracked {
public:
    std::string name;
    std::string tag;
    std::string layer;  // a new child takes its parent's

    // Relative to the parent. Under the canvas the units are the canvas's.
    Vec3 position{0};
    Vec3 rotation{0};  // degrees about z, then x, then y
    Vec3 scale{1};
    float alpha = 1;  // multiplies that of everything below

    Object& AddChild(std::string child_name = {});
    Object* parent() const { return _parent; }
    const std::vector<Object*>& children() const { return _children; }
    // Becomes the last child of `parent`; with `keep_world` it stays where it is in the world.
    void SetParent(Object& parent, bool keep_world = false);
    void SetSiblingIndex(size_t index);
    // The first descendant of that name, depth first, active or not.
    Object* Find(std::string_view descendant_name) const;
    bool IsWithin(const Object& ancestor) const;  // true of itself too

    // Grows whenever the shape of the tree changes anywhere: an object added, moved, reordered, switched on or off or
    // destroyed, or a component added. What keeps what it found on a walk of the tree walks again once it has grown.
    static uint64_t TreeGeneration();
    // For a change of the same weight that the tree does not see, such as a widget given its first picture.
    static void TreeChanged();

    bool active() const { return _active; }
    bool active_in_scene() const { return _active_in_scene; }
    void SetActive(bool active);

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    Vec3 ToWorld(Vec3 local_point) const;
    Vec3 ToLocal(Vec3 world_point) const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world_position);
    Vec3 Forward() const;
    void LookAt(Vec3 world_point);
    float WorldAlpha() const;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // `T` is a component class, or an interface that one implements.
    template <class T>
    T* Get() const {
        for (const auto& component : _components) {
            if (T* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }

    // On this object or the nearest one above it.
    template <class T>
    T* GetAbove() const {
        T* found = Get<T>();
        return found || !_parent ? found : _parent->GetAbove<T>();
    }

    // On this object or below it, depth first, leaving out what is switched off unless asked.
    template <class T>
    std::vector<T*> GetAllBelow(bool also_inactive = false) const {
        std::vector<T*> all;
        ForEachComponent(also_inactive, [&](Component& component) {
            if (T* found = dynamic_cast<T*>(&component)) all.push_back(found);
        });
        return all;
    }

    template <class T>
    T* GetBelow(bool also_inactive = false) const {
        const auto all = GetAllBelow<T>(also_inactive);
        return all.empty() ? nullptr : all.front();
    }

private:
    friend class Scene;
    friend struct RoutineTask;

    Component& Attach(std::unique_ptr<Component> component);
    void ForEachComponent(bool also_inactive, const std::function<void(Component&)>& visit) const;
    void Detach();
    void RefreshActive();
    void CollectSwitched(std::vector<Component*>& changed);

    Object* _parent = nullptr;
    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    size_t _scene_slot = 0;
    uint32_t _times_switched_off = 0;
    bool _dying = false;
    bool _active = true;
    bool _active_in_scene = true;
};

// With everything below it, at the end of the frame.
void Destroy(Object& object);
void Destroy(Object& object, float after_game_seconds);
// It leaves the tree and its handles read null at once. The memory lasts out the frame, so a button may destroy itself.
void DestroyNow(Object& object);
