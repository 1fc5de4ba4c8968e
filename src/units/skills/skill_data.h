/*
 * Declares the castable skill: the base class supplies level, runes and owner, and this class adds
 * the cast settings and the list of actions that its cost, damage and description getters read.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/base/color.h"
#include "units/skills/skill_action_unit.h"
#include "units/skills/skill_base.h"

// A skill that is cast.
class SkillData : public SkillBase {
public:
    eSkillMainType _type = eSkillMainType::Basic;
    eCastType _cast_type = eCastType::TargetFront;
    float _cast_offset_x = 0;
    // 0 is attack, 1 cheer and 2 ultimate; Read rejects other values.
    int _anim_index = 0;
    // The cost before runes, owner and map change it.
    int _mana_cost = 0;
    std::vector<SkillActionUnit> _actions;  // the first one carries the skill's damage percent

    static SkillData Read(const content::Node& node);

    // The copy has no owner.
    SkillData Clone() const;

    bool MeleeOrRange() const { return _cast_type == eCastType::TargetFront; }
    int GetManaCost() const;
    float GetDamagePercent(int level_add, bool contain_rune) const;
    float GetDamageAdd(int level_add) const;
    std::string GetDesc(int level_add, bool is_simple) const override;

    static Color GetSkillColor(eSkillMainType type);
    static std::string GetTypeName(eSkillMainType type);
};
