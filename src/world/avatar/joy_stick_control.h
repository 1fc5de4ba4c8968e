#pragma once

#include <optional>
#include <vector>

#include "core/singleton.h"
#include "platform/base/math.h"

class PanelAlphaTo;

// Turns touches on the map into walking: a joystick, and taps on the ground.
class JoyStickControl : public Singleton<JoyStickControl> {
public:
    enum ControlSet { kBoth = 0, kJoystickOnly = 1, kTapOnly = 2 };

    JoyStickControl() { inst = this; }

    void StopControl(bool stop) { _stop_control = stop; }
    bool IsStopControl() const { return _stop_control; }
    // Sends the hero there round whatever stands in the way, or to the `thing` that was tapped there, until he touches
    // it. False when no way leads there, and he walks only as near as he can.
    bool SetMoveTarget(Vec3 target, const Object* thing = nullptr);
    void HideMoveSign();
    // What a tap walks the hero up to: one he talks to, a chest or an altar, a foe.
    static bool IsSoughtOut(const Object& thing);
    // What a tap at that point of the screen does: it walks the hero to the ground under it, or up to the `thing` that
    // the finger is on. Nothing when no ground lies under it.
    struct Tap {
        Vec3 ground;
        const Object* thing = nullptr;
    };
    static std::optional<Tap> WhatATapMeets(Vec2 screen);
    // The person whose name over his head is under that point of the canvas, if one who answers is.
    static const Object* NameUnder(Vec2 point);

    // The options choose it.
    std::function<int()> _control_set = [] { return kBoth; };
    Ref<PanelAlphaTo> _joystick_p;

private:
    // Those on the map now whom a tap on their drawn figure meets: the people who answer, the foes that stand, and the
    // chests and altars still shut.
    static std::vector<const Object*> Figures();
    // Whether it stands on the map now and a tap still walks up to it.
    static bool Answers(const Object& thing);
    // How far along the ray, within `up_to`, it meets the figure as it is drawn (the box of each of its models); none
    // when it passes him by.
    static std::optional<float> DrawnAlong(const Object& figure, const Ray& ray, float up_to);
    void OnCreate() override;
    void OnLateFrame() override;
    void Steer();
    // True when it sent the hero somewhere. `start` is where the finger went down.
    bool CheckJoyStick(Vec2 pointer, Vec2 start, bool just_clicked);
    void JoystickBack();

    Ref<Object> _joystick;  // the knob
    Ref<Object> _move_sign;
    float _joystick_range = 100;
    bool _joystick_pressed = false;
    Vec2 _move_dir{0};
    float _move_input_cd = 0;
    bool _stop_control = false;
    int _freed_finger = -1;     // held since before the cover it went down on faded
    bool _told_no_way = false;  // during this touch
};
