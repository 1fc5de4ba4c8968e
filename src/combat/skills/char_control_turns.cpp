/*
 * Passes battle time on to a unit's states, works out its attack speed, and picks the slot that
 * the automatic battle casts next. AutoAction asks GetNextActionIndex, which chooses one of three
 * slot orders and walks it with _cur_action_index, a cursor that lives on between calls. The
 * orders and their switches are kept in DataControl under _char_index.
 */
#include "combat/auto_battle_control.h"
#include "combat/battle_control.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "items/equipment/equipment.h"
#include "story/map_buff_manager.h"
#include "units/skills/skill_define.h"

namespace {

// An empty stored order counts as none, so the unit's own _action_prioritys takes its place.
std::vector<int> StoredOr(std::vector<int> stored, const std::vector<int>& fallback) {
    return stored.empty() ? fallback : stored;
}

}  // namespace

void CharControl::BattleUpdate(float delta_time) {
    if (_battle_unit_hud) _battle_unit_hud->BattleUpdate(delta_time, *this);
}

// The three states named here are the ones AddState turns away from a unit that has BaTi.
bool CharControl::CanAddAction() const {
    return !IsDead() && !HaveState(eStateType::YunXuan) && !HaveState(eStateType::DongJie) &&
           !HaveState(eStateType::MeiHuo);
}

float CharControl::GetAttackSpeed() const {
    const EquipmentData* weapon = _charState.GetCurrentWeapon();
    // The flat addition stays outside the weapon's factor: weapon speed 1.2, attack speed 10 and
    // an addition of 3 give 15. Bare hands count as 1.
    float speed = (weapon ? Equipment::GetWeaponSpeed(weapon->_type) : 1) * _charAttribute.Attack_Speed() +
                  _charAttribute.Attack_Speed_Add;
    if (_charAttribute.ReduceTakeDamageBySpeedDown) speed *= 0.8f;
    // The buff value is a percentage: 25 leaves a hero three quarters of the speed. Enemies, and
    // heroes outside a battle, are not slowed.
    if (!isEnemy() && BattleControl::Instance()->InBattle())
        speed *= 1 - MapBuffManager::Instance()->GetBuffValue(eMapBuffType::ChiHuan) / 100;
    return speed;
}

void CharControl::AutoAction(int auto_type) {
    BattleControl::Instance()->OnChooseHeroSkill(GetNextActionIndex(auto_type), false);
}

int CharControl::GetNextActionIndex(int auto_type) {
    // Answers where the cursor stands, and moves it on.
    auto advance = [this](size_t length) {
        // Hands back the old position and stores the next, wrapping at the end: with length 3,
        // cursor 2 is answered and 0 stored. The floor of 1 keeps an empty list from dividing by
        // zero.
        return std::exchange(_cur_action_index, (_cur_action_index + 1) % std::max<int>(1, length));
    };
    if (isEnemy()) return advance(_skills.size());
    if (auto_type == AutoBattleControl::kOnlyBasic) return SkillDefine::kBasicSlot;
    // Neither this return nor the one above moves the cursor, so the chain later resumes where it
    // stood. Full power without enough anger goes on to the chain.
    if (auto_type == AutoBattleControl::kFullPower && _charState._anger >= kMaxAnger) return SkillDefine::kAngerSlot;

    const BattleControl& battle = *BattleControl::Instance();
    const bool single = battle.GetEnemyCount() == 1 && GetActionSinglePriorityEnable();
    const bool boss = battle.IsBossEnemy() && GetActionBossPriorityEnable();
    // Single comes first: a lone boss with both switches on gets the single order.
    const std::vector<int> chain = single ? GetActionSinglePriority()
                                   : boss ? GetActionBossPriority()
                                          : GetActionPriority();
    // One cursor serves chains of different lengths, so it may stand past the end of this one.
    if ((single || boss) && _cur_action_index >= std::ssize(chain)) _cur_action_index = 0;
    if (_cur_action_index >= std::ssize(chain)) return SkillDefine::kBasicSlot;

    for (size_t tried = 0; tried < chain.size(); ++tried) {
        // The cursor moves even when the slot is refused. With chain {3, 1, 2}, cursor 1 and slot
        // 1 not castable, slot 2 is returned and the cursor wraps to 0.
        if (const int slot = chain[advance(chain.size())]; GetSkill(slot) && CanCastSkill(slot, false)) return slot;
    }
    // A full round of refusals brings the cursor back to where it began; this extra step makes the
    // next call start one slot later.
    advance(chain.size());
    return SkillDefine::kBasicSlot;
}

void CharControl::SetActionPriority(const std::vector<int>& actions, bool enable_single,
                                    const std::vector<int>& actions_single, bool enable_boss,
                                    const std::vector<int>& actions_boss) {
    DataControl::SetHeroActionPriority(_char_index, actions);
    DataControl::SetHeroActionSinglePriority(_char_index, enable_single, actions_single);
    DataControl::SetHeroActionBossPriority(_char_index, enable_boss, actions_boss);
}

std::vector<int> CharControl::GetActionPriority() const {
    return StoredOr(DataControl::GetHeroActionPriority(_char_index), _action_prioritys);
}

std::vector<int> CharControl::GetActionSinglePriority() const {
    return StoredOr(DataControl::GetHeroActionSinglePriority(_char_index), _action_prioritys);
}

std::vector<int> CharControl::GetActionBossPriority() const {
    return StoredOr(DataControl::GetHeroActionBossPriority(_char_index), _action_prioritys);
}

bool CharControl::GetActionSinglePriorityEnable() const {
    return DataControl::GetHeroActionSinglePriorityEnable(_char_index);
}

bool CharControl::GetActionBossPriorityEnable() const {
    return DataControl::GetHeroActionBossPriorityEnable(_char_index);
}

const SkillRuneUnit* CharControl::GetLeaderSkill() const {
    const auto found = std::ranges::find_if(_passive_runes, SkillRuneUnit::IsLeader, &SkillRuneUnit::_type);
    // The pointer leads into _passive_runes, so it holds only until that container changes.
    return found == _passive_runes.end() ? nullptr : &*found;
}
