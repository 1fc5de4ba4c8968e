/*
 * Draws the bubble over an obstacle and turns a click on it into the use of an item. OnCreate
 * binds the pictures that RefreshState recolours, and SetTarget must come before any click, since
 * it gives the owner and the item. The click only emits a signal of MapControl; breaking the
 * obstacle is left to whoever listens.
 */
#include "world/things/use_item_tip.h"

#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "world/map/map_control.h"
#include "world/ui_follow_target.h"

void UseItemTip::OnCreate() {
    const View bubble = Icon().Size(132).Bind(_bg).Add(Icon({}, 88).Bind(_icon));
    Stack(Column(bubble, Icon(Picture("MapThings/Pointer"), 40).Bind(_arrow))
              .AlignItems(Align::Centre)
              .Name("use_item")
              .OnClick([this] { OnClickItem(); })
              .Offset(0, 330))
        .With<UIFollowTarget>()
        .Bind(_follow)
        .BuildInto(object());
}

void UseItemTip::SetTarget(MapThingControl& owner, eEquipMatItemType type) {
    _owner = &owner;
    _follow->target = &owner.object();
    _type = type;
    RefreshState();
}

void UseItemTip::RefreshState() {
    // Read anew at each call, so the bubble shows the bar as it was at the last refresh.
    const bool at_hand = MapControl::Instance()->_quick_bar_holds(_type);
    _bg->SetPicture(Picture(at_hand ? "MapThings/ItemAtHand" : "MapThings/ItemMissing"));
    _icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(_type, 0)));
    _icon->SetAlpha(at_hand ? 1 : 0.5f);
    _arrow->SetColor(at_hand ? Color{0, 0.55f, 0.66f} : Color{0.5f, 0.5f, 0.5f});
}

void UseItemTip::OnClickItem() {
    MapControl& map = *MapControl::Instance();
    // The bar is asked again here rather than trusting the look, and the owner is tested because
    // the bubble is not its child.
    if (map._quick_bar_holds(_type) && _owner && _owner->CanUseItem()) return map._item_used_on.Emit(_type, *_owner);
    Utils::ShowTip(text::Format("tip_need_item_x", EquipMatItem::GetName(_type, 0)));
}

void UseItemTip::HideAndDestroy() {
    tween::FadeTo(object(), 0, 0.3f);
    // The second leaves time for the fade of 0.3 to end before the object goes.
    Destroy(object(), 1);
}
