/*
 * Moves an object along with the finger that picked it up. The touch router calls `BeginDrag`,
 * then `ContinueDrag` for each move and `EndDrag` once. A single `carried` reference is shared by
 * all items, so a second finger cannot pick up another.
 */
#include "platform/ui/touch/drag_item.h"

#include "platform/ui/widget_walk.h"
#include "platform/ui/widgets/scroll_view.h"

namespace {

constexpr float kRestSeconds = 0.3f;

Ref<DragItem> carried;

}  // namespace

DragItem* DragItem::Carried() {
    return carried;
}

void DragItem::OnCreate() {
    TouchTarget::Of(object());
}

void DragItem::OnDragStart() {
    picked_up.Emit();
}

void DragItem::OnDragRelease(Object* surface) {
    dropped.Emit(surface);
}

bool DragItem::BeginDrag(const Drag& drag) {
    if (carried || !enabled()) return false;
    const auto* scroll = object().GetAbove<ScrollView>();
    // A pull that the scroll view would follow is left to it, unless the finger rested first.
    if (scroll && scroll->WouldScroll(drag) && drag.held_seconds < kRestSeconds) return false;
    carried = this;
    _home = object().position;
    OnDragStart();
    return true;
}

void DragItem::ContinueDrag(const Drag& drag) {
    object().SetWorldPosition(object().WorldPosition() + Vec3(drag.step, 0));
}

void DragItem::EndDrag(const Drag& drag) {
    // Hidden while it was carried, it lands on nothing.
    const Widget* surface = running() ? WidgetWalk::HitTest(drag.point) : nullptr;
    // Cleared, and the position restored, before the handlers hear of the drop.
    carried = nullptr;
    if (returns) object().position = _home;
    OnDragRelease(surface ? &surface->object() : nullptr);
}
