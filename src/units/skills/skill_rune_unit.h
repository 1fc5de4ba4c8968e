#pragma once

#include <string>

#include "units/skills/skill_rune_type.h"
#include "units/skills/state_type.h"

namespace content {
class Node;
}

// One effect of a rune.
struct SkillRuneUnit {
    eSkillRuneType _type = eSkillRuneType::AddAttrVit;
    int _level = 0;    // -1 while locked, 0 once open, then up to 5
    float _value = 0;  // at full strength
    eStateType _state = eStateType::HuDun;
    float _percent = 100;  // the chance, at full strength
    bool _grow_value_or_percent = true;

    static SkillRuneUnit Read(const content::Node& node);

    // Whichever of the two grows is at half strength up to level 0, and gains a tenth with each level.
    float GetValue(int level_offset = 0) const;
    float GetPercent(int level_offset = 0) const;

    std::string GetName() const;
    // `every_attack_tip` is for a skill that strikes several times.
    std::string GetDesc(bool every_attack_tip) const;

    SkillRuneUnit Clone() const { return *this; }
    bool SameRune(const SkillRuneUnit& other) const { return _type == other._type && _state == other._state; }
    // Equal runes never add up: the first one counts.
    void AddValue(const SkillRuneUnit& /*other*/) {}

    static bool IsPassive(eSkillRuneType type);  // true of the leader kinds too
    static bool IsLeader(eSkillRuneType type);
    static std::string GetNameBase(eSkillRuneType type);
};
