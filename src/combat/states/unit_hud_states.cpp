/*
 * Keeps the list of states on a unit, at most one entry per kind, and lays out their badges.
 * AddState either merges into the standing entry or creates one; BattleUpdate lets each entry pass
 * time and unlists those that end. An entry leaves _state_list at once while its badge is still
 * fading, so queries no longer see it. Changes to the list are followed by a new layout, except
 * when all are cleared.
 */
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "platform/text/text.h"
#include "units/char_control.h"

using enum eStateType;

namespace {

// The most a pool may hold: a shield on a unit with a Life of 100 stops at 2000. The 64-bit factor
// keeps the product for XianXueFuMo from overflowing an int.
int64_t PoolCap(eStateType type, const CharControl& bearer) {
    return type == XianXueFuMo ? int64_t{200} * bearer.GetAvgDamage() : 20 * bearer._charAttribute.Life();
}

void Merge(StateData& standing, const StateData& added, const CharControl& bearer) {
    const eStateType type = added._type;
    if (BattleStateControl::IsPool(type)) {
        // Pools add up to the cap: with a cap of 2000, 1800 and 500 make 2000.
        standing._value = std::min(standing._value + added._value, PoolCap(type, bearer));
    } else if (type != RuoDianBaoLu) {
        // Other kinds keep the stronger value, except RuoDianBaoLu, whose first value stands.
        standing._value = std::max(standing._value, added._value);
    }
    if (StateData::IsUseTime(type)) {
        const int most = type == RongHua || type == HanLiu ? 9 : type == FanJi ? 6 : 5;
        // Uses add up to the kind's limit: 4 and 3 make 5 for an ordinary kind. The sum is taken
        // in 64 bits so that it cannot overflow before the limit applies.
        standing._use_time = Saturate(std::min<int64_t>(most, int64_t{standing._use_time} + added._use_time));
    }
    // The longer duration wins; durations are not added.
    standing._duration = std::max(standing._duration, added._duration);
}

}  // namespace

BattleStateControl* UnitHudInfoControl::FindState(eStateType type) const {
    for (BattleStateControl* entry : _state_list) {
        // The list holds references that can turn null, hence the test before each use.
        if (entry && entry->GetState()._type == type) return entry;
    }
    return nullptr;
}

bool UnitHudInfoControl::AddState(StateData state, const CharControl& target) {
    const bool pool = BattleStateControl::IsPool(state._type);
    BattleStateControl* standing = FindState(state._type);
    if (standing) {
        Merge(standing->GetState(), state, target);
        // Merge changes only the record, so the badge has to be told.
        standing->RefreshValue();
    } else {
        // A first pool is held to the same cap as a merged one.
        if (pool) state._value = std::min(state._value, PoolCap(state._type, target));
        auto* entry =
            Utils::QuickInstantiate(GlobalThings::Instance()->_battle_state_obj, *_state_p).Get<BattleStateControl>();
        entry->Setup(state);
        _state_list.push_back(entry);
        RefreshStatePosition(0);
    }
    // For a pool the tip shows the amount of this addition, not the merged total.
    ShowTip(text::Get("ui_getstate") + StateData::GetName(state._type) +
            (pool ? Utils::GetNumberStr(static_cast<double>(state._value), 2) : ""));
    // True only for a new entry; AddStateAsyc relies on this to attach an effect just once.
    return !standing;
}

float UnitHudInfoControl::GetStateValue(eStateType type) const {
    const BattleStateControl* entry = FindState(type);
    return entry ? static_cast<float>(entry->GetState()._value) : 0;
}

int UnitHudInfoControl::GetStateUseTime(eStateType type) const {
    const BattleStateControl* entry = FindState(type);
    return entry ? entry->GetState()._use_time : 0;
}

std::vector<eStateType> UnitHudInfoControl::GetTypeState(bool buff_or_debuff) const {
    std::vector<eStateType> kinds;
    for (const BattleStateControl* entry : std::views::reverse(_state_list)) {
        if (entry && entry->GetState().IsBuff() == buff_or_debuff) kinds.push_back(entry->GetState()._type);
    }
    return kinds;
}

void UnitHudInfoControl::ReduceStateTime(eStateType type, float delay) {
    BattleStateControl* entry = FindState(type);
    // The entry is unlisted now, but the others close up only after the delay, when its badge
    // starts to leave.
    if (entry && entry->ReduceTime(delay)) Unlist(entry, delay);
}

// Takes up to v from the amount and returns what was taken. A shield of 300 cut by 500 returns 300
// and is removed, leaving the caller 200 to deal with; without the state the answer is 0.
int64_t UnitHudInfoControl::CutStateValue(eStateType type, int64_t v) {
    BattleStateControl* entry = FindState(type);
    if (!entry) return 0;
    int64_t& amount = entry->GetState()._value;
    // Copied first, because amount refers into the entry that is about to be removed.
    if (const int64_t all = amount; all <= v) {
        RemoveStateByType(type);
        return all;
    }
    amount -= v;
    entry->RefreshValue();
    return v;
}

void UnitHudInfoControl::RemoveStateByType(eStateType type) {
    if (BattleStateControl* entry = FindState(type)) {
        entry->DestroyState();
        Unlist(entry, 0);
    }
}

void UnitHudInfoControl::RemoveAllState() {
    // The list is emptied before the badges are dismissed, so no state is found from then on.
    for (BattleStateControl* entry : std::exchange(_state_list, {})) {
        if (entry) entry->DestroyState();
    }
}

void UnitHudInfoControl::BattleUpdate(float delta_time, CharControl& unit) {
    // A tick can break a shield, or shake off every debuff.
    const auto snapshot = _state_list;
    // Walking a copy keeps the loop valid while entries are erased from _state_list.
    for (BattleStateControl* entry : std::views::reverse(snapshot)) {
        // An entry that an earlier tick in this pass removed is still in the copy and must not
        // tick again.
        if (entry && std::ranges::count(_state_list, entry, &Ref<BattleStateControl>::get) &&
            entry->PassTime(delta_time, unit))
            Unlist(entry, 0);
    }
}

void UnitHudInfoControl::TriggerState(CharControl& unit, eStateType state_type) {
    // A tick that leaves the bearer dead dismisses the badge; the entry stays listed until the dead lose their states.
    if (BattleStateControl* entry = FindState(state_type)) entry->TriggerState(unit, false);
}

void UnitHudInfoControl::Unlist(BattleStateControl* entry, float layout_delay) {
    std::erase(_state_list, entry);
    RefreshStatePosition(layout_delay);
}

void UnitHudInfoControl::RefreshStatePosition(float delay) {
    Utils::Instance()->Start(RefreshStatePositionAsyc(delay), *this);
}

Routine UnitHudInfoControl::RefreshStatePositionAsyc(float delay) {
    if (delay > 0) co_await Seconds(delay);
    // The parent of the badges may have gone during the delay.
    if (!_state_p) co_return;
    int n = 0;
    // Those still listed, in the order they came; one fading out keeps where it stood.
    for (BattleStateControl* entry : _state_list) {
        // Hidden states take no place, so they leave no gap in the grid.
        if (!entry || !entry->shows_icon()) continue;
        // Three to a row, 60 apart: the fifth badge, n = 4, stands at (60, 60).
        entry->object().position = Vec3(n % 3 * 60, n / 3 * 60, 0);
        ++n;
    }
}
