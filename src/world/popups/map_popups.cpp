/*
 * Shows short-lived pop-ups that rise, fade and destroy themselves. The two coin tips are built at
 * alpha 0 and stay unseen until the routine started by `Setup` shows them; `MoveUpAndDestroy`
 * starts by itself in `OnStart`. All of them end in `FadeAway`, which destroys the object.
 */
#include "world/popups/map_popups.h"

#include "core/global_things.h"
#include "core/utils.h"
#include "platform/tween/tween.h"
#include "platform/ui/view.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "ui/theme/palette.h"
#include "world/ui_follow_target.h"

namespace {

constexpr int kAboveNames = 20;

View Coins() {
    return Icon(GlobalThings::Instance()->_icon_gold, 56);
}

View Amount() {
    return Text().FontSize(theme::kHeadingSize).TextColor(Color::Hex(0xffd968)).Outline().OneLine();
}

Routine FadeAway(Ref<Object> popup, float after) {
    co_await Seconds(after);
    tween::FadeTo(*popup, 0, 0.5f);
    // Slightly longer than the fade, so the pop-up is invisible by the time it is destroyed.
    co_await Seconds(0.6f);
    Destroy(*popup);
}

// It rises, stands a second, and fades.
Routine RiseAway(Ref<Object> popup) {
    tween::MoveAxisTo(*popup, tween::Axis::Y, popup->position.y + 40, 1, Ease::InOutSine);
    co_await Seconds(1);
    // The pop-up may have been destroyed during the wait. Otherwise it rises until 1 second,
    // stands until 2, has faded at 2.5 and is gone at 2.6.
    if (popup) co_await FadeAway(popup, 1);
}

}  // namespace

void GetGoldTip::OnCreate() {
    // Only this inner part is bound to `_allp` and rises, since the outer object carries the
    // `UIFollowTarget`.
    Stack(Row(Coins().Bind(_icon), Amount().Bind(_count)).Gap(theme::kSmallGap).Bind(_allp))
        .Name("gold_tip")
        .Depth(kAboveNames)
        .BuildInto(object());
    object().alpha = 0;
}

void GetGoldTip::Setup(int count, Object& target, float delay) {
    _count->SetText("+" + std::to_string(count));
    object().Add<UIFollowTarget>().target = &target;
    Utils::Instance()->Start(SetupAsyc(delay), *this);
}

// Without a delay it has risen at 0.5 seconds, begins to fade at 0.9 and is destroyed at 1.5.
Routine GetGoldTip::SetupAsyc(float delay) {
    if (delay > 0) co_await Seconds(delay);
    tween::FadeTo(object(), 1, 0.1f);
    tween::MoveAxisTo(*_allp, tween::Axis::Y, 100, 0.5f, Ease::OutSine);
    co_await Seconds(0.5f);  // risen, it stands a moment before it fades
    co_await FadeAway(&object(), 0.4f);
}

void MapGetGoldTip::OnCreate() {
    Row(Coins(), Amount().Bind(_text)).Gap(theme::kSmallGap).Name("coin_tip").Depth(kAboveNames).BuildInto(object());
    object().alpha = 0;
}

void MapGetGoldTip::Setup(int gold_count, float delay) {
    _text->SetText(std::to_string(gold_count));
    object().alpha = 0;
    Utils::Instance()->Start(ShowUp(delay), *this);
}

Routine MapGetGoldTip::ShowUp(float delay) {
    co_await Seconds(delay);
    object().alpha = 1;
    co_await RiseAway(&object());
}

void MoveUpAndDestroy::OnStart() {
    Utils::Instance()->Start(Showup(), *this);
}

Routine MoveUpAndDestroy::Showup() {
    if (_show_delay > 0) {
        // The routine can switch its own object off and still wake to switch it on, because it
        // runs on `Utils`.
        object().SetActive(false);
        co_await Seconds(_show_delay);
        object().SetActive(true);
    }
    co_await RiseAway(&object());
}
