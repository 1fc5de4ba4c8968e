/*
 * Turns a hero's CharState into the two JSON texts and back. The field tables drive both
 * directions, so an entry added to one is written and read alike, and a changed name loses the
 * values stored under the old one. Reading also limits levels, exp and anger, and TestBed can put
 * levels of its own in place of the stored ones.
 */
#include "units/roster/hero_records.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "platform/text/json.h"
#include "units/char_state.h"
#include "units/skills/skill_rune.h"

namespace hero_records {
namespace {

constexpr int kHighestSkillLevel = 10;

// The level record's fields after "hp".
constexpr std::pair<const char*, int CharState::*> kPlainFields[] = {
    {"mp", &CharState::_mp},   {"anger", &CharState::_anger}, {"qn_lv", &CharState::_qn_lv}, {"re0", &CharState::_re0},
    {"re1", &CharState::_re1}, {"re2", &CharState::_re2},     {"re3", &CharState::_re3},     {"rei", &CharState::_rei},
    {"rfi", &CharState::_rfi}, {"ryi", &CharState::_ryi},     {"rmi", &CharState::_rmi},
};

constexpr std::pair<const char*, int SkillState::*> kSkillFields[] = {
    {"_lv", &SkillState::_level},
    {"_r0", &SkillState::_rune0_lv},
    {"_r1", &SkillState::_rune1_lv},
    {"_r2", &SkillState::_rune2_lv},
};

// Slot 2 with "_r0" gives "skill2_r0".
std::string SkillField(int slot, const char* tail) {
    return "skill" + std::to_string(slot) + tail;
}

SkillState ReadSkill(const Json& record, int slot) {
    SkillState skill;
    for (const auto& [tail, member] : kSkillFields) {
        const Json& value = record[SkillField(slot, tail)];
        // One missing field discards the whole skill, even when all skills are being tested, since
        // that check comes later.
        if (!value.is_number()) return SkillState::Untrained();
        skill.*member = value.AsInt();
    }
    if (TestBed::Instance()->_debug_test_all_skill) {
        return {DataControl::Instance()->_max_Skill_Level, SkillRune::_max_level, SkillRune::_max_level,
                SkillRune::_max_level};
    }
    // A level out of range falls back to 1 and not to the nearest limit, so 12 becomes 1, while a
    // rune level is clamped.
    if (skill._level < 1 || skill._level > kHighestSkillLevel) skill._level = 1;
    for (int i = 0; i < SkillRune::kPerSkill; ++i)
        skill.rune_lv(i) = std::clamp(skill.rune_lv(i), SkillRune::kLocked, SkillRune::_max_level);
    return skill;
}

int HeroLevel(int stored) {
    const TestBed& test_bed = *TestBed::Instance();
    const int max_level = DataControl::Instance()->_maxLevel;
    // The forced level comes first and is not held to max_level.
    if (test_bed._force_hero_lv > 0) return test_bed._force_hero_lv;
    return test_bed._debug_test_all_skill ? max_level : std::clamp(stored, 1, max_level);
}

}  // namespace

std::string WriteLevel(const CharState& state) {
    Json record = Json::MakeObject({{"level", state._level}, {"exp", state._exp}, {"hp", state._hp}});
    for (const auto& [name, member] : kPlainFields) record.Set(name, state.*member);
    return record.Dump();
}

std::string WriteState(const CharState& state, bool dead) {
    // The hire is written as 1 or 0, because ReadState takes only 1 as hired.
    Json record = Json::MakeObject({{"unlocked", state._unlocked ? 1 : 0}, {"state", state._state}, {"isdead", dead}});
    for (int slot = 0; slot < std::ssize(state._skill_states); ++slot) {
        for (const auto& [tail, member] : kSkillFields)
            record.Set(SkillField(slot, tail), state._skill_states[slot].*member);
    }
    return record.Dump();
}

void ReadLevel(const Json& record, CharState& state) {
    if (record["level"].is_number()) state._level = HeroLevel(record["level"].AsInt());
    state._exp = std::max(0, record["exp"].AsInt(state._exp));
    if (record["hp"].is_number()) state._hp = record["hp"].AsInt();
    for (const auto& [name, member] : kPlainFields) state.*member = record[name].AsInt(state.*member);
    // The loop has just stored the raw values, so the limits have to follow it. Hp and mp stay as
    // they were read.
    state._anger = std::clamp(state._anger, 0, kMaxAnger);
    state._qn_lv = std::clamp(state._qn_lv, 0, DataControl::Instance()->_max_qianneng_lv);
}

void ReadState(const Json& record, CharState& state) {
    state._unlocked = record["unlocked"].AsInt(state._unlocked) == 1;
    state._state = record["state"].AsInt(state._state);
    // The skills don't keep their present values as the fields above do: without a record each
    // slot becomes untrained.
    for (int slot = 0; slot < std::ssize(state._skill_states); ++slot)
        state._skill_states[slot] = ReadSkill(record, slot);
}

}  // namespace hero_records
