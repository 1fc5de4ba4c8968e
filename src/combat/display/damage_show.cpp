/*
 * Builds a floating number and runs its short life. Setup composes the text, books the object's
 * removal and starts a routine that pops the number in, then dims and hides it, while OnFrame
 * carries it along its arc. Routine and arc each wait out the same delay.
 */
#include "combat/display/damage_show.h"

#include "core/global_things.h"
#include "core/utils.h"
#include "platform/base/random.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

void DamageShow::OnCreate() {
    Stack(Stack(Row(Icon({}, 44).Hidden().Bind(_icon), theme::WorldText().FontSize(52).Bind(_damage_value))
                    .Gap(4)
                    .Bind(_leaper))
              .Bind(_lift))
        .Name(kName)
        .Depth(GlobalThings::Instance()->TakeDamageDepth())
        .BuildInto(object());
}

void DamageShow::Setup(int64_t damage, std::string pre, std::string suffix, float delay, bool left_or_right,
                       bool is_crit, std::string icon_path) {
    _delay = delay;
    if (left_or_right) _init_v.x = -_init_v.x;
    // Counted from the end of the delay, so a late number has as long as a prompt one.
    Destroy(object(), delay + 1.5f);
    // The sign is dropped here, so a plus or minus has to come in `pre`.
    const std::string number = damage == 0 ? "" : Utils::GetNumberStr(std::abs(static_cast<double>(damage)), 2);
    std::string text = pre + (is_crit ? "[ff4400]" : "") + number + "[ffffff]" + suffix;
    Utils::Instance()->Start(SetupAsyc(std::move(text), delay, is_crit, std::move(icon_path)), *this);
}

Routine DamageShow::SetupAsyc(std::string text, float delay, bool is_crit, std::string icon_path) {
    if (delay > 0) co_await Seconds(delay);
    _leaper->position.y += Random::Cosmetic().Range(-2.f, 2.f);
    if (is_crit) object().scale = {1.5f, 1.5f, 1};
    _damage_value->SetText(text);
    _icon->object().SetActive(!icon_path.empty());
    if (!icon_path.empty()) _icon->SetPicture(Picture("DamageIcon/" + icon_path));
    // The pop scales only the inner part, so a critical hit's 1.5 on the object remains.
    _leaper->scale = Vec3(0.25f);
    tween::ScaleTo(*_leaper, Vec3(1), 0.25f, Ease::OutBack);

    co_await Seconds(0.6f);
    _leaper->alpha = 0.5f;
    tween::MoveBy(object(), {0, 50, 0}, 0.4f, Ease::Linear);
    co_await Seconds(0.2f * timing::Scale());
    _leaper->alpha = 0;
}

void DamageShow::OnFrame() {
    if (_delay > 0) {
        _delay -= timing::Delta();
        return;
    }
    // Rising at 550 and losing 2000 a second, it peaks after about 0.275 seconds, some 76 units
    // up.
    _leaper->position += _init_v * timing::Delta();
    _init_v.y += _drop_speed * timing::Delta();
}
