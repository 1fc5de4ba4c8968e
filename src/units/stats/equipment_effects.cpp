/*
 * Translates the attributes of an equipment piece or an enemy into changes on a stat sheet. Tables
 * pair an attribute kind with a Sheet member, as an amount or as a switch. ApplyEquipment and
 * ApplyEnemyAttr each wrap their source in a lookup and pass it to ApplyAll with the tables that
 * concern them, so a new attribute mostly needs a row, not code. ResetAttribute runs both before
 * it folds the percents, which is why a row can raise Str_percent and leave the multiplying for
 * later. The damage range is handled outside the tables.
 */
#include "items/equipment/equipment.h"
#include "units/stats/derivation.h"
#include "units/stats/stat_effect.h"
#include "units/unit_template.h"

namespace derivation {
namespace {

using enum eEquipmentAttrType;

// These two work for equipment and for an enemy's extra attributes alike.
constexpr StatEffect<eEquipmentAttrType> kResistances[] = {
    {PhysicResist, &Sheet::_phy_res},         {FireResist, &Sheet::_fire_res},
    {ColdResist, &Sheet::_cold_res},          {LightingResist, &Sheet::_lighting_res},
    {ShadowResist, &Sheet::_shadow_res},      {PoisonResist, &Sheet::_poison_res},
    {AllMagicResist, &Sheet::_fire_res},      {AllMagicResist, &Sheet::_cold_res},
    {AllMagicResist, &Sheet::_lighting_res},  {AllMagicResist, &Sheet::_shadow_res},
    {AllMagicResist2, &Sheet::_fire_res},     {AllMagicResist2, &Sheet::_cold_res},
    {AllMagicResist2, &Sheet::_lighting_res}, {AllMagicResist2, &Sheet::_shadow_res},
};

// Shared by equipment and enemies. The targets are switches and not amounts, so a second source of
// the same immunity makes it no stronger. ImmuneCold belongs to Immune_chill and leaves the cold
// resistance alone, which is the business of ColdResist in the table above.
constexpr SwitchEffect<eEquipmentAttrType> kImmunities[] = {
    {ImmuneRanShao, &Sheet::Immune_ranshao},
    {ImmuneLiuXue, &Sheet::Immune_liuxue},
    {ImmuneZhongDu, &Sheet::Immune_zhongdu},
    {ImmuneCold, &Sheet::Immune_chill},
    {ImmuneDongJieAndBingDong, &Sheet::ImmuneDongJieAndBingDong},
};

// What an enemy's extra attributes can change besides resistances and immunities. These three
// kinds stand in kEquipmentStats as well, so pointing one at another stat for both sources means
// editing both tables. DrawLife and DrawLife2 feed the same stat: 3 of one and 2 of the other make
// 5.
constexpr StatEffect<eEquipmentAttrType> kEnemyStats[] = {
    {BounceDamage, &Sheet::_thorns},
    {DrawLife, &Sheet::DrawLife},
    {DrawLife2, &Sheet::DrawLife},
};

// Kinds that the sheet keeps as a yes or no. DodgeAddAction is listed here for its switch and
// again in kEquipmentStats for a fixed amount of dodge, so dropping either row would lose half of
// its effect. ApplyEnemyAttr does not use this table, so these kinds do nothing on an enemy's
// extra attributes.
constexpr SwitchEffect<eEquipmentAttrType> kEquipmentSwitches[] = {
    {CritMoreOrOne, &Sheet::CritMoreOrOne},
    {TakeDamageForOther, &Sheet::TakeDamageForOther},
    {ReduceTakeDamageBySpeedDown, &Sheet::ReduceTakeDamageBySpeedDown},
    {AddDamageActionCostHP, &Sheet::AddDamageActionCostHP},
    {DodgeAddAction, &Sheet::DodgeAddAction},
    {AddDamageByMPLost, &Sheet::AddDamageByMPLost},
    {AddHPWhenZhongDu, &Sheet::AddHPWhenZhongDu},
    {ForceMakeMaxDamage, &Sheet::ForceMakeMaxDamage},
};

// Kinds that share a stat add up: CritRate 4 and CritRate2 6 raise _crit_rate by 10. A kind with
// several rows gives its full value to each stat: AddHPMPPerKill 20 adds 20 to AddHPAfterKill and
// 20 to AddMPAfterKill. Fixed puts a set number in place of the attribute's value:
// DongJieRateAndAddDamageForDongJie gives 3 to _dongjie_chance, while its own value goes to
// AddDamageForDongJie. AllMagicPercent covers fire, cold, shadow and lighting, but not poison. The
// rows of one kind may stand far apart, as with AddPhysicAndCold, so search the whole table before
// changing a kind.
constexpr StatEffect<eEquipmentAttrType> kEquipmentStats[] = {
    {Attr_Str, &Sheet::Str},
    {Attr_Dex, &Sheet::Dex},
    {Attr_Vit, &Sheet::Vit},
    {Attr_Int, &Sheet::Int},
    {Attr_StrPercent, &Sheet::Str_percent},
    {Attr_DexPercent, &Sheet::Dex_percent},
    {Attr_VitPercent, &Sheet::Vit_percent},
    {Attr_IntPercent, &Sheet::Int_percent},
    {Attr_StrPercent20, &Sheet::Str_percent},
    {Attr_DexPercent20, &Sheet::Dex_percent},
    {Attr_VitPercent20, &Sheet::Vit_percent},
    {Attr_IntPercent20, &Sheet::Int_percent},
    {Damage_Percent, &Sheet::Damage_percent},
    {Armor, &Sheet::_armor},
    {ArmorPercent, &Sheet::Armor_percent},

    {CritRate, &Sheet::_crit_rate},
    {CritValue, &Sheet::_crit_damage},
    {CritRate2, &Sheet::_crit_rate},
    {CritValue2, &Sheet::_crit_damage},
    {BlockRate, &Sheet::_block_rate},
    {BlockValue, &Sheet::_block_value},
    {BlockRate2, &Sheet::_block_rate},
    {BlockValue2, &Sheet::_block_value},
    {DodgeRate, &Sheet::_dodge},
    {DodgeAddAction, &Sheet::_dodge, Fixed(5)},
    {ExtraAnger, &Sheet::ExtraAnger},
    {HitGetExtraAnger, &Sheet::TakeDamageExtraAnger},
    {DrawLife, &Sheet::DrawLife},
    {DrawLife2, &Sheet::DrawLife},
    {BounceDamage, &Sheet::_thorns},
    {BounceDamage2, &Sheet::_thorns},
    {BossDamage, &Sheet::_enhance_boss},
    {BossDamage2, &Sheet::_enhance_boss},
    {BossDamageResist, &Sheet::_reduce_boss},
    {BossDamageResist2, &Sheet::_reduce_boss},
    {BattleRecoverHP, &Sheet::_life_regen},
    {BattleRecoverMP, &Sheet::_mana_regen},

    {FireDamage, &Sheet::Fire_damage},
    {ColdDamage, &Sheet::Cold_damage},
    {LightingDamage, &Sheet::Lighting_damage},
    {ShadowDamage, &Sheet::Shadow_damage},
    {PoisonDamage, &Sheet::Poison_damage},
    {FireDamage_Percent, &Sheet::Fire_damage_percent},
    {ColdDamage_Percent, &Sheet::Cold_damage_percent},
    {LightingDamage_Percent, &Sheet::Lighting_damage_percent},
    {ShadowDamage_Percent, &Sheet::Shadow_damage_percent},
    {PoisonDamage_Percent, &Sheet::Poison_damage_percent},
    {FireDamage_Percent2, &Sheet::Fire_damage_percent},
    {ColdDamage_Percent2, &Sheet::Cold_damage_percent},
    {ShadowDamage_Percent2, &Sheet::Shadow_damage_percent},
    {LightingDamage_Percent2, &Sheet::Lighting_damage_percent},
    {AllMagicPercent, &Sheet::Fire_damage_percent},
    {AllMagicPercent, &Sheet::Cold_damage_percent},
    {AddPhysicAndCold, &Sheet::Cold_damage_percent},
    {AllMagicPercent, &Sheet::Shadow_damage_percent},
    {AllMagicPercent, &Sheet::Lighting_damage_percent},

    {StunRate, &Sheet::_stun_chance},
    {StunRate2, &Sheet::_stun_chance},
    {DongJieRate, &Sheet::_dongjie_chance},
    {DongJieRateAndAddDamageForDongJie, &Sheet::_dongjie_chance, Fixed(3)},
    {DongJieRate2, &Sheet::_dongjie_chance},
    {SilentRate, &Sheet::_silence_chance},
    {BlindRate, &Sheet::_blind_chance},
    {NohealRate, &Sheet::_noheal_chance},
    {ColdRate, &Sheet::_bingleng_chance},
    {RanShaoRate, &Sheet::_ranshao_chance},
    {LiuXueRate, &Sheet::_liuxue_chance},
    {ZhongDuRate, &Sheet::_zhongdu_chance},
    {RuoLiaoRate, &Sheet::_ruoliao_chance},
    {PoJiaRate, &Sheet::_pojia_chance},
    {BengJieRate, &Sheet::_bengjie_chance},
    {SlowRate, &Sheet::_slow_chance},
    {StunReduce, &Sheet::_stun_reduce_time},
    {SilentReduce, &Sheet::_silence_reduce_time},
    {BlindReduce, &Sheet::_blind_reduce_time},
    {NohealReduce, &Sheet::_noheal_reduce_time},
    {ReduceMeiHuoTime, &Sheet::_meihuo_reduce_time},

    {ExtraGold, &Sheet::_gold_add},
    {ExtraGold20, &Sheet::_gold_add},
    {ExtraExp, &Sheet::_exp_add},
    {ExtraExp2, &Sheet::_exp_add},
    {Mana, &Sheet::_mana},
    {Mana2, &Sheet::_mana},
    {AtkSpeed, &Sheet::Attack_Speed_Add},
    {AtkSpeed2, &Sheet::Attack_Speed_Add},
    {ReduceManaCost, &Sheet::_reduce_mp_cost},
    {ReduceManaCost2, &Sheet::_reduce_mp_cost},
    {IgnoreArmor, &Sheet::Ignore_Armor},
    {IgnoreArmor40, &Sheet::Ignore_Armor},
    {AddHPAfterKill, &Sheet::AddHPAfterKill},
    {AddMPAfterKill, &Sheet::AddMPAfterKill},
    {AddHPMPPerKill, &Sheet::AddHPAfterKill},
    {AddHPMPPerKill, &Sheet::AddMPAfterKill},

    {AddCritRateToLiuXue, &Sheet::Add_Crit_rate_to_liuxue_target},
    {AddCritRateToChill, &Sheet::Add_Crit_rate_to_chill_target},
    {AddCritRateToFire, &Sheet::Add_Crit_rate_to_fire_target},
    {AddCritRateToPoison, &Sheet::Add_Crit_rate_to_poison_target},
    {AddDamageToLiuXue, &Sheet::Add_damage_to_liuxue_target},
    {AddDamageToChill, &Sheet::Add_damage_to_chill_target},
    {AddDamageToFire, &Sheet::Add_damage_to_fire_target},
    {AddDamageToPoison, &Sheet::Add_damage_to_poison_target},
    {AddDamageToLiuXue2, &Sheet::Add_damage_to_liuxue_target},
    {AddDamageToChill2, &Sheet::Add_damage_to_chill_target},
    {AddDamageToFire2, &Sheet::Add_damage_to_fire_target},
    {AddDamageToPoison2, &Sheet::Add_damage_to_poison_target},
    {AddAngerAfterCrit, &Sheet::Add_anger_after_crit},
    {AddAngerAfterBlock, &Sheet::Add_anger_after_block},
    {AddMapAttackDamage, &Sheet::Add_map_attack_damage},
    {AddMapAttackCritRate, &Sheet::Add_map_attack_crit},
    {ReduceLiuXueDamage, &Sheet::Reduce_liuxue_damage},
    {ReduceRanShaoDamage, &Sheet::Reduce_fire_damage},
    {ReduceZhongDuDamage, &Sheet::Reduce_poison_damage},
    {ReduceAllDebuffDamage, &Sheet::Reduce_liuxue_damage},
    {ReduceAllDebuffDamage, &Sheet::Reduce_fire_damage},
    {ReduceAllDebuffDamage, &Sheet::Reduce_poison_damage},
    {ReduceBounceDamage, &Sheet::Reduce_bounce_damage},
    {IgnoreBounceDamage, &Sheet::Reduce_bounce_damage, Fixed(100)},

    {ReduceAllDamage, &Sheet::ReduceAllDamage},
    {CutHPPercentWhenLiuXue, &Sheet::CutHPPercentWhenLiuXue},
    {BasicAttackAddMPPercent, &Sheet::BasicAttackAddMPPercent},
    {CutHPPercentWhenZhongDu, &Sheet::CutHPPercentWhenZhongDu},
    {AddDamageWhenHPLowHalf, &Sheet::AddDamageWhenHPLowHalf},
    {AttackCastShadowBall, &Sheet::AttackCastShadowBall},
    {AddDamageByDebuffCount, &Sheet::AddDamageByDebuffCount},
    {AddPhysicDamageByHPLost, &Sheet::AddPhysicDamageByHPLost},
    {AddDamageMPCostHP, &Sheet::AddDamageMPCostHP},
    {AddDamageForBengJie, &Sheet::AddDamageForBengJie},
    {AddDamageByMPPercent, &Sheet::AddDamageByMPPercent},
    {RemoveDebuffAfterAction, &Sheet::RemoveDebuffAfterAction},
    {AddHPByCostMP, &Sheet::AddHPByCostMP},
    {DexAddDamage, &Sheet::DexAddDamage},
    {VitAddDamage, &Sheet::VitAddDamage},
    {CritAddHPPercent, &Sheet::CritAddHPPercent},
    {CritAddMPPercent, &Sheet::CritAddMPPercent},
    {CritAddAction, &Sheet::CritAddAction},
    {AddBasicAttackCastTime, &Sheet::AddBasicAttackCastTime},
    {AddDamageWhenFullAnger, &Sheet::AddDamageWhenFullAnger},
    {BlockAddHPPercent, &Sheet::BlockAddHPPercent},
    {BlockAddMPPercent, &Sheet::BlockAddMPPercent},
    {BlockAddAction, &Sheet::BlockAddAction},
    {BlockStun, &Sheet::BlockStun},
    {AddPhysicDamagePercent, &Sheet::AddPhysicDamagePercent},
    {AddPhysicAndCold, &Sheet::AddPhysicDamagePercent},
    {CutHPPercentWhenCold, &Sheet::CritDamageWhenCold},
    {AttackCastFireBall, &Sheet::AttackCastFireBall},
    {AttackCastIceBall, &Sheet::AttackCastIceBall},
    {CutHPPercentWhenRanShao, &Sheet::CutHPPercentWhenRanShao},
    {ReduceDamageWhenHaveDebuff, &Sheet::ReduceDamageWhenHaveDebuff},
    {CritValueForCold, &Sheet::Cold_damage_critvalue},
    {CritValueForShadow, &Sheet::Shadow_damage_critvalue},
    {CritValueIfCold, &Sheet::CritValueIfCold},
    {CritValueIfZhongDu, &Sheet::CritValueIfZhongDu},
    {AddDamageIfEnemyMore, &Sheet::AddDamageIfEnemyMore},
    {AddDamageIfInJieJie, &Sheet::AddDamageIfInJieJie},
    {AddDamageIfHaveHuDun, &Sheet::AddDamageIfHaveHuDun},
    {AddDamageIfTargetHaveHuDun, &Sheet::AddDamageIfTargetHaveHuDun},
    {AddDamageForEnemyCount, &Sheet::AddDamageForEnemyCount},
    {DongJieRateAndAddDamageForDongJie, &Sheet::AddDamageForDongJie},
    {IgnoreDodge, &Sheet::IgnoreDodge},
    {ReduceDodge, &Sheet::IgnoreDodge},
    {AddDamageAndNoAnger, &Sheet::AddDamageAndNoAnger},
    {ReduceTakeDamageIfEnemyMore, &Sheet::ReduceTakeDamageIfEnemyMore},
};

// Damage comes as a pair of numbers, which a table row for a single stat can't express. Both ends
// must be on the sheet before ResetAttribute folds Damage_percent, or the percent would miss them.
void ApplyDamageRange(const Equipment& piece, Sheet& sheet) {
    // Only a weapon brings a range, and the size check keeps the two index reads inside the
    // vector, so a weapon without a full pair adds nothing here. On an empty range, a weapon with
    // 30 and 50 gives 30 to 50.
    if (const std::vector<float> range = piece.GetAttr2(Damage); piece.IsWeapon() && range.size() == 2) {
        sheet._damage_min += range[0];
        sheet._damage_max += range[1];
    }
    // Open to any piece, not just weapons. With an extra of 10 the range of 30 to 50 becomes 30 to
    // 60: the minimum stays and the average rises by 5. Zero or less is ignored.
    if (const float extra = piece.GetAttr(DamageMax_Add); extra > 0) sheet._damage_max += extra;
}

}  // namespace

// Runs once for each worn piece, and the amounts add up on the one sheet. There is no reverse step
// for taking a piece off; the caller starts over from a new sheet instead. MaxDamagePercent has no
// row in the tables because WearEquipment collects it for the end of the reset, and WearEquipment
// counts the suits as well.
void ApplyEquipment(const Equipment& piece, CharAttribute& sheet) {
    const auto value_of = [&](eEquipmentAttrType kind) { return piece.GetAttr(kind); };
    ApplyDamageRange(piece, sheet);
    // Adds to the values that the level growth has already put on the sheet. CalculationAttribute
    // assigns mana, so running it after this would wipe out the mana from equipment.
    ApplyAll(kEquipmentStats, value_of, sheet);
    ApplyAll(kResistances, value_of, sheet);
    ApplyAll(kEquipmentSwitches, value_of, sheet);
    ApplyAll(kImmunities, value_of, sheet);
}

// Takes the same kinds as equipment but uses fewer tables, so a kind such as CritRate changes
// nothing here. ResetAttribute calls it once per extra attribute of an enemy, before equipment is
// worn, and an enemy that has a resistance from both gets the sum.
void ApplyEnemyAttr(const EnemyAttr& attr, CharAttribute& sheet) {
    // Has the same form as the lookup in ApplyEquipment, which lets both sources share the
    // resistance and immunity tables.
    const auto value_of = [&](eEquipmentAttrType kind) { return attr.GetAttr(kind); };
    ApplyAll(kResistances, value_of, sheet);
    ApplyAll(kEnemyStats, value_of, sheet);
    ApplyAll(kImmunities, value_of, sheet);
}

}  // namespace derivation
