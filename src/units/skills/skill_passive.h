/*
 * Declares passive skills as a list of effects, each with a kind, an optional state and a value
 * that grows with the level. The skill sets the level on its effects, and they compute and
 * describe their own values from it.
 */
#pragma once

#include "units/skills/skill_base.h"

// Names matter as well as numbers: PassiveUnit::GetDesc builds its text key from the name. Values
// run on from 0 and again from 100, so inserting a kind in the middle shifts the ones after it.
NAMED_ENUM(ePassiveType, ReduceDamageByShiQi = 0, ReduceMagicDamage, AddShiQiAfterBeHit, AddTiLiPercent,
           AddHPAfterBeHit, AddHuJiaPercent, ReduceDamageWhenHaveState, AddCritValue, AddDamageWhenTargetHaveState,
           AddDodge, AddActionAfterDodge, AddSpeedByShiQi, AddCritRateWhenTargetHaveState,
           AddCritValueWhenTargetHaveState, AddHitRate, AddActionAfterNormalAtk, ReduceDamageByHPCut, AddMFPercent,
           AddDamageByShiQi, GetHPAfterGetShiQi, AddDamageByEnemyStateCount, AddCritRate, ShenSheShou,
           AddTeamMPAfterCrit, ChanceNoCostMP, AddBlockRate, ZiBao, AddPhysicResist, Leader_AddMapAttackCritRate = 100,
           Leader_MapAttackDoubleRate, Leader_AddRanShaoToEnemy, Leader_AddHuDun, Leader_AddMapAttackDamageToBack,
           Leader_StunToFront, Leader_MapAttackAddAnger, Leader_AddActionToAll, Leader_ShenXing,
           Leader_StunRandomEnemy);

// One effect of a passive skill.
struct PassiveUnit {
    // Set by SkillPassive::SetLevel to the level of the skill.
    int _level = 0;
    ePassiveType _type = ePassiveType::ReduceDamageByShiQi;
    eStateType _state = eStateType::None;
    float value = 0;
    float value_add = 0;  // for each level

    PassiveUnit Clone() const { return *this; }
    // With value 5, value_add 2 and _level 3, a level_add of 1 gives 5 + 2 * 4 = 13.
    float GetValue(int level_add) const { return value + value_add * static_cast<float>(level_add + _level); }
    std::string GetDesc(int level_add) const;
};

// A skill of lasting effects. No unit carries one: passive runes do that work.
class SkillPassive : public SkillBase {
public:
    bool _leader_skill = false;
    std::vector<PassiveUnit> _units;

    SkillPassive Clone() const;
    void SetLevel(int level, int rune0lv, int rune1lv, int rune2lv, CharControl* owner) override;
    std::string GetDesc(int level_add, bool is_simple) const override;
};
