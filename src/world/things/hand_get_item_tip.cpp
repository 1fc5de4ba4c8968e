/*
 * Puts a bobbing hand over an object on the map and passes a tap on it to that object's
 * `HandGettable`.
 */
#include "world/things/hand_get_item_tip.h"

#include "core/global_things.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "world/ui_follow_target.h"

HandGetItemTip& HandGetItemTip::ShowOver(Object& owner) {
    auto& hand = GlobalThings::Instance()->_hud_p->AddChild("hand").Add<HandGetItemTip>();
    hand.SetTarget(owner);
    return hand;
}

void HandGetItemTip::OnCreate() {
    const View button = theme::RoundButton("hand_get", Picture("MapThings/Hand"), [this] { OnClickItem(); });
    // Three layers keep the movements apart: the outer one follows the owner, the middle one holds
    // the offset and `_icon` alone bobs.
    Stack(Stack(Stack(button).Bind(_icon)).Offset(0, 250)).With<UIFollowTarget>().Bind(_follow).BuildInto(object());
    tween::MoveBy(*_icon, {0, 22, 0}, 0.6f, Ease::InOutSine).PingPong();
}

void HandGetItemTip::SetTarget(Object& owner) {
    _follow->target = _owner = &owner;
}

void HandGetItemTip::OnClickItem() {
    if (_owner) _owner->Get<HandGettable>()->OnClickHandGet();
}
