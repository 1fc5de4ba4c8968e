/*
 * Scores equipment so that pieces can be compared. Gs() gives one overall whole number, and its
 * overload looks only at a primary attribute and the level. GetSPValue measures a piece against a
 * single preference, mostly through weighted sums from the two tables, and GetSpListValue blends
 * several of those by their order in the list.
 */
#include <map>

#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "platform/base/numbers.h"

namespace {

using enum eEquipmentAttrType;
using Preference = eEquipmentChooseSP;

// The weight brings attributes of different scale together; a term without one counts at face
// value.
struct Term {
    eEquipmentAttrType kind;
    float weight = 1;
};
using Terms = std::vector<Term>;

// clang-format off
const std::map<eEquipmentAttrType, Terms> kPrimaryTerms = {
    {Attr_Str, {{Attr_Str}, {Attr_StrPercent, 10}, {Attr_StrPercent20, 10}}},
    {Attr_Dex, {{Attr_Dex}, {Attr_DexPercent, 10}, {Attr_DexPercent20, 10}}},
    {Attr_Int, {{Attr_Int}, {Attr_IntPercent, 10}, {Attr_IntPercent20, 10}}},
};

// A preference with no row here scores 0, unless GetSPValue handles it before it looks in this
// table.
const std::map<Preference, Terms> kPreferenceTerms = {
    {Preference::CritRate, {{CritRate, 10}, {CritRate2, 10}}},
    {Preference::CritValue, {{CritValue}, {CritValue2}}},
    {Preference::AtkSpeed, {{AtkSpeed}, {AtkSpeed2}}},
    {Preference::MaxDamage, {{DamageMax_Add}}},
    {Preference::Defense, {
        {Attr_Vit}, {Attr_VitPercent, 10}, {Attr_VitPercent20, 10}, {BlockRate, 10}, {BlockRate2, 10}, {BlockValue},
        {BlockValue2}, {DodgeRate, 100}, {AllMagicResist}, {AllMagicResist2}, {BossDamageResist, 100},
        {BossDamageResist2, 100}, {FireResist}, {ColdResist}, {ShadowResist}, {LightingResist}, {PhysicResist}}},
    {Preference::ExtraReward, {{ExtraGold}, {ExtraGold20}, {ExtraExp}, {ExtraExp2}}},
    {Preference::AddDebuff, {
        {LiuXueRate}, {ZhongDuRate}, {RanShaoRate}, {SlowRate}, {BengJieRate, 2}, {BlindRate}, {RuoLiaoRate},
        {PoJiaRate}, {DongJieRate}, {DongJieRate2}, {ColdRate}, {NohealRate}, {StunRate}, {StunRate2}}},
    {Preference::AddPhysicDamage, {{AddPhysicDamagePercent}}},
    {Preference::AddFireDamage, {{FireDamage_Percent}, {FireDamage_Percent2}}},
    {Preference::AddColdDamage, {{ColdDamage_Percent}, {ColdDamage_Percent2}}},
    {Preference::AddDarkDamage, {{ShadowDamage_Percent}, {ShadowDamage_Percent2}}},
    {Preference::AddThunderDamage, {{LightingDamage_Percent}, {LightingDamage_Percent2}}},
    {Preference::Vit, {{Attr_Vit}, {Attr_VitPercent, 10}, {Attr_VitPercent20, 10}}},
    {Preference::XiXue, {{DrawLife}, {DrawLife2}}},
    {Preference::Dodge, {{DodgeRate}}},
    {Preference::Anger, {
        {ExtraAnger}, {AddAngerAfterCrit}, {AddAngerAfterBlock}, {HitGetExtraAnger}, {AddDamageAndNoAnger},
        {AddDamageWhenFullAnger}}},
};
// clang-format on

float WeightedSum(const Equipment& equip, const Terms& terms) {
    float sum = 0;
    for (const Term& term : terms) sum += term.weight * equip.GetAttr(term.kind);
    return sum;
}

}  // namespace

int Equipment::Gs() const {
    // One step of quality is worth 50 levels, and one step of _yuangu five steps of quality. Level
    // 70, quality 3 and _yuangu 1 give 140000 + 800000 = 940000.
    int64_t score = _data.GetLv() * 2000 + (_data._quality + 5 * _data._yuangu) * 100000;
    // Lower type numbers rank higher: Weapon_Sword (1) adds 900, while HunHe (40) takes away 3000.
    score += (int64_t{10} - ToInt(_data._type)) * 100;
    // An empty socket outweighs 20 steps of quality, and a filled one 30. The codes cannot
    // overlap, so at most one of the two applies.
    if (_data._gem_info == Gem::kEmptySocket) score += 2000000;
    if (Gem::IsSocketed(_data._gem_info)) score += 3000000;

    if (_data._quality >= EquipmentData::kLegendary) {
        // The loader sets no upper limit on the id, which is why the sum is kept in 64 bits until
        // the end.
        score += _data._unique_id;
    } else if (!_data._attrs.empty()) {
        score += Truncate(_data._attrs.front()._value1 * 0.1f);
    }
    return Saturate(score);
}

float Equipment::Gs(eCharType main_attr) const {
    const auto kind = main_attr == eCharType::Str ? Attr_Str : main_attr == eCharType::Dex ? Attr_Dex : Attr_Int;
    return GetAttr(kind, true) * 100 + _data.GetLv();
}

float Equipment::GetSPValue(eEquipmentChooseSP sp, eEquipmentAttrType sp_attr) const {
    if (sp == Preference::YuanGuTaiGu) return _data._yuangu;
    if (sp == Preference::Suit) return _data._suit_id != eSuitType::None ? 1 : 0;
    if (sp == Preference::MainAttr) {
        // The three primary attributes also count their percentage lines tenfold: 300 strength and
        // 5 percent make 350. Any other attribute counts alone.
        return kPrimaryTerms.contains(sp_attr) ? WeightedSum(*this, kPrimaryTerms.at(sp_attr)) : GetAttr(sp_attr);
    }
    return kPreferenceTerms.contains(sp) ? WeightedSum(*this, kPreferenceTerms.at(sp)) : 0;
}

float Equipment::GetSpListValue(const std::vector<eEquipmentChooseSP>& sp_list, eEquipmentAttrType sp_attr) const {
    float sum = 0;
    // The first preference weighs 9, the second 3 and each later one 1, so values 2, 4 and 5 give
    // 18 + 12 + 5 = 35. The order favours but does not decide: 4 in second place beats 1 in first.
    for (size_t i = 0; i < sp_list.size(); ++i) sum += (i == 0 ? 9 : i == 1 ? 3 : 1) * GetSPValue(sp_list[i], sp_attr);
    return sum;
}
