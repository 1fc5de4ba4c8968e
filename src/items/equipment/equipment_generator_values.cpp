/*
 * Works out what an attribute is worth from its kind, level, quality, grade and roll. ValueRules
 * groups the kinds that share a formula, and RuleOf spreads the groups into a table indexed by
 * kind on first use. GetAttrValueByLevel then combines the rule with the quality's factor, the
 * level and the share that RollFactor leaves to the roll. The same numbers serve the description
 * of an attribute, so a changed rule also changes what players read.
 */
#include <algorithm>
#include <cmath>

#include "items/equipment/equipment_generator.h"
#include "platform/base/numbers.h"

namespace {

using enum eEquipmentAttrType;

// Fixed also ignores whether the attribute is the main one, while the other three double a main
// attribute. Only PerLevel looks at the level.
enum class Scaling {
    PerLevel,  // grows with the level, follows the roll and is a whole number
    Whole,     // follows the roll and is a whole number
    Tenths,    // follows the roll and has one decimal
    Fixed,     // ignores the roll and has one decimal
};

// The nominal value is `per_quality` × the quality's factor + `base`.
struct ValueRule {
    // These defaults apply to a kind that no rule lists: its nominal value is 0, which the lower
    // limit for Tenths turns into 0.1.
    Scaling scaling = Scaling::Tenths;
    float per_quality = 0;
    float base = 0;
    // Used only to build the table; the entries RuleOf hands out leave it empty.
    std::vector<eEquipmentAttrType> kinds;
};

// A kind belongs in one row, because a later row would replace an earlier one. For an epic kind
// the quality's factor is always 3, so CritValue2 is worth 20 × 3 + 80 = 140 on any piece.
std::vector<ValueRule> ValueRules() {
    // clang-format off
    return {
        {Scaling::PerLevel, 1, 4, {Damage, FireDamage, ColdDamage, LightingDamage, ShadowDamage, PoisonDamage,
            FireResist, ColdResist, LightingResist, ShadowResist, PoisonResist, Armor}},
        {Scaling::PerLevel, 0.5f, 2, {Attr_Str, Attr_Dex, Attr_Int, Attr_Vit, AllMagicResist}},
        {Scaling::PerLevel, 2, 8, {DamageMax_Add}},
        {Scaling::Whole, 10, 40, {CritValue}},
        {Scaling::Whole, 1, 4, {BlockValue}},
        {Scaling::Whole, 2, 8, {BattleRecoverHP, Mana, BattleRecoverMP}},
        {Scaling::Tenths, 2, 8, {Damage_Percent, SilentRate, BlindRate, NohealRate, StunReduce, SilentReduce,
            BlindReduce, NohealReduce, ColdRate, SlowRate, RanShaoRate, LiuXueRate, ZhongDuRate, PoJiaRate,
            AddHPAfterKill, AddMPAfterKill, RuoLiaoRate, BengJieRate}},
        {Scaling::Tenths, 1.5f, 6, {FireDamage_Percent, ColdDamage_Percent, LightingDamage_Percent,
            ShadowDamage_Percent, PoisonDamage_Percent, ExtraExp, AddMapAttackCritRate}},
        {Scaling::Tenths, 0.5f, 2, {StunRate, ExtraGold, AddMapAttackDamage, DongJieRate}},
        {Scaling::Tenths, 1, 4, {DrawLife, CritRate, DodgeRate, AddCritRateToLiuXue, AddCritRateToChill,
            AddCritRateToFire, AddCritRateToPoison}},
        {Scaling::Tenths, 3, 12, {BlockRate}},
        {Scaling::Fixed, 2, 8, {CritRate2, DrawLife2}},
        {Scaling::Fixed, 20, 80, {CritValue2}},
        {Scaling::Fixed, 3, 12, {AddPhysicDamagePercent, ShadowDamage_Percent2, ColdDamage_Percent2, ExtraExp2,
            FireDamage_Percent2, LightingDamage_Percent2}},
        {Scaling::Fixed, 4, 16, {Mana2}},
        {Scaling::Fixed, 1.5f, 6, {AllMagicPercent}},
        {Scaling::Fixed, 0, 0.1f, {AtkSpeed}},
        {Scaling::Fixed, 0, 0.2f, {AtkSpeed2}},
        {Scaling::Fixed, 0, 0.3f, {BlockStun}},
        {Scaling::Fixed, 0, 1, {PhysicToFireDamage, PhysicToShadowDamage, PhysicToColdDamage, HitGetExtraAnger,
            ImmuneRanShao, ImmuneLiuXue, ImmuneZhongDu, ImmuneCold, CutHPPercentWhenLiuXue, CutHPPercentWhenZhongDu,
            AddHPWhenZhongDu, ForceMakeMaxDamage, AddBasicAttackCastTime, CutHPPercentWhenRanShao, NotRequireLv,
            PhysicToLightingDamage, ImmuneDongJieAndBingDong, ForgeToLv, ReduceTakeDamageBySpeedDown,
            AddDamageActionCostHP, RemoveDebuffAfterAction, DodgeAddAction, AddDamageByMPLost}},
        {Scaling::Fixed, 0, 2, {ExtraAnger, Materialx2}},
        {Scaling::Fixed, 0, 3, {AddAngerAfterBlock, AddIceArrow}},
        {Scaling::Fixed, 0, 4, {Materialx4}},
        {Scaling::Fixed, 0, 5, {AddAngerAfterCrit, CritAddAction}},
        {Scaling::Fixed, 0, 6, {AddDamageForEnemyCount}},
        {Scaling::Fixed, 0, 7, {AddDamageByDebuffCount, StunRate2, DongJieRate2}},
        {Scaling::Fixed, 0, 10, {PhysicResist, Attr_StrPercent, Attr_DexPercent, Attr_IntPercent, Attr_VitPercent,
            ArmorPercent, BossDamage, ReduceManaCost, BossDamageResist, AddDamageToLiuXue, AddDamageToChill,
            AddDamageToFire, AddDamageToPoison, ExtraGold20, CritAddHPPercent, CritAddMPPercent, BlockAddHPPercent,
            BlockAddMPPercent, BlockAddAction, ReduceDamageWhenHaveDebuff, DrawDarkAfterAction}},
        {Scaling::Fixed, 0, 15, {ReduceAllDamage}},
        {Scaling::Fixed, 0, 20, {BounceDamage, IgnoreArmor, BasicAttackAddMPPercent, Attr_StrPercent20,
            AddDamageToLiuXue2, AddDamageToChill2, AddDamageToFire2, AddDamageToPoison2, BossDamage2, ReduceManaCost2,
            Attr_DexPercent20, Attr_IntPercent20, Attr_VitPercent20, BossDamageResist2, BlockValue2, BlockRate2,
            AddPhysicAndCold, DongJieRateAndAddDamageForDongJie, AddDamageForBengJie}},
        {Scaling::Fixed, 0, 25, {AddHPMPPerKill, ReduceMeiHuoTime, AddDamageByMPPercent}},
        {Scaling::Fixed, 0, 30, {AddDamageWhenHPLowHalf, AddDamageIfEnemyMore, AddDamageIfInJieJie,
            AddDamageIfHaveHuDun, ReduceTakeDamageIfEnemyMore, TakeDamageForOther}},
        {Scaling::Fixed, 0, 35, {AddDamageWhenFullAnger, AddDamageAndNoAnger, AddDamageMPCostHP}},
        {Scaling::Fixed, 0, 40, {IgnoreArmor40, BounceDamage2, MaxDamagePercent, AddDamageIfTargetHaveHuDun}},
        {Scaling::Fixed, 0, 50, {ReduceLiuXueDamage, ReduceRanShaoDamage, ReduceZhongDuDamage, ReduceBounceDamage,
            AddPhysicDamageByHPLost, DexAddDamage, CritMoreOrOne, ReduceAllDebuffDamage, VitAddDamage, ReduceDodge,
            LightningBallAround}},
        {Scaling::Fixed, 0, 100, {AttackCastShadowBall, AttackCastFireBall, AttackCastIceBall, IgnoreDodge,
            IgnoreBounceDamage, AddHPByCostMP, WeaponDamage2, FireDragonBreath}},
        {Scaling::Fixed, 0, 200, {CritValueForCold, CritValueForShadow}},
        {Scaling::Fixed, 0, 240, {CritValueIfCold}},
        {Scaling::Fixed, 0, 260, {CutHPPercentWhenCold, CritValueIfZhongDu}},
        {Scaling::Fixed, 0, 300, {AllMagicResist2}},
    };
    // clang-format on
}

// The table is built once and never changes, so the returned reference stays valid.
const ValueRule& RuleOf(eEquipmentAttrType type) {
    static const auto by_kind = [] {
        // Slot 0 keeps the default rule, for numbers that are no kind.
        std::vector<ValueRule> rules(kAttrTypeCount + 1);
        for (const ValueRule& rule : ValueRules()) {
            for (const auto kind : rule.kinds) rules[ToInt(kind)] = {rule.scaling, rule.per_quality, rule.base};
        }
        return rules;
    }();
    return by_kind[IsAttrType(type) ? ToInt(type) : 0];
}

// A legendary is as good as its design, whatever it rolled, but for a weapon's damage and the armour of its type.
float RollFactor(eEquipmentAttrType type, int quality, bool primordial, bool is_main, float roll) {
    // Below legendary the roll counts in full, as it does for Damage at any quality: 110 gives a
    // factor of 1.1.
    if (quality < EquipmentData::kLegendary || type == Damage) return roll * 0.01f;
    // The roll of a main Armor carries the share of its armour type, so it must still count: a
    // legendary Chest_Int with 60 gets a factor of 0.6.
    if (type == Armor && is_main && quality == EquipmentData::kLegendary) return (primordial ? 125 : roll) * 0.01f;
    return primordial ? 1.25f : 1;
}

// A half goes to the even neighbour.
float RoundToTenths(float value) {
    // 2.25 becomes 22.5, then 22, and so 2.2. This relies on the default rounding mode.
    return std::nearbyint(value * 10) / 10;
}

}  // namespace

