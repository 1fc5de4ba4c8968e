/*
 * Reads the skill list of a unit, reorders it and checks long rune lists for repeats. Read numbers
 * the skills by their place, and the rune check only logs what differs, leaving the data as it is.
 */
#include "units/skills/skill_define.h"

#include <algorithm>

#include "platform/content/content.h"

SkillDefine SkillDefine::Read(const content::Node& node) {
    SkillDefine define{node.As<std::vector<SkillData>>()};
    if (define._skills.empty()) node.Fail("a unit needs at least one skill");
    for (int slot = 0; SkillData & skill : define._skills) skill._index = slot++;
    return define;
}

void SkillDefine::SwitchSkill1_2() {
    // The new list is built in full before it replaces the old one. at() throws if there are fewer
    // than three skills.
    _skills = {_skills.at(0), _skills.at(2), _skills.at(1)};
}

void SkillDefine::CheckSkillRune() const {
    // Positions count from 0, the earlier rune first. A skill with 5 runes is checked for 0 with 4
    // and 1 with 3; one with 3 runes has no pair to check.
    static constexpr std::pair<size_t, size_t> kPairs[] = {{0, 4}, {0, 7}, {1, 3}, {1, 5}, {2, 6}};
    for (const SkillData& skill : _skills) {
        const auto& runes = skill._skill_runes;
        for (const auto& [first, repeat] : kPairs) {
            if (repeat < runes.size()) CheckSkillRune(runes[first], runes[repeat]);
        }
    }
    LogDebug("Done!");
}

void SkillDefine::CheckSkillRune(const SkillRune& r1, const SkillRune& r2) {
    // Compares at most three units, and no more than the shorter rune has, so a difference in
    // length is not reported.
    const size_t count = std::min({r1._units.size(), r2._units.size(), size_t{3}});
    for (size_t i = 0; i < count; ++i) {
        const auto compare = [i](std::string_view field, const auto& a, const auto& b) {
            if (a != b) LogError("rune _units[{}].{} not equal: {} != {}", i, field, a, b);
        };
        const SkillRuneUnit& a = r1._units[i];
        const SkillRuneUnit& b = r2._units[i];
        compare("percent", a._percent, b._percent);
        compare("_type", EnumName(a._type), EnumName(b._type));
        compare("_state", EnumName(a._state), EnumName(b._state));
        compare("_value", a._value, b._value);
    }
}
