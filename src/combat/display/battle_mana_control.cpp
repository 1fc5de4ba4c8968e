/*
 * Keeps the mana count and the part-filled bar, and shows both. AddManaPercent settles the new
 * totals at once, then hands the old and new values to a routine that replays the change on the
 * gauge, bar by bar.
 */
#include "combat/display/battle_mana_control.h"

#include <algorithm>
#include <string>

#include "platform/tween/tween.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"

void BattleManaControl::InitMana() {
    _mana_count = 10;
    _mana_percent = 0.5f;
    RefreshManaShow();
}

void BattleManaControl::UseMana(int mana) {
    _mana_count -= mana;
    ShowCount(_mana_count);
}

void BattleManaControl::AddManaPercent(float add_percent, float delay) {
    const int from_count = _mana_count;
    const float from_percent = _mana_percent;
    _mana_percent += add_percent;
    while (_mana_percent >= 1) {
        _mana_percent -= 1;
        ++_mana_count;
    }
    Start(AddManaAsyc(from_count, from_percent, _mana_count, _mana_percent, delay));
}

Routine BattleManaControl::AddManaAsyc(int from_count, float from_percent, int to_count, float to_percent,
                                       float delay) {
    if (delay > 0) co_await Seconds(delay);
    for (;;) {
        // Adding 1.75 to a count of 10 and a bar at 0.5 gives 12 and 0.25. The bar runs from 0.5
        // to 1 in 0.25 seconds, then from 0 to 1 in 0.5, then from 0 to 0.25 in 0.125, with the
        // label going to x11 and x12 between.
        const bool fills = from_count < to_count;
        const float to = fills ? 1 : to_percent;
        const float seconds = (to - from_percent) / 2;
        if (seconds > 0) {
            tween::Value(object(), from_percent * 100, to * 100, seconds,
                         [this](float value) { OnManaValueChange(static_cast<int>(value)); });
            co_await Seconds(seconds);
        }
        // Puts the bar at its end value even where there was no distance to animate.
        OnManaValueChange(static_cast<int>(to * 100));
        if (!fills) break;
        ShowCount(++from_count);
        from_percent = 0;
        OnManaAdded();
    }
}

void BattleManaControl::RefreshManaShow() {
    if (_tex_mana_fill) _tex_mana_fill->SetFill(_mana_percent);
    ShowCount(_mana_count);
}

void BattleManaControl::OnManaValueChange(int value) {
    if (_tex_mana_fill) _tex_mana_fill->SetFill(std::min(1.f, static_cast<float>(value) / 100));
}

void BattleManaControl::ShowCount(int count) {
    if (_lb_mana_count) _lb_mana_count->SetText("x" + std::to_string(count));
}
