/*
 * Describes passive effects and passes the skill's level down to them. Each PassiveUnit keeps its
 * own copy of the level, so SetLevel must be used rather than writing _level alone.
 */
#include "units/skills/skill_passive.h"

#include "core/utils.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"

std::string PassiveUnit::GetDesc(int level_add) const {
    // The text key is built from the enum name; a value outside the enum leaves just the prefix.
    return text::Format("passive_" + (IsMember(_type) ? EnumName(_type) : ""),
                        "[00ff00]" + Utils::ToString1(GetValue(level_add)) + "[888888]",
                        StateData::GetName(_state) + "[888888]");
}

SkillPassive SkillPassive::Clone() const {
    SkillPassive copy = *this;
    copy._owner = nullptr;
    // The rune levels and owner are ignored by this class's SetLevel.
    copy.SetLevel(_level, -1, -1, -1, nullptr);
    return copy;
}

void SkillPassive::SetLevel(int level, int, int, int, CharControl*) {
    _level = level;
    for (PassiveUnit& unit : _units) unit._level = level;
}

std::string SkillPassive::GetDesc(int level_add, bool) const {
    std::vector<std::string> effects;
    for (const PassiveUnit& unit : _units) effects.push_back(unit.GetDesc(level_add));
    return "[888888]" + Join(effects, "，");
}
