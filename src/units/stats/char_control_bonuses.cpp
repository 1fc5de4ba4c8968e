/*
 * Answers what a unit's soul, suits, passive runes and gifts are worth, and writes the passive
 * runes to a stat sheet. Without a soul, or a matching suit, rune or gift, the getters return 0.
 * Sources combine differently: gifts of one type add up, while the suit and passive getters stop
 * at the first match.
 */
#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "units/char_control.h"
#include "units/stats/derivation.h"
#include "units/stats/stat_effect.h"

namespace {

using derivation::Sheet;
using enum eSkillRuneType;

// Ties a rune type to the stat it raises. A type without a row leaves the sheet alone but can
// still be read through GetPassiveValue.
constexpr derivation::StatEffect<eSkillRuneType> kPassiveRunes[] = {
    {AddAttrVit, &Sheet::Vit_percent},
    {AddAttrStr, &Sheet::Str_percent},
    {AddAttrDex, &Sheet::Dex_percent},
    {AddAttrInt, &Sheet::Int_percent},
    {PassiveAddDodge, &Sheet::_dodge},
    {PassiveAddSpeed, &Sheet::Attack_Speed_Add},
    {PassiveAddFireRes, &Sheet::_fire_res},
    {PassiveAddColdRes, &Sheet::_cold_res},
    {PassiveAddDarkRes, &Sheet::_shadow_res},
    {PassiveAddThunderRes, &Sheet::_lighting_res},
    {PassiveAddPhysicDamage, &Sheet::AddPhysicDamagePercent},
    {PassiveAddBlockRate, &Sheet::_block_rate},
    {PassiveAddBlockValue, &Sheet::_block_value},
    {PassiveAddCritRate, &Sheet::_crit_rate},
    {PassiveAddCritValue, &Sheet::_crit_damage},
};

constexpr int kSocketStar = 5;

float SumGifts(const std::vector<GiftData>& gifts, eGiftType type, float (*value_of)(const GiftData&, int)) {
    float sum = 0;
    for (const GiftData& gift : gifts) {
        // A gift at level 0 or below adds nothing, even if its type matches.
        if (gift._type == type && gift._level > 0) sum += value_of(gift, 0);
    }
    return sum;
}

}  // namespace

void CharControl::CalculateSkillPassiveBase(CharAttribute& sheet) const {
    // Two runes of one type both count here, whereas GetPassiveValue returns only the first.
    for (const SkillRuneUnit& rune : _passive_runes)
        derivation::ApplyKind(kPassiveRunes, rune._type, rune.GetValue(), sheet);
}

void CharControl::CalculateMoHunAttr(eMoHunType type, float value) {
    derivation::ApplySoulKind(type, value, _charType, _charAttribute);
}

float CharControl::GetMoHunValue(eMoHunType type) const {
    const auto soul = _charState.GetMoHun();
    return soul ? soul->GetTypeValue(type) : 0;
}

int CharControl::GetHunZhuValue(eEquipMatItemType type) const {
    const auto soul = _charState.GetMoHun();
    if (!soul || soul->_star < kSocketStar) return 0;
    const int code = soul->_hunzhu_info;
    // HoldsGem is asked first, so a code without a gem is not decoded.
    if (!HunZhu::HoldsGem(code) || HunZhu::GetHunZhuMatType(code) != type) return 0;
    return HunZhu::GetHunZhuValue(type, HunZhu::GetHunZhuStar(code));
}

float CharControl::GetSuitValue(eSuitType suit_type) const {
    for (const SuitData& suit : _suit_data) {
        // One entry is enough, because CountSuit raises the count of an existing entry instead of
        // adding a second.
        if (suit._type == suit_type) return static_cast<float>(Suit::GetSuitValue(suit_type, suit._count));
    }
    return 0;
}

float CharControl::GetPassiveValue(eSkillRuneType type, eStateType state_type) const {
    for (const SkillRuneUnit& rune : _passive_runes) {
        // A state_type of None accepts a rune of any state; otherwise the rune's own state must be
        // equal.
        if (rune._type == type && (state_type == eStateType::None || rune._state == state_type)) return rune.GetValue();
    }
    return 0;
}

float CharControl::GetGiftValue(eGiftType type) const {
    return SumGifts(_gifts, type, GiftData::GetGiftValue1);
}
float CharControl::GetGiftValue2(eGiftType type) const {
    return SumGifts(_gifts, type, GiftData::GetGiftValue2);
}
