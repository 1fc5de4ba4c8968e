/*
 * Holds the table of damaging states that the tick code reads, so that period, element and
 * resistance of each stand in one row. FindAffliction also serves as the test of whether a state
 * is one of them.
 */
#pragma once

#include <optional>

#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun_type.h"
#include "units/char_attribute.h"
#include "units/skills/skill_types.h"
#include "units/skills/state_type.h"

// A state that deals damage over time: bleeding, poison or burning.
struct Affliction {
    eStateType state;
    // Time between two ticks.
    float period;
    eDamageType element;
    // The bearer's stat that takes its percentage off each tick.
    CharAttribute::Stat lowered_by;
    // What strengthens it.
    eEquipMatItemType bead;
    // Empty when no soul strengthens the state.
    std::optional<eMoHunType> soul;
};

inline constexpr float kAfflictionTicks = 3;

inline constexpr Affliction kAfflictions[] = {
    {eStateType::LiuXue, 0.5f, eDamageType::Physic, &CharAttribute::Reduce_liuxue_damage, eEquipMatItemType::HunZhu16,
     eMoHunType::XueYuanSu},
    {eStateType::ZhongDu, 1.0f, eDamageType::Dark, &CharAttribute::Reduce_poison_damage, eEquipMatItemType::HunZhu15,
     eMoHunType::JuDuZhiZhu},
    {eStateType::RanShao, 0.7f, eDamageType::Fire, &CharAttribute::Reduce_fire_damage, eEquipMatItemType::HunZhu17,
     std::nullopt},
};

// Null for any state outside the table; otherwise the pointer stays valid, as the table is
// constant.
inline const Affliction* FindAffliction(eStateType state) {
    for (const Affliction& affliction : kAfflictions) {
        if (affliction.state == state) return &affliction;
    }
    return nullptr;
}
