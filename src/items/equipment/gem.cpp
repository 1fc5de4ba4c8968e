/*
 * Packs a gem's colour and star into the socket code and unpacks it again, finds the bonus a gem
 * gives to a kind of equipment, and prices the work on gems. The decoders build on GetGemType,
 * which turns codes it does not accept into None, so the others need only handle that one case.
 */
#include "items/equipment/gem.h"

#include <algorithm>
#include <cmath>

#include "items/equipment/equipment_attr.h"
#include "items/materials/equip_mat_item_type.h"
#include "platform/base/random.h"
#include "platform/text/text.h"

namespace {

using enum eEquipmentAttrType;

// Colours and materials are converted by adding to this number, so the five gem materials must
// follow each other in the order of eGemType.
constexpr int kRedMaterial = ToInt(eEquipMatItemType::Gem_Red);
constexpr int kColours = 5;

// A gem without a star gives two steps, and each star one more.
struct Bonus {
    eEquipmentAttrType type;
    int step;
};

// A row for each colour. The columns are weapon, head, chest, feet and all else.
constexpr Bonus kBonuses[kColours][5] = {
    {{Damage_Percent, 3}, {Attr_Str, 30}, {Attr_Str, 30}, {Attr_Str, 30}, {CritRate, 2}},
    {{CritValue, 20}, {Attr_Dex, 30}, {Attr_Dex, 30}, {Attr_Dex, 30}, {CritValue, 20}},
    {{AllMagicPercent, 2}, {Attr_Int, 30}, {Attr_Int, 30}, {Attr_Int, 30}, {ReduceManaCost, 4}},
    {{BossDamage, 2}, {Attr_Vit, 30}, {Attr_Vit, 30}, {Attr_Vit, 30}, {Attr_VitPercent, 4}},
    {{DrawLife, 2}, {AllMagicResist, 30}, {PhysicResist, 3}, {DodgeRate, 2}, {AddPhysicDamagePercent, 2}},
};

// The results are column numbers of kBonuses and must change together with it.
int ColumnOf(eEquipmentType type) {
    return IsWeaponType(type) ? 0 : IsHeadType(type) ? 1 : IsChestType(type) ? 2 : IsFootType(type) ? 3 : 4;
}

}  // namespace

std::string GemAttr::GetGemAttrDesc(eEquipmentAttrType type, float value) {
    return IsAttrType(type) ? text::Format("equipattr_" + EquipmentAttr::GetStringBase(type), value) : "";
}

int Gem::GetGemInfo(eEquipMatItemType type, int star) {
    if (!IsGem(type)) return kNoSocket;
    // A blue gem with 4 stars becomes 100 * 3 + 1 + 4 = 305. The 1 keeps a gem without a star
    // above 100 * colour, so its place is never 0.
    return 100 * (ToInt(type) - kRedMaterial + 1) + 1 + std::clamp(star, 0, GemMaxStar);
}

eGemType Gem::GetGemType(int gem_i) {
    // A negative code fails too, because its remainder is never above 0.
    const int colour = gem_i / 100, place = gem_i % 100;
    return colour <= kColours && place >= 1 && place <= 10 ? static_cast<eGemType>(colour) : eGemType::None;
}

int Gem::GetGemLv(int gem_i) {
    return GetGemType(gem_i) == eGemType::None ? 0 : gem_i % 100 - 1;
}

eEquipMatItemType Gem::GetGemMatType(int gem_i) {
    // A code without a colour comes out as the red material, so test the code first where the
    // difference matters.
    return static_cast<eEquipMatItemType>(kRedMaterial + std::max(0, ToInt(GetGemType(gem_i)) - 1));
}

std::string Gem::GetGemNameBase(int gem_i) {
    const eGemType colour = GetGemType(gem_i);
    return colour == eGemType::None ? "" : EnumName(colour) + std::to_string(GetGemLv(gem_i));
}

std::optional<GemAttr> Gem::GetGemAttr(int gem_i, eEquipmentType equip_type) {
    if (!IsSocketed(gem_i)) return std::nullopt;
    const eGemType colour = GetGemType(gem_i);
    // This must come before the table lookup, where None would give row -1. The result is an empty
    // bonus, unlike the nullopt for a socket that is missing or empty.
    if (colour == eGemType::None) return GemAttr{};
    const Bonus bonus = kBonuses[ToInt(colour) - 1][ColumnOf(equip_type)];
    // Code 305 in a head piece gives 30 * (4 + 2) = 180 Attr_Int.
    return GemAttr{bonus.type, static_cast<float>(bonus.step * (GetGemLv(gem_i) + 2))};
}

int Gem::GetCombineGoldCount(int star) {
    // Doubles with each star: 10000 without one, 80000 at 3.
    return Truncate(std::ldexp(10000.f, star));
}

int Gem::GetDropGemCost(int star) {
    return Truncate(std::ldexp(1000.f, star));
}

eEquipMatItemType Gem::GetRandomGemType(const std::vector<eEquipMatItemType>& exclude_types) {
    // Drawing goes on until a kind is not excluded, so a list that held every kind would never let
    // it end.
    while (true) {
        const auto type = static_cast<eEquipMatItemType>(Random::Shared().Range(kRedMaterial, kRedMaterial + kColours));
        if (std::ranges::count(exclude_types, type) == 0) return type;
    }
}
