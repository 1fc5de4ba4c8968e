/*
 * Runs the clock, the effect and the badge of one state. PassTime is the regular entry: a kind
 * with a period gathers time and fires TriggerState, which spends one unit of _duration per tick,
 * while a timed kind has its _duration run down at the ClockRate. ReduceTime instead spends uses.
 * An ending goes through DestroyState, which dismisses the badge but does not touch the list the
 * entry stands in, so the caller must unlist it on a true result.
 */
#include "combat/states/battle_state_control.h"

#include "combat/states/over_time.h"
#include "core/utils.h"
#include "platform/base/numbers.h"
#include "platform/tween/tween.h"
#include "story/map_buff_manager.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"

using enum eStateType;

namespace {

constexpr float kHealingPeriod = 0.8f;

// 0 for a state that does not tick.
float PeriodOf(eStateType type) {
    const Affliction* affliction = FindAffliction(type);
    return affliction ? affliction->period : type == ReLiao ? kHealingPeriod : 0;
}

// Deals one tick. The two reductions multiply, with a truncation after each: 200 damage, lowered
// by 25 percent and then by a WuXing of 50 on an enemy, comes to 150 and then 75.
void Afflict(CharControl& unit, const Affliction& affliction, int64_t damage) {
    auto lower = [&damage](float factor) { damage = Truncate(static_cast<float>(damage) * factor); };
    // A reduction of 100 or more leaves nothing, never a negative amount.
    if (const float less = unit._charAttribute.*affliction.lowered_by; less > 0) lower(std::max(0.f, 1 - less / 100));
    const float damping = unit.isEnemy() ? MapBuffManager::Instance()->GetBuffValue(eMapBuffType::WuXing) : 0;
    // An enemy keeps at least a tenth of the tick, however strong the buff.
    if (damping > 0) lower(std::clamp(1 - damping / 100, 0.1f, 1.f));

    // The healing uses the damage as already reduced, so resistance lowers it too.
    if (affliction.state == ZhongDu && unit._charAttribute.AddHPWhenZhongDu) {
        unit.AddHP(damage, false, true, 0.1f);
    } else {
        unit.TakeDamage(
            {.damage = damage, .damage_type = affliction.element, .o_prefix = StateData::GetName(affliction.state)});
    }
}

}  // namespace

bool BattleStateControl::IsPool(eStateType type) {
    return type == HuDun || type == YuanSuHuDun || type == XianXueFuMo;
}

void BattleStateControl::OnCreate() {
    Stack(Stack(Icon({}, 46).Alpha(0.35f).Bind(_icon_bg), Icon({}, 46).Bind(_icon),
                // Within the badge, so that a count never reaches the level and the bars under the row of states.
                theme::WorldText().FontSize(28).Bind(_value).Anchor(kBottom).Offset(0, -2))
              .Size(56)
              .Background(Picture("Theme/Rounded"), theme::kInk.WithAlpha(0.8f))
              .Bind(_badge))
        .BuildInto(object());
    _icon->SetFillMode(FillMode::Radial);
}

void BattleStateControl::Setup(const StateData& state) {
    _state = state;
    _is_show_icon = StateData::IsShowIcon(state._type);
    _badge->SetActive(_is_show_icon);
    if (!_is_show_icon) return;
    for (Sprite* picture : {_icon.get(), _icon_bg.get()})
        picture->SetPicture(Picture("StateIcons/" + StateData::GetBase(state._type)));
    RefreshValue();
}

void BattleStateControl::RefreshValue() {
    if (PeriodOf(_state._type) > 0) {
        _value->SetText(std::to_string(Truncate(_state._duration)));
    } else if (IsPool(_state._type)) {
        _value->SetText(Utils::GetNumberStr(static_cast<double>(_state._value), 1));
    } else if (StateData::IsUseTime(_state._type)) {
        // A last remaining use shows no number.
        _value->SetText(_state._use_time >= 2 ? std::to_string(_state._use_time) : "");
    } else {
        _icon->SetFill(1);
        // The fill is measured from here. A state with 4 left that is merged with one of 6 shows a
        // full ring again and stands at half when 3 remain.
        _duration_orig = _state._duration;
    }
}

