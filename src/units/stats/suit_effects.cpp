/*
 * Turns worn suits into stats. ApplySuits walks the suits twice: first each complete one adds its
 * kSuits rows, then ConvertElements feeds shares of the element percents, by now including those
 * from the rows, into other elements. An incomplete suit is skipped in both passes.
 */
#include "items/equipment/suit.h"
#include "units/stats/derivation.h"
#include "units/stats/stat_effect.h"

namespace derivation {
namespace {

using enum eSuitType;

// Times scales the suit's value: ShenXingZhiShu at 20 adds 0.2 to Attack_Speed_Add, and
// XunJieHuoPo at 3 adds 300 to DexAddDamage.
constexpr StatEffect<eSuitType> kSuits[] = {
    {ExStr, &Sheet::Str},
    {ExDex, &Sheet::Dex},
    {ExInt, &Sheet::Int},
    {ExVit, &Sheet::Vit},
    {UltraStr, &Sheet::Str_percent},
    {UltraDex, &Sheet::Dex_percent},
    {UltraInt, &Sheet::Int_percent},
    {UltraVit, &Sheet::Vit_percent},
    {ZhuoYueBaoJi, &Sheet::_crit_rate, Fixed(10)},
    {ZhuoYueBaoJi, &Sheet::_crit_damage},
    {ShenXingZhiShu, &Sheet::Attack_Speed_Add, Times(0.01f)},

    {YiShenShiDan, &Sheet::_dodge},
    {RenDeZhiZhu, &Sheet::Dex_percent, Fixed(20)},
    {ZhongXiaoDaYi, &Sheet::Int_percent, Fixed(20)},
    {WanJianQiFa, &Sheet::Dex_percent},
    {TianFuShenLi, &Sheet::Vit_percent, Fixed(20)},
    {TianFuShenLi, &Sheet::StrAddDamage, Times(100)},
    {ZhongYiWuShuang, &Sheet::Str_percent, Fixed(20)},
    {BaiBuChuanYang, &Sheet::_crit_rate},
    {ShenJiMiaoSuan, &Sheet::Fire_damage_percent},
    {ShenJiMiaoSuan, &Sheet::Shadow_damage_percent},
    {ShenJiMiaoSuan, &Sheet::IntAddDamage, Fixed(100)},
    {XunJieHuoPo, &Sheet::_crit_rate, Fixed(10)},
    {XunJieHuoPo, &Sheet::DexAddDamage, Times(100)},
    {LuoShenFengCai, &Sheet::Cold_damage_percent},
    {XiLiangTieQi, &Sheet::StrAddDamage, Times(100)},
    {XiLiangTieQi, &Sheet::Attack_Speed_Add, Fixed(0.2f)},
    {LingLongZhiXin, &Sheet::Dex_percent},
    {LingLongZhiXin, &Sheet::Shadow_damage_percent},
    {KuangAoHuoShen, &Sheet::Fire_damage_percent, Fixed(40)},
    {ReXueHanLiu, &Sheet::Str_percent, Fixed(20)},
    {YuanSuZhangWo, &Sheet::Int_percent, Fixed(20)},
};

bool IsComplete(const SuitData& suit) {
    return suit._count >= 2;
}
float ValueOf(const SuitData& suit) {
    return static_cast<float>(Suit::GetSuitValue(suit._type, suit._count));
}

// One element's bonus also feeds another's. Nothing is taken away, and what one suit adds no other passes on.
void ConvertElements(std::span<const SuitData> suits, Sheet& sheet) {
    float& dark = sheet.Shadow_damage_percent;
    float& fire = sheet.Fire_damage_percent;
    float& lightning = sheet.Lighting_damage_percent;
    float& cold = sheet.Cold_damage_percent;

    // The gains are held back until every suit has been read, so that conversions cannot chain.
    // With cold 50 and dark 20, ColdToDark at 40 gives dark 20, and DarkToFire at 50 gives fire
    // 10, half of the old 20 and not of the new 40.
    float to_dark = 0, to_fire = 0, to_lightning = 0, to_cold = 0;
    for (const SuitData& suit : suits) {
        if (!IsComplete(suit)) continue;
        const float share = ValueOf(suit) * 0.01f;
        if (suit._type == ColdToDark) to_dark = cold * share;
        if (suit._type == DarkToFire) to_fire = dark * share;
        if (suit._type == FireToThunder) to_lightning = fire * share;
        if (suit._type == ThunderToCold) to_cold = lightning * share;
        // This suit feeds lightning from the three other elements at once: at a value of 10, cold
        // 30, dark 20 and fire 50 give 3 + 2 + 5 = 10.
        if (suit._type == YuanSuZhangWo) to_lightning = cold * share + dark * share + fire * share;
    }
    dark += to_dark;
    fire += to_fire;
    lightning += to_lightning;
    cold += to_cold;
}

}  // namespace

void ApplySuits(std::span<const SuitData> suits, CharAttribute& sheet) {
    for (const SuitData& suit : suits) {
        if (IsComplete(suit)) ApplyKind(kSuits, suit._type, ValueOf(suit), sheet);
    }
    // It comes after the loop so that the 40 fire of KuangAoHuoShen is already there for
    // FireToThunder to take its share of.
    ConvertElements(suits, sheet);
}

}  // namespace derivation
