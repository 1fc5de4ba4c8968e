#pragma once

#include <vector>

#include "units/skills/skill_data.h"

// The skills of a unit template, by slot. Play never changes them: each unit levels copies of its own.
struct SkillDefine {
    static constexpr int kBasicSlot = 0;
    static constexpr int kAngerSlot = 3;

    std::vector<SkillData> _skills;

    // A list of skills; each takes its place in it as its index.
    static SkillDefine Read(const content::Node& node);

    // Keeps the first three skills, with the second and the third swapped.
    void SwitchSkill1_2();
    // A designer's check of long rune lists, in which some runes must repeat earlier ones. It logs each difference.
    void CheckSkillRune() const;
    static void CheckSkillRune(const SkillRune& r1, const SkillRune& r2);
};
