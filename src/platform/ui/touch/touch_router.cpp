/*
 * Turns input events into presses, clicks, long presses and drags on widgets. Each finger that
 * goes down on a touch target gets an entry in `_fingers`, which carries it from `Press` through
 * `Move` to `Release`. It begins by pressing its target and may change over to a drag, which
 * cancels the click. Once a frame, before the new events, `Watch` looks after fingers that send
 * none.
 */
#include "platform/ui/touch/touch_router.h"

#include "platform/input/input.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget_walk.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/scroll_view.h"

namespace {

constexpr float kDragDistance = 24;

DragHandler& HandlerOf(Component& dragger) {
    return dynamic_cast<DragHandler&>(dragger);
}

// Asks the touched object first and then its parents; the first handler whose `BeginDrag` returns
// true gets the drag.
Component* FindDragger(Object& touched, const Drag& drag) {
    for (Object* object = &touched; object; object = object->parent()) {
        for (size_t i = 0; i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            auto* handler = dynamic_cast<DragHandler*>(component);
            if (handler && handler->BeginDrag(drag)) return component;
        }
    }
    return nullptr;
}

void TurnWheel(Vec2 point, float notches) {
    const Widget* hit = WidgetWalk::HitTest(point);
    for (Object* object = hit ? &hit->object() : nullptr; object; object = object->parent()) {
        auto* scroll = object->Get<ScrollView>();
        // A scroll view that returns false passes the turn to the next one above.
        if (scroll && scroll->TurnWheel(notches)) return;
    }
}

}  // namespace

TouchRouter& TouchRouter::Get() {
    return *Canvas::Get().object().Get<TouchRouter>();
}

bool TouchRouter::Outlived(int finger) const {
    const auto found = _fingers.find(finger);
    if (found == _fingers.end() || found->second.up) return false;
    const TouchTarget* target = found->second.target;
    return !target || !target->object().active_in_scene();
}

void TouchRouter::HandleEvents() {
    using Kind = input::Event::Kind;
    // Released fingers stay until the next frame's events, so that questions about them still find
    // an entry meanwhile.
    std::erase_if(_fingers, [](const auto& entry) { return entry.second.up; });
    for (auto& [id, finger] : _fingers) Watch(finger);

    for (const input::Event& event : input::Events()) {
        const Vec2 point = Canvas::FromScreen(event.position);
        if (event.kind == Kind::Down) {
            Press(event.finger, point);
        } else if (event.kind == Kind::Move || event.kind == Kind::Up) {
            const auto found = _fingers.find(event.finger);
            // Fingers that went down beside every widget have no entry and are ignored.
            if (found == _fingers.end() || found->second.up) continue;
            Move(found->second, point);
            if (event.kind == Kind::Up) Release(found->second);
        } else if (event.kind == Kind::Wheel) {
            TurnWheel(point, event.wheel);
        } else if (InputField* field = InputField::Focused()) {
            field->Type(event);
        }
    }
}

void TouchRouter::Press(int id, Vec2 point) {
    // The finger went down again without a release being seen. Its old press and drag end without
    // a click.
    if (auto lost = _fingers.extract(id)) {
        LetGoOfTarget(lost.mapped());
        EndDrag(lost.mapped());
    }
    Widget* hit = WidgetWalk::HitTest(point);
    if (InputField* field = InputField::Focused(); field && field != hit) field->Blur();
    if (!hit) return;
    if (auto* scroll = hit->object().GetAbove<ScrollView>()) scroll->ScrollTo(scroll->offset());

    TouchTarget& target = *hit->touch_target();
    // A second finger on the same widget must not click it twice.
    const bool presses = target.enabled() && !target._held;
    // Must read `_held` before it is set below. A disabled target cannot be clicked but can still
    // start a drag, while a second finger on a held one does neither.
    _fingers[id] = {&target, point, point, timing::RealNow(), nullptr, presses, !target._held};
    if (!presses) return;
    target._held = true;
    target._touch_point = point;
    target.pressed.Emit(true);
}

Drag TouchRouter::DragOf(const Finger& finger, Vec2 step) {
    return {finger.start, finger.point, step, static_cast<float>(timing::RealNow() - finger.down_at)};
}

void TouchRouter::Move(Finger& finger, Vec2 point) {
    Vec2 step = point - std::exchange(finger.point, point);
    if (finger.target) finger.target->_touch_point = point;
    if (finger.may_drag && finger.target && glm::distance(point, finger.start) > kDragDistance) {
        // The first step covers the whole way from the start, so a drag loses nothing to the
        // threshold. If no handler accepts, the next move asks again.
        step = point - finger.start;
        finger.dragger = FindDragger(finger.target->object(), DragOf(finger, step));
        if (finger.dragger) LetGoOfTarget(finger);
    }
    if (finger.dragger) HandlerOf(*finger.dragger).ContinueDrag(DragOf(finger, step));
}

void TouchRouter::Release(Finger& finger) {
    finger.up = true;
    const Ref<TouchTarget> target = finger.target;
    const Widget* hit = target && finger.may_click ? WidgetWalk::HitTest(finger.point) : nullptr;
    // Settled before letting go, which clears `may_click`. The handlers called next may destroy
    // the target, so the reference is tested again before the click.
    const bool clicks = hit && hit->touch_target() == target;
    LetGoOfTarget(finger);
    EndDrag(finger);
    if (clicks && target) target->Click();
}

// What happens to a finger that does not move: a long press, or its widget going away.
void TouchRouter::Watch(Finger& finger) {
    // A dragger that stopped running is told of the end while the finger is still down.
    if (finger.dragger && !finger.dragger->running()) EndDrag(finger);
    TouchTarget* target = finger.target;
    if (!target || !finger.may_click) return;
    if (!target->running()) return LetGoOfTarget(finger);
    if (target->_long_press && DragOf(finger, {}).held_seconds >= TouchTarget::kLongPressSeconds) {
        // Copied first, because handlers of `pressed` may change the target. Letting go before the
        // action also means that the later release does not click.
        const auto action = target->_long_press;
        LetGoOfTarget(finger);
        action();
    }
}

void TouchRouter::LetGoOfTarget(Finger& finger) {
    const bool was_pressing = std::exchange(finger.may_click, false);
    finger.may_drag = false;
    // Only the finger that pressed may clear `_held`, and only once, so repeated calls do no harm.
    if (!finger.target || !was_pressing) return;
    finger.target->_held = false;
    finger.target->pressed.Emit(false);
}

void TouchRouter::EndDrag(Finger& finger) {
    // The dragger is cleared before it is told, so it hears of the end once.
    if (Component* dragger = std::exchange(finger.dragger, nullptr)) HandlerOf(*dragger).EndDrag(DragOf(finger, {}));
}
