#pragma once

#include "platform/base/signal.h"
#include "platform/scene/object.h"

// Makes its object's widget take touches; the one in front gets them. When disabled (`SetEnabled`) it is drawn
// dimmed and reports nothing, but still keeps touches from what lies behind.
class TouchTarget : public Component {
public:
    static constexpr float kLongPressSeconds = 0.5f;

    // The one on that object, added if need be.
    static TouchTarget& Of(Object& object);

    // Released over the widget, without having become a drag or a long press that someone listens for.
    Signal<> clicked;
    Signal<bool> pressed;
    // Whether it sinks and darkens under the finger.
    bool shows_press = false;

    void OnLongPress(std::function<void()> action) { _long_press = std::move(action); }

    bool held() const { return _held; }
    // Where the finger is or last was, on the canvas.
    Vec2 touch_point() const { return _touch_point; }
    // As if tapped; nothing while disabled.
    void Click();

private:
    friend class TouchRouter;

    void OnCreate() override;

    std::function<void()> _long_press;
    Vec2 _touch_point{0};
    bool _held = false;
};

// Points are the canvas's.
struct Drag {
    Vec2 start, point;
    Vec2 step;           // since the last call
    float held_seconds;  // since the finger went down
};

// A component that can take over a moving finger. Those on the touched object are asked first, then those above it.
class DragHandler {
public:
    virtual bool BeginDrag(const Drag& drag) = 0;
    virtual void ContinueDrag(const Drag& drag) = 0;
    virtual void EndDrag(const Drag& /*drag*/) {}

protected:
    ~DragHandler() = default;
};