float EquipmentGenerator::GetAttrValueByLevel(eEquipmentAttrType type, int level, int quality, int yuangu,
                                              bool main_or_sub, float rd_value) {
    const bool primordial = yuangu == EquipmentData::kPrimordial;
    // Has to come before the factor is chosen and RollFactor is called, so that both treat a
    // primordial piece of quality 4 as legendary.
    if (primordial) quality = EquipmentData::kLegendary;
    // An epic kind takes the best factor whatever the quality of its piece.
    const bool epic = EquipmentAttr::GetQuality(type) == eEquipmentAttrQuality::Epic;
    const float factor =
        epic ? _quality_params.back() : _quality_params[std::clamp(quality, 0, EquipmentData::kLegendary)];

    const ValueRule& rule = RuleOf(type);
    // Quality 0 has a factor of 0, so only the base is left.
    float nominal = rule.per_quality * factor + rule.base;
    // Leaves before level, roll and main attribute come in: AtkSpeed is 0.1 on any piece.
    if (rule.scaling == Scaling::Fixed) return RoundToTenths(nominal);
    // An ancient or primordial piece counts as five levels higher, so level 20 is valued as 25.
    if (rule.scaling == Scaling::PerLevel) nominal *= static_cast<float>(level) + (yuangu > 0 ? 5 : 0);
    // Added after the level, so this part does not grow with it, though a main attribute still
    // doubles it.
    if (type == Damage) nominal += 8;

    // A main Damage at level 10 and quality 3 has a nominal value of (2.4 + 4) × 10 + 8 = 72.
    // Doubled it is 144, and a roll of 90 makes it 129.6, which ends as 129.
    const float value = (main_or_sub ? 2 : 1) * nominal * RollFactor(type, quality, primordial, main_or_sub, rd_value);
    // The lower limit keeps a weak attribute from rounding to zero. CritRate at quality 3 with a
    // roll of 90 gives 6.4 × 0.9 = 5.76, shown as 5.8.
    if (rule.scaling == Scaling::Tenths) return RoundToTenths(std::max(value, 0.1f));
    // Cuts the fraction off instead of rounding, but never goes below 1.
    return static_cast<float>(Truncate(std::max(value, 1.f)));
}
