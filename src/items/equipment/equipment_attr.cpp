/*
 * Ranks attribute kinds by quality and turns an attribute into the line a player reads. A table
 * built at compile time holds the quality of each kind, and both the sort priority here and the
 * value calculation in EquipmentGenerator take it from GetQuality. GetAttrDesc bounds the rolls,
 * has EquipmentGenerator work out the values and puts them into a text whose key is made from the
 * kind's name.
 */
#include "items/equipment/equipment_attr.h"

#include <algorithm>
#include <array>

#include "items/equipment/equipment_generator.h"
#include "platform/text/text.h"

namespace {

using enum eEquipmentAttrType;

// Every kind that is in neither list is epic.
// clang-format off
constexpr eEquipmentAttrType kNormalKinds[] = {
    Damage, Attr_Str, Attr_Dex, Attr_Int, Attr_Vit, FireDamage, ColdDamage, LightingDamage, ShadowDamage, PoisonDamage,
    DamageMax_Add, SilentRate, NohealRate, DrawLife, Armor, ArmorPercent, CritRate, CritValue, BlockRate, BlockValue,
    DodgeRate, BattleRecoverHP, BounceDamage, PhysicResist, FireResist, ColdResist, LightingResist, ShadowResist,
    PoisonResist, StunReduce, SilentReduce, BlindReduce, NohealReduce, ExtraGold, ExtraExp, Mana, AllMagicResist,
    AddHPAfterKill, AddMPAfterKill, AddCritRateToLiuXue, AddCritRateToChill, AddCritRateToFire, AddCritRateToPoison,
    AddMapAttackDamage, AddMapAttackCritRate, BattleRecoverMP, Materialx2, ReduceMeiHuoTime};
constexpr eEquipmentAttrType kRareKinds[] = {
    Damage_Percent, Attr_StrPercent, Attr_DexPercent, Attr_IntPercent, Attr_VitPercent, FireDamage_Percent,
    ColdDamage_Percent, LightingDamage_Percent, ShadowDamage_Percent, PoisonDamage_Percent, StunRate, BlindRate,
    AtkSpeed, ExtraAnger, BossDamage, ReduceManaCost, HitGetExtraAnger, ColdRate, SlowRate, RanShaoRate, LiuXueRate,
    ZhongDuRate, PoJiaRate, IgnoreArmor, BossDamageResist, AddAngerAfterBlock, AddDamageToLiuXue, AddDamageToChill,
    AddDamageToFire, AddDamageToPoison, ReduceLiuXueDamage, ReduceRanShaoDamage, ReduceZhongDuDamage, Materialx4,
    RuoLiaoRate, DongJieRate, BengJieRate, ReduceBounceDamage, ReduceDodge};
// clang-format on

constexpr auto kQualityByKind = [] {
    // The extra slot lets a kind's number serve as its index; slot 0 belongs to no kind.
    std::array<eEquipmentAttrQuality, kAttrTypeCount + 1> qualities;
    // Epic has to be filled in first, as the two loops then overwrite it. A kind left out of both
    // lists is therefore also valued with the best quality factor.
    qualities.fill(eEquipmentAttrQuality::Epic);
    for (const auto kind : kNormalKinds) qualities[ToInt(kind)] = eEquipmentAttrQuality::Normal;
    for (const auto kind : kRareKinds) qualities[ToInt(kind)] = eEquipmentAttrQuality::Rare;
    return qualities;
}();

}  // namespace

eEquipmentAttrQuality EquipmentAttr::GetQuality(eEquipmentAttrType type) {
    // The range check guards the index, since a number above the last kind would read past the
    // table.
    return IsAttrType(type) ? kQualityByKind[ToInt(type)] : eEquipmentAttrQuality::Normal;
}

int EquipmentAttr::GetAttrSortPriority(eEquipmentAttrType type) {
    // The step of 1000 is larger than any kind's number, so quality decides first and the number
    // second: Attr_Str gives 2, Damage_Percent 1012 and AddAngerAfterCrit 2066.
    return ToInt(type) + 1000 * ToInt(GetQuality(type));
}

std::string EquipmentAttr::GetStringBase(eEquipmentAttrType type) {
    return IsAttrType(type) ? EnumName(type) : "";
}

std::string EquipmentAttr::GetAttrDesc(const EquipmentAttr& attr, eEquipmentAttrQuality attr_quality) {
    if (!IsAttrType(attr._type)) return "";
    // Bounds the roll before it is valued, so a roll of 20 shows as 50 and one of 140 as 130.
    const auto value = [&](int roll) {
        return EquipmentGenerator::GetAttrValueByLevel(attr._type, attr._level, attr._quality, attr._yuangu,
                                                       attr._is_main, std::clamp(roll, kMinRoll, kMaxShownRoll));
    };
    const std::string key = "equipattr_" + GetStringBase(attr._type);
    // Damage alone reads the second roll, so its text takes two values where the others take one.
    const std::string line = attr._type == Damage ? text::Format(key, value(attr._value1), value(attr._value2))
                                                  : text::Format(key, value(attr._value1));
    // The caller's quality only picks the colour; the value above does not depend on it.
    return attr_quality == eEquipmentAttrQuality::Epic ? "[ff8800]" + line + "[ffffff]" : line;
}
