/*
 * Finds the picture for an equipment type by turning it into an index for the overload that takes
 * a number.
 */
#include <algorithm>

#include "core/global_things.h"
#include "items/equipment/equipment_type.h"

Picture GlobalThings::GetEquipPartTex(eEquipmentType type) const {
    using enum eEquipmentType;
    // The position is the index, so reordering changes pictures. Types not listed, such as Acce,
    // get an empty Picture.
    static constexpr eEquipmentType kParts[] = {
        Head, Chest, Foot, Weapon_Pike, Weapon_Sword, Weapon_2Sword, Weapon_Bow, Weapon_Staff, Shield, Offhand, Book};
    const eEquipmentType part = IsHeadType(type) ? Head : IsChestType(type) ? Chest : IsFootType(type) ? Foot : type;
    const auto* found = std::ranges::find(kParts, part);
    return found == std::end(kParts) ? Picture() : GetEquipPartTex(static_cast<int>(found - kParts));
}
