/*
 * Rebuilds a unit's stat sheet and derives damage, armour, resistances, dodge and life from the
 * primaries. ResetAttribute drives it: growth, equipment and the other sources go in first, then
 * the percents are folded, CalculationBasicAttribute runs, and rank and difficulty multiply the
 * result. Each step works on what earlier ones left on the sheet, so the order decides the
 * numbers. WearEquipment also refills the suit list that the suit steps read.
 */
#include <algorithm>

#include "items/equipment/equipment.h"
#include "platform/base/numbers.h"
#include "units/char_control.h"
#include "units/stats/derivation.h"
#include "units/stats/global_skill_manager.h"
#include "units/stats/stat_effect.h"
#include "units/unit_surroundings.h"

using namespace derivation;

namespace {

constexpr int kPotentialLevel = 50;  // the hero's level from which potential counts

void CountSuit(eSuitType type, CharControl& unit) {
    if (type == eSuitType::None || !Suit::HeroValid(type, unit._char_index)) return;
    const auto counted = std::ranges::find(unit._suit_data, type, &SuitData::_type);
    if (counted == unit._suit_data.end()) {
        unit._suit_data.emplace_back(type, 1);
    } else {
        ++counted->_count;
    }
}

// Gives the pieces' bonus to the top of the damage range, which has to wait until everything else is in.
float WearEquipment(CharControl& unit) {
    float max_damage_percent = 0;
    // Without this, every reset would count the same pieces again.
    unit._suit_data.clear();
    for (const auto& [pos, piece] : unit._charState.GetCurrentEquipments()) {
        if (!piece) continue;
        ApplyEquipment(*piece, unit._charAttribute);
        max_damage_percent += piece->GetAttr(eEquipmentAttrType::MaxDamagePercent);
        CountSuit(piece->_data._suit_id, unit);
    }
    return max_damage_percent;
}

// These gains go in before the primary percents are folded, so the percents enlarge them too. A
// unit with no single main attribute still gets the Vit and crit gains.
void ApplyPotential(const CharControl& unit, Sheet& sheet) {
    if (unit._charState._level < kPotentialLevel || unit._charState._qn_lv < 1) return;
    const auto gain = [](int track, int lv) { return static_cast<float>(Sheet::GetQianNengValue(track, lv)); };
    if (const Primary* main = PrimaryOf(unit._charType)) sheet.*main->value += gain(0, unit.GetQianNengLv_MainAttr());
    sheet.Vit += gain(1, unit.GetQianNengLv_Vit());
    sheet.Raise(&Sheet::_crit_damage, gain(2, unit.GetQianNengLv_CritValue()));
}

// A percent below 0 is not applied.
void FoldPercent(Sheet& sheet, Sheet::Stat percent, std::initializer_list<Sheet::Stat> stats) {
    if (sheet.*percent <= 0) return;
    for (const Sheet::Stat stat : stats) sheet.*stat += sheet.*stat * sheet.*percent / 100;
    // Str 200 with 15 percent has become 230; clearing the percent keeps a later fold from
    // applying it again.
    sheet.*percent = 0;
}

void FoldLifePercent(Sheet& sheet) {
    if (sheet.Life_percent <= 0) return;
    const int64_t life = sheet.Life();
    sheet.SetLife(life + Truncate<int64_t>(sheet.Life_percent * static_cast<float>(life) / 100));
    sheet.Life_percent = 0;
}

float DamageFromPrimaries(eCharType main_attr, const Sheet& sheet) {
    const Primary* main = PrimaryOf(main_attr);
    float damage = main ? sheet.*main->value : main_attr == eCharType::All ? sheet.Int + sheet.Str + sheet.Dex : 0;
    // A main value of 200 with MainAttrAddDamage 10 gives 220. In the loop below, a primary of 100
    // with add_damage 20 adds 20 more, whether or not it is the main one.
    if (sheet.MainAttrAddDamage > 0) damage += damage * (sheet.MainAttrAddDamage * 0.01f);
    for (const Primary& primary : kPrimaries) {
        if (sheet.*primary.add_damage > 0) damage += sheet.*primary.value * (sheet.*primary.add_damage * 0.01f);
    }
    return damage;
}

// The first 100 points count most, and none count past 1000.
float DodgeFromDexterity(float dex) {
    if (dex <= 100) return dex * 0.05f;
    // The constant terms carry over what the lower bands gave, so the curve has no jumps. Dex 300
    // gives 2.4 + 5 = 7.4, and from 1000 on the result stays at 14.8.
    if (dex <= 500) return (dex - 100) * 0.012f + 100 * 0.05f;
    return (std::min(1000.f, dex) - 500) * 0.01f + 400 * 0.012f + 100 * 0.05f;
}

void ApplyRankAndDifficulty(const CharControl& unit, Sheet& sheet) {
    const auto life = static_cast<float>(sheet.Life());
    sheet.SetLife(Truncate<int64_t>(life * unit._attrHpRatio * unit.GetEnemyIdentityAddRatioHP()));
    sheet._damage_min = sheet._damage_min * unit._attrAtkRatio * unit.GetEnemyIdentityAddRatioDamage();
    sheet._damage_max = sheet._damage_max * unit._attrAtkRatio * unit.GetEnemyIdentityAddRatioDamage();
    // Only the distance from 90 is scaled: at ratio 1.5, speed 110 becomes 120.
    sheet._speed = unit._attrSpdRatio * (sheet._speed - 90) + 90;
}

}  // namespace

