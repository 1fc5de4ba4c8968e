/*
 * Numbers the kinds of attribute and their three ranks, and tells a real kind from a stray number.
 * The numbers double as indexes into the quality table and the value rules, which both have
 * kAttrTypeCount + 1 slots. A new kind therefore goes at the end, and kAttrTypeCount has to name
 * it, or the tables are too short for it. Attr_Str, Attr_Dex and Attr_Int must also stay next to
 * each other, because the generator draws from them as a range.
 */
#pragma once

#include "platform/base/named_enum.h"

// The kind of an attribute line. Saves hold the numbers, and the names make the keys "equipattr_" + name.
// LiuXue is bleeding, ZhongDu poisoned, RanShao burning, DongJie frozen, PoJia sundered armour, RuoLiao weakened
// healing, BengJie shattered, MeiHuo charmed, JieJie a barrier and HuDun a shield.
// clang-format off
NAMED_ENUM(eEquipmentAttrType,
    Damage = 1, Attr_Str = 2, Attr_Dex = 3, Attr_Int = 4, Attr_Vit = 5, FireDamage = 6, ColdDamage = 7,
    LightingDamage = 8, ShadowDamage = 9, PoisonDamage = 10, DamageMax_Add = 11, Damage_Percent = 12,
    Attr_StrPercent = 13, Attr_DexPercent = 14, Attr_IntPercent = 15, Attr_VitPercent = 16, FireDamage_Percent = 17,
    ColdDamage_Percent = 18, LightingDamage_Percent = 19, ShadowDamage_Percent = 20, PoisonDamage_Percent = 21,
    StunRate = 22, SilentRate = 23, BlindRate = 24, NohealRate = 25, DrawLife = 26, Armor = 27, ArmorPercent = 28,
    AtkSpeed = 29, CritRate = 30, CritValue = 31, BlockRate = 32, BlockValue = 33, DodgeRate = 34,
    BattleRecoverHP = 35, ExtraAnger = 36, BounceDamage = 37, PhysicResist = 38, FireResist = 39, ColdResist = 40,
    LightingResist = 41, ShadowResist = 42, PoisonResist = 43, StunReduce = 44, SilentReduce = 45, BlindReduce = 46,
    NohealReduce = 47, ExtraGold = 48, ExtraExp = 49, Mana = 50, BossDamage = 51, ReduceManaCost = 52,
    PhysicToFireDamage = 53, PhysicToShadowDamage = 54, PhysicToColdDamage = 55, HitGetExtraAnger = 56, ColdRate = 57,
    SlowRate = 58, RanShaoRate = 59, LiuXueRate = 60, ZhongDuRate = 61, PoJiaRate = 62, IgnoreArmor = 63,
    BossDamageResist = 64, AllMagicResist = 65, AddAngerAfterCrit = 66, AddAngerAfterBlock = 67, AddHPAfterKill = 68,
    AddMPAfterKill = 69, AddCritRateToLiuXue = 70, AddCritRateToChill = 71, AddCritRateToFire = 72,
    AddCritRateToPoison = 73, AddDamageToLiuXue = 74, AddDamageToChill = 75, AddDamageToFire = 76,
    AddDamageToPoison = 77, AddMapAttackDamage = 78, AddMapAttackCritRate = 79, BattleRecoverMP = 80,
    ReduceLiuXueDamage = 81, ReduceRanShaoDamage = 82, ReduceZhongDuDamage = 83, ImmuneRanShao = 84, ImmuneLiuXue = 85,
    ImmuneZhongDu = 86, ImmuneCold = 87, Materialx2 = 88, Materialx4 = 89, ReduceAllDamage = 90,
    CutHPPercentWhenLiuXue = 91, BasicAttackAddMPPercent = 92, CutHPPercentWhenZhongDu = 93,
    AddDamageWhenHPLowHalf = 94, AttackCastShadowBall = 95, ExtraGold20 = 96, Attr_StrPercent20 = 97,
    AddHPMPPerKill = 98, AddDamageByDebuffCount = 99, IgnoreArmor40 = 100, AllMagicResist2 = 101,
    AddHPWhenZhongDu = 102, CritAddHPPercent = 103, CritAddMPPercent = 104, CritAddAction = 105,
    ForceMakeMaxDamage = 106, AddBasicAttackCastTime = 107, AddDamageWhenFullAnger = 108, AtkSpeed2 = 109,
    BlockAddHPPercent = 110, BlockAddMPPercent = 111, BlockAddAction = 112, BlockStun = 113, CritRate2 = 114,
    CritValue2 = 115, AddPhysicDamagePercent = 116, CutHPPercentWhenCold = 117, Mana2 = 118,
    ShadowDamage_Percent2 = 119, ColdDamage_Percent2 = 120, StunRate2 = 121, AddDamageToLiuXue2 = 122,
    AddDamageToChill2 = 123, AddDamageToFire2 = 124, AddDamageToPoison2 = 125, BossDamage2 = 126, ExtraExp2 = 127,
    FireDamage_Percent2 = 128, AttackCastFireBall = 129, AttackCastIceBall = 130, ReduceManaCost2 = 131,
    Attr_DexPercent20 = 132, Attr_IntPercent20 = 133, Attr_VitPercent20 = 134, CutHPPercentWhenRanShao = 135,
    NotRequireLv = 136, BounceDamage2 = 137, BossDamageResist2 = 138, BlockValue2 = 139, BlockRate2 = 140,
    DrawLife2 = 141, AllMagicPercent = 142, ReduceDamageWhenHaveDebuff = 143, LightingDamage_Percent2 = 144,
    PhysicToLightingDamage = 145, RuoLiaoRate = 146, DongJieRate = 147, CritValueForCold = 148,
    CritValueForShadow = 149, CritValueIfCold = 150, CritValueIfZhongDu = 151, AddDamageIfEnemyMore = 152,
    AddDamageIfInJieJie = 153, MaxDamagePercent = 154, AddDamageIfHaveHuDun = 155, AddPhysicAndCold = 156,
    AddDamageIfTargetHaveHuDun = 157, AddDamageForEnemyCount = 158, DongJieRateAndAddDamageForDongJie = 159,
    IgnoreDodge = 160, DongJieRate2 = 161, AddDamageAndNoAnger = 162, ImmuneDongJieAndBingDong = 163,
    ReduceTakeDamageIfEnemyMore = 164, ReduceMeiHuoTime = 165, BengJieRate = 166, ReduceBounceDamage = 167,
    AddPhysicDamageByHPLost = 168, ForgeToLv = 169, AddDamageMPCostHP = 170, DexAddDamage = 171, CritMoreOrOne = 172,
    TakeDamageForOther = 173, AddDamageForBengJie = 174, AddDamageByMPPercent = 175, ReduceTakeDamageBySpeedDown = 176,
    AddDamageActionCostHP = 177, RemoveDebuffAfterAction = 178, IgnoreBounceDamage = 179, AddHPByCostMP = 180,
    ReduceAllDebuffDamage = 181, VitAddDamage = 182, DodgeAddAction = 183, AddDamageByMPLost = 184, ReduceDodge = 185,
    DrawDarkAfterAction = 186, WeaponDamage2 = 187, LightningBallAround = 188, AddIceArrow = 189,
    FireDragonBreath = 190);
// clang-format on

inline constexpr int kAttrTypeCount = ToInt(eEquipmentAttrType::FireDragonBreath);

// A damaged save can hold any number as a kind.
constexpr bool IsAttrType(eEquipmentAttrType type) {
    // Code that indexes a table by kind asks this first. Kind 0, which a default EquipmentAttr
    // holds, fails the test, as do negative numbers; 190 passes and 191 does not. A kind that
    // fails has Normal quality, an empty name and an empty description, and its value comes from
    // the rule in slot 0.
    return ToInt(type) >= 1 && ToInt(type) <= kAttrTypeCount;
}

// Ranks a kind of attribute, not a piece, whose own quality is a plain int on a longer scale. The
// sort priority multiplies these numbers by 1000, so their order matters as well as their names.
// Epic has two further effects: the kind is valued with the highest quality factor whatever piece
// it sits on, and a legendary design must contain at least one such kind to be accepted into the
// catalogue.
NAMED_ENUM(eEquipmentAttrQuality, Normal = 0, Rare = 1, Epic = 2);
