/*
 * A press or release sets the held flag and a deadline `delay` seconds ahead; each frame past the
 * deadline while held sends one click and moves the deadline on by `interval`.
 */
#include "ui/inventory/repeat_buttons.h"

#include "platform/scene/timing.h"
#include "platform/ui/touch/touch_target.h"

void RepeatButtons::OnCreate() {
    TouchTarget::Of(object()).pressed.Connect(*this, [this](bool down) { OnPress(down); });
}

void RepeatButtons::OnPress(bool isPressed) {
    mIsPressed = isPressed;
    mNextClick = timing::RealNow() + delay;
}

void RepeatButtons::OnFrame() {
    if (!mIsPressed || timing::RealNow() < mNextClick) return;
    mNextClick = timing::RealNow() + interval;
    PerformAction();
}

void RepeatButtons::PerformAction() {
    TouchTarget::Of(object()).Click();
}
