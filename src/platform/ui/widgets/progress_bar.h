#pragma once

#include "platform/base/signal.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widget.h"

// Its background is the track. Its picture, in its colour, is stretched over the filled part inside the padding.
class ProgressBar : public Widget {
public:
    explicit ProgressBar(Picture picture = Picture::Solid()) : _picture(std::move(picture)) {}

    float value() const { return _value; }
    // Clamped from 0 to 1; NaN is 0.
    void SetValue(float value);

private:
    void Draw(Brush& brush) override;

    Picture _picture;
    float _value = 0;
};

// A bar that the player sets.
class Slider : public Widget, public DragHandler {
public:
    struct Look {
        Picture track, fill, thumb;
        float track_height = 20;
        float thumb_size = 60;
    };
    explicit Slider(Look look) : _look(std::move(look)) {}

    // By the player, not by `SetValue`.
    Signal<float> changed;

    float value() const { return _value; }
    void SetValue(float value);
    // The number of equal intervals that the player can choose between; 0: any value.
    void SetSteps(int steps) { _steps = steps; }

private:
    void OnCreate() override;
    void Draw(Brush& brush) override;
    bool BeginDrag(const Drag& drag) override;
    void ContinueDrag(const Drag& drag) override;
    void MoveTo(Vec2 canvas_point);
    float Travel() const;

    Look _look;
    float _value = 0;
    int _steps = 0;
};
