#pragma once

#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "units/skills/skill_rune_unit.h"

enum class eEquipMatItemType : int;

// A bonus that a skill gains at level 4, 7 or 10, and that is raised with rune materials. Its first unit gives it its
// level, name and icon.
struct SkillRune {
    static constexpr int _max_level = 5;
    static constexpr int kLocked = -1;
    static constexpr int kPerSkill = 3;

    std::vector<SkillRuneUnit> _units;

    // One unit, or a list of them.
    static SkillRune Read(const content::Node& node);

    int GetLevel() const;
    void SetLevel(int level);

    Picture GetSkillRuneIcon() const;
    std::string GetSkillRuneName() const;
    std::string GetRuneDesc() const;  // of the first unit
    std::string GetDesc() const;      // of all units

    SkillRune Clone() const { return *this; }

    static int GetUnlockLv(int rune_index);
    // `rune_level`, lifted to 0 once a skill of `skill_level` has opened the rune.
    static int OpenedLevel(int rune_index, int skill_level, int rune_level);
    // In materials: from `lv` to the next level, and from 0 to `lv`.
    static int GetLevelUpCost(int lv) { return lv + 1; }
    static int GetTotalCost(int lv);
    // The family of a kind: its name's text key and its icon's name.
    static std::string GetSkillRuneNameBase(eSkillRuneType type);
    static eEquipMatItemType GetUpgradeMatType(eSkillRuneType type);
};
