#pragma once

#include <vector>

#include "platform/base/named_enum.h"

// `Offhand` is a quiver or a hidden blade, `Acce` an accessory and `HunHe` a soul box.
// clang-format off
NAMED_ENUM(eEquipmentType,
    None = 0, Weapon_Sword = 1, Weapon_2Sword = 2, Weapon_Staff = 3, Weapon_Pike = 4, Weapon_Bow = 5, Shield = 10,
    Offhand = 11, Book = 12, Head = 20, Head_Dex = 21, Head_Int = 22, Chest = 23, Chest_Dex = 24, Chest_Int = 25,
    Foot = 26, Foot_Dex = 27, Foot_Int = 28, Acce = 30, HunHe = 40);
// clang-format on

constexpr bool IsWeaponType(eEquipmentType type) {
    return type >= eEquipmentType::Weapon_Sword && type <= eEquipmentType::Weapon_Bow;
}

constexpr bool IsOffhandType(eEquipmentType type) {
    return type >= eEquipmentType::Shield && type <= eEquipmentType::Book;
}

constexpr bool IsHeadType(eEquipmentType type) {
    return type >= eEquipmentType::Head && type <= eEquipmentType::Head_Int;
}

constexpr bool IsChestType(eEquipmentType type) {
    return type >= eEquipmentType::Chest && type <= eEquipmentType::Chest_Int;
}

constexpr bool IsFootType(eEquipmentType type) {
    return type >= eEquipmentType::Foot && type <= eEquipmentType::Foot_Int;
}

// A head, chest or foot piece stands for its strength, dexterity and intellect variants; any other type for itself.
inline std::vector<eEquipmentType> WithVariants(eEquipmentType type) {
    using enum eEquipmentType;
    switch (type) {
        case Head:
            return {Head, Head_Dex, Head_Int};
        case Chest:
            return {Chest, Chest_Dex, Chest_Int};
        case Foot:
            return {Foot, Foot_Dex, Foot_Int};
        default:
            return {type};
    }
}

// What the automatic choice of equipment looks for. YuanGuTaiGu is the ancient grade, and XiXue life drain.
// clang-format off
NAMED_ENUM(eEquipmentChooseSP,
    None = -1, All = 0, MainAttr = 1, CritRate = 2, CritValue = 3, AtkSpeed = 4, MaxDamage = 5, Defense = 6,
    ExtraReward = 7, AddDebuff = 8, AddPhysicDamage = 9, AddFireDamage = 10, AddColdDamage = 11, AddDarkDamage = 12,
    AddThunderDamage = 13, Vit = 14, YuanGuTaiGu = 15, XiXue = 16, Dodge = 17, Anger = 18, Suit = 19);
// clang-format on
