/*
 * Lets a unit gain, lose and query its states, all of which live in _battle_unit_hud; without one,
 * queries answer false or 0 and changes do nothing. AddState makes the checks that need no waiting
 * and starts AddStateAsyc, which sits out the delay, tests the resistance and hands a finished
 * record to the HUD. Removal by count takes the same two steps, while removal by type acts at
 * once.
 */
#include "combat/battle_math.h"
#include "combat/char_battle_action.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/battle_state_control.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun_type.h"
#include "platform/text/text.h"
#include "story/map_buff_manager.h"
#include "units/char_control.h"

using enum eStateType;

namespace {

// Their strength is fixed, and their amount is always 1.
constexpr eStateType kFixedKinds[] = {PoJia, RuoHuo, RuoFeng, RuoAn, ZhongShang, BengJie};

// The text key of why the unit does not get the state; null when it does.
const char* Resistance(const CharControl& unit, eStateType type) {
    const CharAttribute& sheet = unit._charAttribute;
    // The outright immunities come before the buff test and need no luck.
    if (type == LiuXue && sheet.Immune_liuxue) return "equipattr_ImmuneLiuXue";
    if (type == ZhongDu && sheet.Immune_zhongdu) return "equipattr_ImmuneZhongDu";
    if (type == RanShao && sheet.Immune_ranshao) return "equipattr_ImmuneRanShao";
    if (type == BingLeng && sheet.Immune_chill) return "equipattr_ImmuneCold";
    if ((type == DongJie || type == BingLeng) && sheet.ImmuneDongJieAndBingDong) return "equipattr_ImmuneCold";
    // A buff is through at this point; what follows can stop only debuffs.
    if (StateData::BuffOrDebuff(type)) return nullptr;

    if (unit.GetSuitValue(eSuitType::ShenJiMiaoSuan) > 0) return "Suit_ShenJiMiaoSuan_name";
    float chance = unit.GetSuitValue(eSuitType::UltraDex) > 0 ? 0.5f : 0;
    // The chances add up: UltraDex with 20 points of HunZhu13 makes 0.5 + 0.2 = 0.7, and HuoShen
    // on top takes it past 1.
    chance += 0.01f * static_cast<float>(unit.GetHunZhuValue(eEquipMatItemType::HunZhu13));
    if (unit.GetMoHunValue(eMoHunType::HuoShen) > 0) chance += 0.5f;
    if (Random::Shared().Value() <= chance) return "ui_dikang";

    // A second, separate draw for units that are not the player's. Variant 0 means no such buff
    // and skips the draw.
    const int variant = unit.isPlayer() ? 0 : MapBuffManager::Instance()->GetBuffLevel(eMapBuffType::YongYeZuZhou_YB);
    const bool shrugged =
        variant >= 1 && Random::Shared().Value() < MapBuffData::YongYeYiBianBlockDebuffValue(variant) / 100;
    return shrugged ? "mapbuff_YongYeZuZhou_YB_name" : nullptr;
}

// Length has two meanings: a number of uses for the kinds counted by use, otherwise the duration.
// A length of 2.9 gives 2 uses.
StateData MakeState(eStateType type, float amount, float length) {
    StateData state{._type = type, ._value = std::ranges::count(kFixedKinds, type) ? 1 : Truncate(amount)};
    if (StateData::IsUseTime(type)) {
        state._use_time = Truncate(length);
    } else {
        // A pool is meant to end by being used up, so the length passed in is ignored for it.
        state._duration = BattleStateControl::IsPool(type) ? 1000 : length;
    }
    return state;
}

}  // namespace

void CharControl::AddState(eStateType state_type, float amount, float length, float delay) {
    if (IsDead() || !_battle_unit_hud) return;
    // These are the states that keep a unit from acting in CanAddAction. They are refused before
    // the routine starts, so no resistance is drawn for them.
    if (HaveState(BaTi) && (state_type == YunXuan || state_type == DongJie || state_type == MeiHuo)) {
        return _battle_unit_hud->ShowTip(text::Get("tip_bati_immune_control"));
    }
    Start(AddStateAsyc(state_type, amount, length, delay), *_battle_unit_hud);
}

Routine CharControl::AddStateAsyc(eStateType state_type, float amount, float length, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // Drawn after the delay, so the immunities and chances are those of the moment the state
    // lands.
    if (const char* why_not = Resistance(*this, state_type)) {
        _battle_unit_hud->ShowTip(text::Get(why_not));
        co_return;
    }
    // False when the state merged into a standing one, which keeps the 3D effect it has; a second
    // would double it.
    const bool is_new = _battle_unit_hud->AddState(MakeState(state_type, amount, length), *this);
    if (const std::string effect = StateData::Get3DEffect(state_type); is_new && !effect.empty() && GetBattleAction()) {
        // The record keeps the effect so that DestroyState can remove it along with the state.
        _battle_unit_hud->FindState(state_type)->GetState()._relative_3d_effect =
            Instantiate("Effects/" + effect, *GetBattleAction()->_hit_point);
    }
}

void CharControl::RemoveState(bool buff_or_debuff, int count, float delay) {
    if (!IsDead() && _battle_unit_hud) Start(RemoveStateAsyc(buff_or_debuff, count, delay), *_battle_unit_hud);
}

Routine CharControl::RemoveStateAsyc(bool buff_or_debuff, int count, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // Gathered after the delay, so states that ended or arrived meanwhile are accounted for.
    std::vector<eStateType> kinds = _battle_unit_hud->GetTypeState(buff_or_debuff);
    // The loop also stops once kinds is empty, so count may exceed the number of matching states.
    for (; count > 0 && !kinds.empty(); --count) RemoveStateByType(TakeAtRandom(kinds));
}

void CharControl::RemoveAllState() {
    if (_battle_unit_hud) _battle_unit_hud->RemoveAllState();
}

void CharControl::RemoveStateByType(eStateType type) {
    if (_battle_unit_hud) _battle_unit_hud->RemoveStateByType(type);
}

bool CharControl::HaveState(eStateType type) const {
    return _battle_unit_hud && _battle_unit_hud->HaveState(type);
}

int CharControl::GetStateValue(eStateType type) const {
    return _battle_unit_hud ? Truncate(_battle_unit_hud->GetStateValue(type)) : 0;
}

int CharControl::GetStateUseTime(eStateType type) const {
    return _battle_unit_hud ? _battle_unit_hud->GetStateUseTime(type) : 0;
}

int CharControl::GetStateCount(bool is_buff) const {
    // Counts kinds, not stacks: a state with five uses left counts once.
    return _battle_unit_hud ? static_cast<int>(_battle_unit_hud->GetTypeState(is_buff).size()) : 0;
}

void CharControl::ReduceStateTime(eStateType type, float delay) {
    if (_battle_unit_hud) _battle_unit_hud->ReduceStateTime(type, delay);
}

// A kind appears once per matching rune, so two runes with the same state give it twice.
std::vector<eStateType> CharControl::GetPassiveEffectStateType(eSkillRuneType type) const {
    std::vector<eStateType> kinds;
    for (const SkillRuneUnit& rune : _passive_runes) {
        if (rune._type == type) kinds.push_back(rune._state);
    }
    return kinds;
}
