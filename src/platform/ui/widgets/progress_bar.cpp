/*
 * Draws a value from 0 to 1 as a partly filled bar, for the plain bar and the slider alike. The
 * slider also turns presses and drags into a value through MoveTo, which reports a change by the
 * player.
 */
#include "platform/ui/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/draw/brush.h"

namespace {

// Never shorter than it is high, so that round ends stay round; less than that is cut off.
void DrawFilled(Brush& brush, const Picture& picture, Rect box, float value, Color color) {
    // In a box of 200 by 20, a value of 0.05 ends at 10: the picture is drawn 20 wide and cut at
    // 10. At 0.5 it is drawn 100 wide, uncut.
    const float end = box.min.x + box.size().x * value;
    box.max.x = std::min(std::max(end, box.min.x + box.size().y), box.max.x);
    if (value > 0)
        brush.DrawPicture(picture, box, color, kWholePicture, end < box.max.x ? Stencil{{kRight, end}} : Stencil());
}

}  // namespace

void ProgressBar::SetValue(float value) {
    _value = ClampFraction(value);
}

void ProgressBar::Draw(Brush& brush) {
    DrawFilled(brush, _picture, layout().padding.Inside(box()), _value, color());
}

void Slider::OnCreate() {
    TouchTarget& target = TouchTarget::Of(object());
    target.pressed.Connect([this, &target](bool down) {
        if (down) MoveTo(target.touch_point());
    });
}

void Slider::SetValue(float value) {
    _value = ClampFraction(value);
}

float Slider::Travel() const {
    // The thumb's middle stays half a thumb from either end. At least 1, because MoveTo divides by
    // it.
    return std::max(size().x - _look.thumb_size, 1.f);
}

void Slider::MoveTo(Vec2 canvas_point) {
    // Local x is 0 in the middle. With a travel of 300, x = 75 gives 0.75, which 5 steps round to
    // 0.8.
    float value = ClampFraction(object().ToLocal({canvas_point, 0}).x / Travel() + 0.5f);
    if (_steps > 0) value = std::round(value * _steps) / _steps;
    // Stored before the signal, so a handler that reads value() gets the new one.
    if (std::exchange(_value, value) != value) changed.Emit(value);
}

bool Slider::BeginDrag(const Drag&) {
    return TouchTarget::Of(object()).enabled();
}

void Slider::ContinueDrag(const Drag& drag) {
    MoveTo(drag.point);
}

void Slider::Draw(Brush& brush) {
    const Rect track = Rect::Around(Vec2(0), {Travel() + _look.track_height, _look.track_height});
    brush.DrawPicture(_look.track, track, kWhite);
    DrawFilled(brush, _look.fill, track, _value, color());
    brush.DrawPicture(_look.thumb, Rect::Around({(_value - 0.5f) * Travel(), 0}, Vec2(_look.thumb_size)), kWhite);
}
