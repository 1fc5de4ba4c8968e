/*
 * Plays a soul's picture once: Setup picks the icon, then MoveUp pops it in, lets it rest and
 * fades it out before destroying the object.
 */
#include "combat/display/battle_mo_hun.h"

#include "core/utils.h"
#include "items/souls/mo_hun.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

void BattleMoHun::OnCreate() {
    theme::Portrait({}, 120).Bind(_icon).Name("soul_banner").Depth(2).BuildInto(object());
}

void BattleMoHun::Setup(eMoHunType type) {
    _icon->SetPicture(MoHun::GetIcon(type));
    Utils::Instance()->Start(MoveUp(), *this);
}

Routine BattleMoHun::MoveUp() {
    object().position = {0, 100, 0};
    object().scale = {0.5f, 0.5f, 1};
    object().alpha = 0;
    tween::FadeTo(object(), 1, 0.25f);
    tween::MoveBy(object(), {0, 10, 0}, 0.3f, Ease::OutSine);
    tween::ScaleTo(object(), Vec3(1), 0.3f, Ease::OutBack);
    co_await Seconds(0.6f);
    tween::FadeTo(object(), 0, 0.25f);
    // Slightly longer than the fade, so that the object is not destroyed while still visible.
    co_await Seconds(0.3f);
    Destroy(object());
}
