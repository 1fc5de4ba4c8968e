#pragma once

#include "platform/scene/object.h"

// Components that hold their object in place, after whatever else has moved it in this frame.

// Keeps a camera on its target. Framing changes `_offset`, and a shake `_offset_add`.
class FixedFollow : public Component {
public:
    Ref<Object> _target;
    bool _target_cam = false;  // follow the main camera instead
    Vec3 _offset{0};
    Vec3 _offset_add{0};

private:
    void OnStart() override;
    void OnLateFrame() override;
};

// Level and unturned at one height in the world, whatever its parents do.
class KeepPosition : public Component {
public:
    float _position_y = 0;

private:
    void OnLateFrame() override;
};

// Undoes what an animation did to the object.
class AnimSP : public Component {
public:
    Vec3 _fixed_pos{0};
    Vec3 _fixed_rot{0};

private:
    void OnLateFrame() override;
};

// Never shows, whatever an animation does.
class LaterUpdateSetScale : public Component {
private:
    void OnLateFrame() override { object().scale = Vec3(0); }
};
