/*
 * Puts numbers on items for alchemy, for sale and for sorting. Equipment is judged by its quality,
 * level and extras, a material by its type and star and, for score and price, by the count. A
 * Price carries three currencies together and GetSellValue picks one at the end; a field that no
 * branch sets keeps its prohibitive default. Many tests are ranges over the numbers of
 * eEquipMatItemType, so inserting or renumbering kinds can change what they are worth.
 */
#include <algorithm>
#include <cmath>

#include "core/data_control.h"
#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/numbers.h"

namespace {

using enum eEquipMatItemType;

// What has no price of its own costs more than anyone can pay.
struct Price {
    double gold = 9999999;
    double diamonds = 99900;
    double night_crystal = 999;
};

// Leaves night_crystal at its default of 999. A price of 4000 gold comes to about 8 diamonds.
Price InGold(double gold) {
    return {gold, gold * 0.002f};
}

int EquipmentScore(const EquipmentData& data) {
    int score = data._quality == EquipmentData::kLegendary ? 3200 : data._quality == 4 ? 2400 : 0;
    if (data._yuangu == EquipmentData::kAncient) score += score / 2;
    if (data._yuangu == EquipmentData::kPrimordial) score *= 15;
    // Forge levels are added after the multipliers and so are not scaled by them. A legendary
    // ancient piece of forge level 1 and level 25 has 3200 + 1600 + 2000 = 6800, which is then
    // divided by 16 >> 2 = 4 to give 1700.
    score += 2000 * std::max(0, data._forge_level);
    // It halves with each band of ten levels below 40.
    return score / (16 >> std::clamp(data._level / 10, 0, 4));
}

double UnitScore(const EquipMatItem& material) {
    const auto type = material._type;
    // trunc turns the fraction that a negative star yields into 0. The shift is by half the type
    // number, so a LanShuiJing (6) of star 1 scores 2 * (2 << 3) = 32.
    if (IsBaseMaterial(type)) return std::trunc(std::ldexp(1.0, material._star)) * (2 << ToInt(type) / 2);
    if (type >= SkillRune_YeHuo && type <= SkillRune_MianBing) return 500;
    // Must come before the next range, which also contains YuanGuYuShi and would give it 1000.
    if (type == YuanGuYuShi) return 128000;
    if (type >= QianNengShi && type <= ZhiHanBinJing) return 1000;
    if (type == YinYangShenShi || type == HunZhuYuanPei || IsHunZhu(type)) return 5000;
    // clang-format off
    switch (type) {
        case Other_ExpBook: return 100;
        case Other_HuiChengJuanZhou: return 16;
        case Other_ChongXiuJuanZhou: return 160;
        case YiShiYunTie: return 8000;
        default: return 0;
    }
    // clang-format on
}

Price EquipmentPrice(const EquipmentData& data) {
    double crystal = data._quality == EquipmentData::kLegendary ? 450 : 350;
    if (data._yuangu == EquipmentData::kAncient) crystal += 300;
    if (data._yuangu == EquipmentData::kPrimordial) crystal += 3000;
    if (data._level > 50) crystal += 100.0 * (data._level - 50);
    // An empty socket counts too. Both factors of 1.3 come after the additions, so they scale the
    // whole sum and multiply with each other.
    if (data._gem_info >= Gem::kEmptySocket) crystal *= 1.3f;
    if (data._suit_id > eSuitType::None) crystal *= 1.3f;

    // A legendary ancient piece of level 52 without socket or suit costs 450 + 300 + 200 = 950
    // night crystals, hence 47500 gold and about 95 diamonds.
    Price price = InGold(50 * crystal);
    price.night_crystal = crystal;
    return price;
}

// The price of one unit of each kind from `first` to `last`.
struct ListedPrice {
    eEquipMatItemType first, last;
    int gold, diamonds;
};

constexpr ListedPrice kPriceList[] = {
    {Other_ExpBook, Other_ExpBook, 500, 10},
    {Other_HuiChengJuanZhou, Other_HuiChengJuanZhou, 100, 2},
    {Other_ChongXiuJuanZhou, Other_ChongXiuJuanZhou, 1000, 20},
    {Other_NuQiYaoShui, Other_NuQiYaoShui, 400, 10},
    {Other_FaLiYaoShui, Other_ShengMingYaoShui, 60, 2},
    {Other_MoCao, Other_MoCao, 5000, 35},
    {MoHuaZhiHe, MoHuaZhiHe, 9000, 100},
    {SkillRune_YeHuo, SkillRune_MianBing, 15000, 15},
    {YeShuiJing, YeShuiJing, 1000, 10},
    {YiShiYunTie, YiShiYunTie, 18000, 200},
    {YongYeZhiCi, YongYeZhiCi, 3000, 30},
    {QianNengShi, QianNengShi, 30000, 30},
    {YuanGuYuShi, YuanGuYuShi, 72000, 800},
    {ZhiReRongHe, ZhiHanBinJing, 2000, 10},
    {YinYangShenShi, YinYangShenShi, 400000, 1000},
};

Price MaterialPrice(const EquipMatItem& material, double count) {
    const auto type = material._type;
    const int star = std::max(0, material._star);
    if (IsBaseMaterial(type)) {
        const int band = ToInt(type) / 2;
        // Three LanShuiJing of star 2 are in band 3: 3 * (320 + 40) * 5 = 5400 gold and 3 * 5 = 15
        // diamonds. The star does not affect the diamonds.
        return {count * ((40 << band) + 40) * (star == 1 ? 2 : star == 2 ? 5 : 1), count * (band + 2)};
    }
    if (IsGem(type)) return InGold(count * 4000 * std::ldexp(1.0, star));
    if (IsHunZhu(type)) return InGold(count * 4000 * std::pow(3.f, static_cast<float>(star)));
    if (type == Other_ExpBook2) return InGold(count * 5000);
    if (type == HunZhuYuanPei) return InGold(count * 10000);
    if (type == YongYeFuShi || type == YongYeFuShiF) return {count * 30000, count * 300, 60};
    if (type == XianRenZhangDeCi) {
        // At an average hero level of 40 one unit costs 1400 gold.
        return {count * (1000 + 100 * (DataControl::Instance()->GetHeroAvgLevel() / 10)), count * 10};
    }
    // Both ends of an entry are included. A kind that matches no entry gets the default price,
    // which is not multiplied by the count.
    for (const ListedPrice& listed : kPriceList) {
        if (type >= listed.first && type <= listed.last) return {count * listed.gold, count * listed.diamonds};
    }
    return {};
}

}  // namespace

