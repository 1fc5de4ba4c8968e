#pragma once

#include "platform/scene/object.h"

// A meadow that uses all of the engine's 3D. Zhao Yun ("hero") starts at the origin and walks to wherever the ground
// is touched, with the camera behind him. "rock" stops him, "chest" opens at his touch, and "shrine" is a trigger.
void BuildTestScene(Object& root);

// The walker of the test scene, on "hero".
class TestWalker : public Component {
public:
    // The names of what he has bumped into or entered, in order.
    std::vector<std::string> met;

    void WalkTo(Vec3 target);
    bool walking() const { return _walking; }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void SetWalking(bool walking);

    Vec3 _target{0};
    bool _walking = false;
};
