/*
 * Shows the picture of a used item dropping beside a hero's HUD and then fading away.
 */
#include "ui/inventory/materials/use_item.h"

#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

void UseItem::OnCreate() {
    Icon({}, 96).Bind(_icon).BuildInto(object());
}

void UseItem::Setup(eEquipMatItemType type, Vec3 position) {
    _icon->SetPicture(Picture("EquipMat/" + EquipMatItem::GetIconName(type, 0)));
    // The position is set while the HUD is still the parent, so it is relative to the HUD.
    object().position = position;
    // Beside the HUD, it no longer follows the hero.
    object().SetParent(*object().parent()->parent(), true);
    Utils::Instance()->Start(ShowDrop(), *this);
}

Routine UseItem::ShowDrop() {
    // Each wait equals its tween's length, so the fade starts when the fall ends and the object
    // goes after 0.8 seconds.
    tween::MoveBy(object(), {0, -100, 0}, 0.5f, Ease::OutBounce);
    co_await Seconds(0.5f);
    tween::FadeTo(object(), 0, 0.3f);
    co_await Seconds(0.3f);
    Destroy(object());
}