void CharControl::ResetAttribute() {
    Sheet& sheet = _charAttribute;
    // Starting from a new sheet keeps bonuses from piling up over repeated resets.
    sheet = Sheet(*this, _bufferManager._battleBuffer, _bufferManager._battleLightring);
    GlobalSkillManager::Instance()->ClearByChar(this);

    _charBasicAttribute.CalculationAttribute(_charState._level, sheet);
    if (isEnemy()) {
        // Runs before equipment is worn, so the factors multiply the growth from level and not the
        // pieces' primaries.
        ScaleEnemy(GetCharType(), _charState._level, sheet);
        for (const EnemyAttr& attr : _enemy_attrs) ApplyEnemyAttr(attr, sheet);
    }
    const float max_damage_percent = WearEquipment(*this);
    ApplyPotential(*this, sheet);
    if (const auto soul = _charState.GetMoHun()) ApplySoul(*soul, _charType, sheet);
    // So far the range holds only what the equipment gave: the main attribute's damage is not multiplied.
    FoldPercent(sheet, &Sheet::Damage_percent, {&Sheet::_damage_min, &Sheet::_damage_max});

    ApplySuits(_suit_data, sheet);
    if (GetSuitValue(eSuitType::XiLiangTieQi) > 0 && GetTeamPos() >= 0) {
        UnitSurroundings::Instance()->run_speed_changed.Emit();
    }
    CalculateSkillPassiveBase(sheet);

    // Waits for the passive runes, which can still raise these percents.
    for (const Primary& primary : kPrimaries) FoldPercent(sheet, primary.percent, {primary.value});
    // Folded before Str is added to the armour, so that part is not enlarged.
    FoldPercent(sheet, &Sheet::Armor_percent, {&Sheet::_armor});
    CalculationBasicAttribute();
    // Comes after the Vit life has been added, so the percent covers it as well.
    FoldLifePercent(sheet);
    ApplyRankAndDifficulty(*this, sheet);
    if (max_damage_percent > 0) sheet._damage_max = (max_damage_percent * 0.01f + 1) * sheet._damage_max;

    // Current life and mana are cut to the new limits but not refilled when the limits rise.
    _charState._hp = std::min(_charState._hp, sheet.Life());
    _charState._mp = std::min(_charState._mp, Truncate(sheet.Mana()));
    GeneratorGs();
    RefreshHudShow();
}

// Adds to the sheet, so a second call without a reset would count the primaries twice.
void CharControl::CalculationBasicAttribute() {
    Sheet& sheet = _charAttribute;
    const float damage = DamageFromPrimaries(GetCharType(), sheet);
    sheet._damage_min += damage;
    sheet._damage_max += damage;
    sheet._armor += sheet.Str;
    for (const Sheet::Stat resistance :
         {&Sheet::_cold_res, &Sheet::_shadow_res, &Sheet::_fire_res, &Sheet::_lighting_res, &Sheet::_poison_res}) {
        // Int 2500 raises each resistance by 25; from 5000 on the gain stays at 50.
        sheet.Raise(resistance, std::min(sheet.Int / 100, 50.f));
    }
    // Treats the two chances as independent: 7.4 from Dex and 20 from the sheet leave 0.926 * 0.8
    // = 0.7408 of attacks undodged, so dodge becomes 25.92.
    sheet._dodge = (1 - (1 - DodgeFromDexterity(sheet.Dex) / 100) * (1 - sheet.Dodge() / 100)) * 100;
    // Vit is truncated before it is multiplied: 12.9 gives 120 life, not 129.
    sheet.SetLife(Truncate<int64_t>(sheet.Vit) * 10 + sheet.Life());
}

void CharControl::GeneratorGs() {
    // Depends on level and growth alone, so changing equipment does not move it.
    _charAttribute.Gs = _charBasicAttribute.CalculationGs(_charState._level);
}

int CharControl::GetAvgDamage() const {
    return Truncate((_charAttribute._damage_min + _charAttribute._damage_max) * 0.5f);
}