bool BattleStateControl::PassTime(float delta_time, CharControl& unit) {
    if (const float period = PeriodOf(_state._type); period > 0 && (_effect_time += delta_time) >= period) {
        // Subtracting the period instead of clearing the time carries the rest over: at a period
        // of 0.5, a gathered 0.6 leaves 0.1. One call fires at most one tick.
        _effect_time -= period;
        return TriggerState(unit, true);
    }
    if (!_state.IsDuration()) return false;
    _state._duration -= delta_time * ClockRate(unit);
    if (_state._duration <= 0) {
        DestroyState();
        return true;
    }
    if (_duration_orig > 0) _icon->SetFill(_state._duration / _duration_orig);
    return false;
}

// How fast the state's time runs. Debuffs pass 1.5 times as fast on elites and twice as fast on
// elite bosses, and the unit's own stats speed up three kinds further. A YunXuan on such a boss
// with a stat of 5 runs at 2 * 1.2 = 2.4.
float BattleStateControl::ClockRate(const CharControl& unit) const {
    const CharAttribute& sheet = unit._charAttribute;
    const float rank = _state.IsBuff() || !unit.isElite() ? 1 : unit.IsBoss() ? 2 : 1.5f;
    float shortened = 0;
    if (_state._type == YunXuan) shortened = 0.04f * sheet.Stun_reduce_time();
    if (_state._type == ShiMing) shortened = 0.04f * sheet.Blind_reduce_time();
    if (_state._type == MeiHuo) shortened = 0.08f * sheet.Meihuo_reduce_time();
    return rank * (1 + std::max(0.f, shortened));
}

bool BattleStateControl::TriggerState(CharControl& unit, bool is_reduce_time) {
    // Only the kinds that act over time tick; any other has no tick to spend.
    if (is_reduce_time && PeriodOf(_state._type) > 0) {
        // For ticking kinds _duration counts ticks, not seconds: a length of 3 hits three times,
        // and the third hit also ends the state.
        _state._duration -= 1;
        RefreshValue();
    }
    if (const Affliction* affliction = FindAffliction(_state._type)) Afflict(unit, *affliction, _state._value);
    if (_state._type == ReLiao) unit.AddHPByPercent(static_cast<float>(_state._value) * 0.0033f, false, true, 0);
    // Read after the effect, because the tick itself may have killed the unit.
    const bool ended = unit.IsDead() || _state._duration <= 0;
    if (ended) DestroyState();
    return ended;
}

bool BattleStateControl::ReduceTime(float delay) {
    // FanJi gives up all its uses at once; other kinds lose one.
    _state._use_time = _state._type == FanJi ? 0 : _state._use_time - 1;
    const bool ended = _state._use_time <= 0;
    // The count and the answer are settled now, and only the badge waits for the delay.
    CallLater(delay, [this, ended] { ended ? DestroyState() : RefreshValue(); });
    return ended;
}

void BattleStateControl::DestroyState() {
    // A second call does nothing, so an entry may be dismissed from several places.
    if (std::exchange(_destroyed, true)) return;
    if (_state._relative_3d_effect) Destroy(*_state._relative_3d_effect);
    tween::ScaleTo(*_badge, {1.3f, 1.3f, 1}, 0.5f);
    tween::MoveAxisTo(*_badge, tween::Axis::Y, 10, 0.5f);
    // On the battle's clock, as the grow, the rise and the end are: at any speed it is gone as the entry goes.
    tween::Value(*_badge, _badge->alpha, 0, 0.5f, [badge = Ref<Object>(_badge)](float alpha) {
        if (badge) badge->alpha = alpha;
    });
    // kLeaveTime outlasts the half-second tweens, so they finish before the object goes.
    Destroy(object(), kLeaveTime);
}
