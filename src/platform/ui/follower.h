#pragma once

#include <optional>

#include "platform/base/signal.h"
#include "platform/scene/object.h"

// Keeps its object over something in the world, and destroys it when that is gone.
class Follower : public Component {
public:
    explicit Follower(Ref<Object> followed = nullptr, Vec3 offset = Vec3(0)) : target(followed), world_offset(offset) {}

    Ref<Object> target;
    Vec3 world_offset;
    bool hides_children = true;  // while the target is off screen
    Signal<bool> visibility_changed;

    bool visible() const { return _visible.value_or(false); }

    // Where the main camera shows that point, in the coordinates of `parent`; nothing when it is off screen.
    static std::optional<Vec2> Project(Vec3 world_point, const Object& parent);

private:
    void OnLateFrame() override;

    std::optional<bool> _visible;
};
