#pragma once

#include <map>

#include "platform/ui/touch/touch_target.h"

// Turns the frame's input events into presses, clicks, drags and typing. It lives on the canvas.
class TouchRouter : public Component {
public:
    static TouchRouter& Get();

    void HandleEvents();
    bool Took(int finger) const { return _fingers.contains(finger); }
    // Whether the widget that took that finger has gone from the screen while it stays down, as a cover does that
    // fades once a scene change is over.
    bool Outlived(int finger) const;

private:
    // One that went down on a widget.
    struct Finger {
        Ref<TouchTarget> target;
        Vec2 start{0}, point{0};
        double down_at = 0;
        Ref<Component> dragger;
        bool may_click = true;
        bool may_drag = true;
        bool up = false;
    };

    void Press(int id, Vec2 point);
    static void Move(Finger& finger, Vec2 point);
    static void Release(Finger& finger);
    static void Watch(Finger& finger);
    static void LetGoOfTarget(Finger& finger);
    static void EndDrag(Finger& finger);
    static Drag DragOf(const Finger& finger, Vec2 step);

    std::map<int, Finger> _fingers;
};
