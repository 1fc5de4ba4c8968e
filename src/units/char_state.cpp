/*
 * Works out what a unit's record implies: level-ups from experience, unspent skill points, and the
 * gear of the active set. Points are derived from the level and the skill levels on each call, so
 * there is no stored balance to keep in step. Saving and refreshing stats are left to the caller,
 * as in `CharControl::AddExp`.
 */
#include "units/char_state.h"

#include <algorithm>
#include <utility>

#include "core/data_control.h"
#include "core/economicystem.h"
#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/souls/mo_hun.h"
#include "platform/base/numbers.h"
#include "units/skills/skill_base.h"

namespace {

// Levels 2 to 4 cost a point each, 5 to 7 two, and the rest three.
int PointsSpentOn(const SkillState& skill) {
    const int level = skill._level;
    if (level <= 1) return 0;
    if (level <= 4) return level - 1;
    // The offsets join the price bands: level 7 has cost 3 + 6 = 9, and level 8 has cost 12.
    return level <= 7 ? 2 * level - 5 : 3 * level - 12;
}

}  // namespace

bool CharState::CanLevelUp() const {
    return _level < DataControl::Instance()->_maxLevel;
}

int CharState::LevelUpExp() const {
    return Economicystem::GetLevelUpExp(Saturate(int64_t{_level} + 1));
}

bool CharState::AddExp(int exp) {
    if (!CanLevelUp()) return false;
    _exp = Saturate(int64_t{_exp} + exp);
    return CheckLevelUp();
}

bool CharState::CheckLevelUp() {
    const int old_level = _level;
    while (CanLevelUp() && _exp >= LevelUpExp()) {
        // Paid before the level rises, because the price depends on the level. If the next two
        // levels cost 100 and 150, 270 experience buys both and leaves 20.
        _exp -= LevelUpExp();
        ++_level;
        if (!CanLevelUp()) _exp = 0;
    }
    return _level > old_level;
}

void CharState::LevelUp(int level) {
    _level = std::min(_level + level, DataControl::Instance()->_maxLevel);
}

int CharState::GetSkillPoint() const {
    if (TestBed::Instance()->_debug_test_all_skill) return 1000;
    int points = _level - 1;
    for (const SkillState& skill : _skill_states) points -= PointsSpentOn(skill);
    // Level 10 with skills at 4 and 5 leaves 9 - 3 - 5 = 1.
    return points;
}

bool CharState::CanRaiseASkill(int max_level) const {
    const int points = GetSkillPoint();
    return std::ranges::any_of(_skill_states, [&](const SkillState& skill) {
        return skill._level < max_level && points >= SkillBase::PointsToRaise(skill._level);
    });
}

const EquipmentData* CharState::GetCurrentWeapon() const {
    for (const auto& [pos, piece] : GetCurrentEquipments()) {
        // The pointer leads into the worn piece, so it is valid only while that piece lives.
        if (piece && piece->IsWeapon()) return &piece->_data;
    }
    return nullptr;
}

std::shared_ptr<MoHun> CharState::GetMoHun() const {
    const auto& soul = GetCurrentMohun();
    return soul && soul->_type != eMoHunType::None ? soul : nullptr;
}

void CharState::SetMoHun(std::shared_ptr<MoHun> mohun) {
    (second_set() ? _mohun1 : _mohun) = std::move(mohun);
}
