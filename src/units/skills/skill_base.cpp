/*
 * Sets a skill's level, looks up its texts and upgrade needs, and reads the bonuses of its runes.
 * GetCombineRune is the root of the rune queries: it picks units by the unlock level of their
 * rune, GetOpenUnits narrows them to one kind, and the getters for values, percents, states,
 * shields and extra casts build on that. Nothing is cached, so a change of _level shows in the
 * next query.
 */
#include "units/skills/skill_base.h"

#include <algorithm>

#include "core/test_bed.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "units/char_control.h"

void SkillBase::SetLevel(int level, int rune0lv, int rune1lv, int rune2lv, CharControl* owner) {
    _owner = owner;
    _level = level;
    // With another number of runes the level and owner are still set, but the runes keep the
    // levels they had.
    if (std::ssize(_skill_runes) != SkillRune::kPerSkill) return;
    const int levels[] = {rune0lv, rune1lv, rune2lv};
    for (int i = 0; i < SkillRune::kPerSkill; ++i)
        _skill_runes[i].SetLevel(SkillRune::OpenedLevel(i, level, levels[i]));
}

std::string SkillBase::GetDesc(int /*level_add*/, bool /*is_simple*/) const {
    return {};
}

std::string SkillBase::GetName() const {
    return text::Get(_name + "_name");
}

int SkillBase::UpgradeNeedLv() const {
    return TestBed::Instance()->_debug_test_all_skill ? 0 : _level + 1;
}

eSkillUpgradeNeedRune SkillBase::GetNeedRuneType(int rune_lv) const {
    // Rune levels count from 1, so entry 0 of the list belongs to level 1.
    if (rune_lv < 1 || rune_lv > std::ssize(_need_rune_types)) return eSkillUpgradeNeedRune::None;
    return _need_rune_types[rune_lv - 1];
}

int SkillBase::GetUpgradeNeedRuneCount(int rune_level) {
    static constexpr int kCounts[] = {2, 4, 8, 14, 22, 32, 44, 58};
    // Outside levels 1 to 8 the answer is 1000.
    return rune_level >= 1 && rune_level <= std::ssize(kCounts) ? kCounts[rune_level - 1] : 1000;
}

std::string SkillBase::GetRuneLvDesc() const {
    const int ordinal = _level / 10;
    if (ordinal < 1) return {};
    if (ordinal > std::ssize(_skill_runes)) return "Err!";
    return "[ffbb00]" + _skill_runes[ordinal - 1].GetDesc();
}

std::vector<SkillRuneUnit> SkillBase::GetCombineRune(bool passive_only, bool locked_runes) const {
    std::vector<SkillRuneUnit> units;
    for (int i = 0; i < std::ssize(_skill_runes); ++i) {
        // Goes by the skill's level, not the rune's own: at skill level 7 the runes at 0 and 1 are
        // open and the one at 2 is locked.
        const bool locked = _level < SkillRune::GetUnlockLv(i);
        if (locked != locked_runes) continue;
        for (const SkillRuneUnit& unit : _skill_runes[i]._units) {
            if (passive_only && !SkillRuneUnit::IsPassive(unit._type)) continue;
            // Compares across runes as well, so a unit repeated in two open runes counts once in
            // the getters built on this list.
            if (std::ranges::none_of(units, [&](const auto& listed) { return listed.SameRune(unit); })) {
                units.push_back(unit);
            }
        }
    }
    return units;
}

std::vector<SkillRuneUnit> SkillBase::GetOpenUnits(eSkillRuneType type) const {
    auto units = GetCombineRune(false, false);
    std::erase_if(units, [type](const SkillRuneUnit& unit) { return unit._type != type; });
    return units;
}

float SkillBase::GetRuneValue(eSkillRuneType type) const {
    const auto units = GetOpenUnits(type);
    // Units keep the order of their runes, so the earliest open rune decides; values are not added
    // up.
    return units.empty() ? 0 : units.front().GetValue();
}

float SkillBase::GetRunePercent(eSkillRuneType type) const {
    const auto units = GetOpenUnits(type);
    return units.empty() ? 0 : units.front().GetPercent();
}

std::vector<StateData> SkillBase::GetRuneAddStateToTarget() const {
    std::vector<StateData> states;
    for (const SkillRuneUnit& unit : GetOpenUnits(eSkillRuneType::AddStateToTarget)) {
        StateData& state = states.emplace_back();
        state._type = unit._state;
        // For this kind of unit the value is a duration, not a strength.
        state._duration = unit.GetValue();
        state._effect_percent = unit.GetPercent();
    }
    return states;
}

std::vector<StateData> SkillBase::GetRuneAddHuDunForTeam() const {
    std::vector<StateData> shields;
    for (const SkillRuneUnit& unit : GetOpenUnits(eSkillRuneType::AddHuDunForTeam)) {
        StateData& shield = shields.emplace_back();
        shield._type = eStateType::HuDun;
        // Multiplied before truncation, so 1.25 becomes 125 and not 100.
        shield._value = Truncate(unit.GetValue() * 100);
        shield._effect_percent = unit.GetPercent();
    }
    return shields;
}

int SkillBase::GetAddtionCastTime() const {
    int casts = 0;
    for (const SkillRuneUnit& unit : GetOpenUnits(eSkillRuneType::AddAttackCount)) {
        // Each unit rolls for itself, so of two units both, one or neither may add casts.
        if (Random::Shared().Range(0.f, 100.f) < unit.GetPercent()) casts += Truncate(unit.GetValue());
    }
    return casts;
}
