#pragma once

#include "platform/scene/component.h"

// Makes the button on its object click again and again while it is held. It counts real time.
class RepeatButtons : public Component {
public:
    void OnPress(bool isPressed);
    void PerformAction();

    float delay = 1;
    float interval = 0.25f;

private:
    void OnCreate() override;
    void OnDisable() override { mIsPressed = false; }
    void OnFrame() override;

    bool mIsPressed = false;
    double mNextClick = 0;
};
