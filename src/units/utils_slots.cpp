/*
 * Answers which equipment type fits a given slot of a given hero, and None where nothing does.
 */
#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment_type.h"
#include "units/char_control.h"

eEquipmentType Utils::GetEquipmentTypeBySlotIndex(int slot_index, int hero_index) {
    using enum eEquipmentType;
    constexpr int kWeaponSlot = 3;
    // What a hero of strength wears; the types for dexterity and intelligence follow each.
    static constexpr eEquipmentType kForStrength[] = {Head, Chest, Foot, None, Shield};

    const CharControl& hero = *DataControl::Instance()->_heros.at(hero_index);
    if (slot_index == kWeaponSlot) return hero._canuse_weapon_types.at(0);
    if (slot_index < 0 || slot_index >= std::ssize(kForStrength) || hero.GetCharType() == eCharType::All) return None;
    // Relies on the enum listing each worn type in Str, Dex, Int order: slot 0 gives Head for Str
    // and Head + 1 for Dex.
    return static_cast<eEquipmentType>(ToInt(kForStrength[slot_index]) + ToInt(hero.GetCharType()));
}
