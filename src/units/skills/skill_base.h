#pragma once

#include <string>
#include <vector>

#include "core/data/currencies.h"
#include "platform/base/ref.h"
#include "units/skills/skill_rune.h"
#include "units/skills/skill_types.h"
#include "units/skills/state_data.h"

class CharControl;

// What every skill has: a name, a level and runes.
class SkillBase {
public:
    std::string _name;  // the stem of its text keys and of its icon
    int _index = 0;     // its slot in the unit's table
    int _level = 0;
    std::vector<eSkillUpgradeNeedRune> _need_rune_types;
    std::vector<SkillRune> _skill_runes;
    Ref<CharControl> _owner;  // null on templates and on copies made for show

    virtual ~SkillBase() = default;

    // The rune levels are applied only to a skill with exactly three runes.
    virtual void SetLevel(int level, int rune0lv, int rune1lv, int rune2lv, CharControl* owner);
    // As it would read `level_add` levels higher; the simple form leaves out the growth and the runes.
    virtual std::string GetDesc(int level_add, bool is_simple) const;

    std::string GetName() const;
    Picture GetIcon() const { return Picture("Skill/" + _name); }
    int GetLevel() const { return _level; }
    int LevelUpNeedSkillPoint() const { return PointsToRaise(_level); }
    // What raising a skill from `level` costs.
    static int PointsToRaise(int level) { return level < 4 ? 1 : level < 7 ? 2 : 3; }
    int UpgradeNeedLv() const;
    eSkillUpgradeNeedRune GetNeedRuneType(int rune_lv) const;
    static int GetUpgradeNeedRuneCount(int rune_level);
    std::string GetRuneLvDesc() const;

    // The units of the open runes, or of the locked ones. Of equal units only the first is listed.
    std::vector<SkillRuneUnit> GetCombineRune(bool passive_only, bool locked_runes) const;
    std::vector<SkillRuneUnit> GetOpenUnits(eSkillRuneType type) const;
    // Of the first open unit of that kind; 0 without one.
    float GetRuneValue(eSkillRuneType type) const;
    float GetRunePercent(eSkillRuneType type) const;
    std::vector<StateData> GetRuneAddStateToTarget() const;
    std::vector<StateData> GetRuneAddHuDunForTeam() const;
    // Rolls how many extra casts the runes grant this time.
    int GetAddtionCastTime() const;
};