int ItemBase::GetItemScore(const ItemBase* item, int count) {
    if (const auto* equip = dynamic_cast<const Equipment*>(item)) return EquipmentScore(equip->_data);
    if (const auto* material = dynamic_cast<const EquipMatItem*>(item)) return Truncate(count * UnitScore(*material));
    return 0;
}

double ItemBase::GetSellValue(const ItemBase* item, eShopCoinType coin_type) {
    const auto* material = dynamic_cast<const EquipMatItem*>(item);
    return GetSellValue(item, material ? material->_count : 1, coin_type);
}

double ItemBase::GetSellValue(const ItemBase* item, int count, eShopCoinType coin_type) {
    // Keeps its defaults for null and for consumables, as neither cast below succeeds.
    Price price;
    if (const auto* equip = dynamic_cast<const Equipment*>(item)) price = EquipmentPrice(equip->_data);
    if (const auto* material = dynamic_cast<const EquipMatItem*>(item)) price = MaterialPrice(*material, count);

    if (coin_type == eShopCoinType::Gold) return price.gold;
    if (coin_type == eShopCoinType::Diamond) return price.diamonds;
    return coin_type == eShopCoinType::YeShuiJing ? price.night_crystal : 999999;
}

int ItemBase::GetItemValue(const ItemBase* item) {
    const auto* material = dynamic_cast<const EquipMatItem*>(item);
    if (!material) return 0;
    const int64_t kind = ToInt(material->_type), star = material->_star;
    if (material->_type == YinYangShenShi) return Saturate(2000000 - star);
    // Subtracting the kind puts lower gem kinds first: Gem_Red of star 0 gets 10000, Gem_Orange
    // 9600.
    if (IsGem(material->_type)) return Saturate(50000 - 100 * kind + star);
    // The bases keep the groups apart: yin-yang stones near 2000000 and soul gems near 1050000
    // sort below the other materials, and gems come last. The extra 10000 lifts the thorn
    // XianRenZhangDeCi (307) to 3040700, above Other_DiamondBag (351) at 3035100.
    const int group = IsHunZhu(material->_type) ? 1000000 : IsThorn(material->_type) ? 3010000 : 3000000;
    return Saturate(group + 100 * kind + star);
}
