/*
 * Slides its content behind a clipped window. Dragging, the wheel and ScrollTo change _offset
 * through MoveTo, which clamps it and asks for a layout; ArrangeChildren then measures the
 * content, renews _range, clamps the offset again and places the content and the bar. During a
 * drag OnFrame keeps a running speed, and after it lets that speed carry the content on until it
 * fades or reaches an end.
 */
#include "platform/ui/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_pass.h"

namespace {

constexpr float kWheelStep = 140;
constexpr float kFriction = 4;      // per second
constexpr float kSpeedMemory = 30;  // per second: how soon a pause before letting go cancels the fling
// Ends a fling, since a speed that decays by a factor never reaches 0.
constexpr float kSlowest = 20;
constexpr float kBarWidth = 8, kBarMargin = 4, kShortestBar = 60;

}  // namespace

void ScrollView::OnCreate() {
    SetClips(true);
    TouchTarget::Of(object());
    _bar = &object().AddChild("scroll_bar").Add<Widget>();
    _bar->EditLayout().anchor = kCentre;
    _bar->SetDepth(1);
    SetBar(Picture::Solid(), kWhite.WithAlpha(0.3f));
}

void ScrollView::SetBar(Picture picture, Color tint) {
    _bar->SetBackground(std::move(picture), tint);
}

Widget* ScrollView::Content() const {
    const auto children = LayoutPass::InFlow(*this);
    return children.empty() ? nullptr : children.front();
}

Vec2 ScrollView::MeasureChildren(float width) {
    Widget* content = Content();
    // Across a horizontal view the content may be as wide as it likes; the view itself asks for no
    // more than the width it was offered.
    const Vec2 needed = content ? LayoutPass::Measure(*content, vertical() ? width : kUnbounded) : Vec2(0);
    return {vertical() ? needed.x : std::min(needed.x, width), needed.y};
}

void ScrollView::ArrangeChildren() {
    _range = 0;
    if (Widget* content = Content()) {
        const Rect area = layout().padding.Inside(box());
        const int axis = vertical() ? 1 : 0;
        Vec2 extent = area.size();
        const float needed = LayoutPass::Measure(*content, vertical() ? extent.x : kUnbounded)[axis];
        // An excess of up to one unit counts as fitting. Content of 1000 in a window of 600 gives
        // a range of 400.
        if (needed > extent[axis] + 1) _range = needed - extent[axis];
        extent[axis] += _range;
        // The range may have shrunk since the offset was set.
        _offset = std::clamp(_offset, 0.f, _range);
        LayoutPass::Place(*this, *content,
                          FromTopLeft(area, vertical() ? Vec2(0, -_offset) : Vec2(-_offset, 0), extent));
    }
    PlaceBar();
}

void ScrollView::PlaceBar() {
    _bar->object().alpha = _range > 0 ? 1 : 0;
    if (_range <= 0) return;
    const Rect area = Rect::Around(Vec2(0), size() - 2 * kBarMargin);
    const float window = vertical() ? area.size().y : area.size().x;
    // As long a part of the window as the window is of the content: 600 with a range of 400 gives
    // 360. At offset 200 the bar then starts at 240 * 200 / 400 = 120.
    const float length = std::max(window * window / (window + _range), kShortestBar);
    const float start = (window - length) * _offset / _range;
    LayoutPass::Place(*this, *_bar,
                      vertical() ? FromTopLeft(area, {area.size().x - kBarWidth, start}, {kBarWidth, length})
                                 : FromTopLeft(area, {start, area.size().y - kBarWidth}, {length, kBarWidth}));
}

void ScrollView::MoveTo(float offset) {
    offset = std::clamp(offset, 0.f, _range);
    if (std::exchange(_offset, offset) != offset) Invalidate();
}

void ScrollView::ScrollTo(float offset) {
    _speed = 0;
    // The range of content that was only just added is not known yet.
    if (offset > _range) Canvas::LayOut();
    MoveTo(offset);
}

void ScrollView::Reveal(Object& descendant) {
    // The positions and sizes read below come from the last layout, so that has to be current.
    Canvas::LayOut();
    const Vec2 centre(object().ToLocal(descendant.WorldPosition()));
    const Rect area = layout().padding.Inside(box());
    // How far the descendant's middle may be from the window's while it is still wholly in view:
    // 250 for 100 in 600. If it lies 300 below the middle, the view moves by just 50. A descendant
    // larger than the window is centred.
    const float play = std::max(std::abs(Along(area.size())) - std::abs(Along(Widget::Of(descendant).size())), 0.f) / 2;
    const float to_middle = Along(area.centre() - centre);
    ScrollTo(_offset + to_middle - std::clamp(to_middle, -play, play));
}

bool ScrollView::TurnWheel(float notches) {
    ScrollTo(_offset - notches * kWheelStep);
    // True at either end of the range too, as long as the content can scroll at all.
    return _range > 0;
}

bool ScrollView::WouldScroll(const Drag& drag) const {
    const Vec2 pull = drag.point - drag.start;
    // The pull has to run mostly along the view's own axis; an exactly diagonal one counts as
    // vertical.
    return enabled() && _range > 0 && vertical() == (std::abs(pull.y) >= std::abs(pull.x));
}

bool ScrollView::BeginDrag(const Drag& drag) {
    _dragging = WouldScroll(drag);
    return _dragging;
}

void ScrollView::ContinueDrag(const Drag& drag) {
    // Summed, because one frame may bring several steps. The move below is not ScrollTo, which
    // would wipe out the speed.
    _dragged_this_frame += Along(drag.step);
    MoveTo(_offset + Along(drag.step));
}

void ScrollView::EndDrag(const Drag&) {
    _dragging = false;
}

void ScrollView::OnFrame() {
    const float seconds = timing::RealDelta();
    const float dragged = std::exchange(_dragged_this_frame, 0.f);
    if (_dragging) {
        // Blends this frame's speed with the earlier one by elapsed time, not by frame count.
        // Holding still for 0.1 seconds leaves exp(-3), about 5%, of the speed.
        if (seconds > 0) _speed = std::lerp(dragged / seconds, _speed, std::exp(-kSpeedMemory * seconds));
    } else if (std::abs(_speed) > kSlowest) {
        MoveTo(_offset + _speed * seconds);
        // Drops to 0 at an end. Elsewhere a fling of 1000 units per second lasts about ln(50) / 4,
        // or one second.
        _speed *= _offset > 0 && _offset < _range ? std::exp(-kFriction * seconds) : 0;
    }
}
