#pragma once

#include <string>

#include "items/equipment/equipment_attr_type.h"

// One attribute line of a piece. Its level, quality and grade are copies that serve the display: what a unit gains
// follows the piece's own.
struct EquipmentAttr {
    // A roll counts as no less and no more than these. Weapon damage counts as it is shown.
    static constexpr int kMinRoll = 50;
    static constexpr int kMaxSummedRoll = 116;
    static constexpr int kMaxShownRoll = 130;

    EquipmentAttr Clone() const { return *this; }
    bool operator==(const EquipmentAttr&) const = default;

    static eEquipmentAttrQuality GetQuality(eEquipmentAttrType type);
    static int GetAttrSortPriority(eEquipmentAttrType type);
    // The member's name, or "" for a number that is no kind.
    static std::string GetStringBase(eEquipmentAttrType type);
    static std::string GetAttrDesc(const EquipmentAttr& attr, eEquipmentAttrQuality attr_quality);

    eEquipmentAttrType _type{};
    int _value1 = 0;  // the roll, as a percentage of the nominal value
    int _value2 = 0;  // a weapon's upper damage roll
    int _level = 0;
    int _quality = 0;
    int _yuangu = 0;
    bool _is_main = false;
};
