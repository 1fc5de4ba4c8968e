/*
 * Turns every item that the three bags report as obtained into a toast. Both ShowGetItemTip
 * overloads get their toast from Place, which hangs it at _pos_y and moves that offset down for
 * the next one. OnFixedStep returns the offset to the top after a pause. The two placements share
 * the offset and the timer.
 */
#include "ui/inventory/global_show_get_item_tip.h"

#include "core/utils.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/scene/timing.h"
#include "platform/ui/canvas.h"
#include "ui/inventory/show_get_tip.h"

void GlobalShowGetItemTip::OnCreate() {
    _show_getitem_tip_obj = View::Of<ShowGetTip>().Name("obtained");
    // A long run of toasts goes on past the foot of the screen. The column has a place of its own under the purse,
    // and the map may move it aside from there (`Extent`).
    const Vec2 size = ShowGetTip::kSize;
    // The middle stack is the fixed home and the inner, bound one is the column that may be
    // shifted inside it.
    Stack(
        Stack(Stack().Size(size.x, size.y).Bind(_show_getitem_tip_p)).Size(size.x, size.y).Anchor(kTop).Offset(0, -130))
        .Cover()
        .Clip()
        .Build(Canvas::Layer(CanvasLayer::Tips))
        .SetSiblingIndex(0);

    EquipmentBag::Instance()->obtained.Connect(
        *this, [this](const auto& item, bool auto_fenjie) { ShowGetItemTip(*item, true, auto_fenjie); });
    MaterialBag::Instance()->obtained.Connect(*this,
                                              [this](const auto& stack) { ShowGetItemTip(*stack, true, false); });
    SoulBag::Instance()->obtained.Connect(*this, [this](const auto& soul) { ShowGetItemTip(*soul, true); });
}

void GlobalShowGetItemTip::ShowGetItemTip(const ItemBase& item, bool top_or_center, bool auto_fenjie) {
    Place(top_or_center).ShowTip(item, !top_or_center, auto_fenjie);
}

void GlobalShowGetItemTip::ShowGetItemTip(const MoHun& item, bool top_or_center) {
    Place(top_or_center).ShowTip(item, !top_or_center);
}

ShowGetTip& GlobalShowGetItemTip::Place(bool top_or_center) {
    Object& parent = top_or_center ? *_show_getitem_tip_p : *Utils::Instance()->_tip_dlg;
    Object& toast = Utils::QuickInstantiate(_show_getitem_tip_obj, parent);
    toast.position.y = _pos_y;
    // Every toast restarts the wait, so toasts less than 1.5 seconds apart keep going down: 0,
    // -150, -300.
    _reset_pos_cd = 1.5f;
    _pos_y -= 150;
    return *toast.Get<ShowGetTip>();
}

Rect GlobalShowGetItemTip::Extent() const {
    // Measuring from the parent keeps the column's own shift out of the result.
    const Object& home = *_show_getitem_tip_p->parent();
    const Vec2 at(home.WorldPosition());
    Rect column;
    for (const Object* toast : _show_getitem_tip_p->children()) {
        const Rect box = Rect::Around(at + Vec2(toast->position), ShowGetTip::kSize);
        // The first box replaces the empty rectangle, whose corners would otherwise count in the
        // minimum and maximum.
        column = column.empty() ? box : Rect{glm::min(column.min, box.min), glm::max(column.max, box.max)};
    }
    return column;
}

void GlobalShowGetItemTip::OnFixedStep() {
    if (_reset_pos_cd > 0) _reset_pos_cd -= timing::Delta();
    if (_reset_pos_cd <= 0) _pos_y = 0;
}
