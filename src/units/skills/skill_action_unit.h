#pragma once

#include <string>

#include "units/skills/skill_types.h"
#include "units/skills/state_type.h"

class CharControl;
class SkillBase;

namespace content {
class Node;
}

// One step of a cast: what it does, to whom and how often.
struct SkillActionUnit {
    int _cast_time = 1;
    int _cast_time_by_enemycount = 0;                        // above 0: once more for each enemy
    bool _cast_by_tianjing = false;                          // once for each celestial gem held
    eStateType _cast_time_by_statecount = eStateType::None;  // once more for each enemy in this state
    float _cast_cut = 0;                                     // seconds between repetitions
    eSkillType _type = eSkillType::DamageTarget;
    eStateType _add_state_type = eStateType::None;
    float _add_state_percent = 0;  // a fraction; 0 means always
    float _state_duration = 0;
    float _state_duration_add = 0;
    int _state_use_time = 1;
    eSkillTarget _target = eSkillTarget::EnemyFront;
    std::string _effect;  // the path of an effect template, or empty
    float _value = 0;
    float _value_add = 0;
    int _target_count_add = 0;
    eDamageType _damage_type = eDamageType::Physic;

    static SkillActionUnit Read(const content::Node& node);

    SkillActionUnit Clone() const { return *this; }

    float GetValue(int level, int level_add = 0) const;
    float GetValueEx(int level, int level_add = 0) const;  // the part of it that the levels add
    float GetStateDuration(int level, int level_add = 0) const;

    // How often one cast repeats it. `hero` may be null.
    int GetCastTime(const CharControl* hero) const;
    float GetCastCut(const SkillBase& skill) const;
    int GetTargetCount(const SkillBase& skill) const;
};
