/*
 * Looks up the names, descriptions, bonus values and owners of equipment suits. Text keys are
 * built from the enum names through GetBase, while values come from kBonuses. Ownership is worked
 * out from the enum number alone, and GetName, GetZName and HeroValid all rely on GetSuitHero for
 * it.
 */
#include "items/equipment/suit.h"

#include <algorithm>

#include "platform/text/text.h"

namespace {

using enum eSuitType;

struct SuitBonus {
    eSuitType type;
    int two_pieces;
};

// clang-format off
constexpr SuitBonus kBonuses[] = {
    {ExStr, 600}, {ExDex, 600}, {ExInt, 600}, {ExVit, 1200}, {UltraStr, 20}, {UltraDex, 20}, {UltraInt, 20},
    {UltraVit, 40}, {ColdToDark, 60}, {DarkToFire, 60}, {FireToThunder, 60}, {ThunderToCold, 60}, {YiMaDangXian, 20},
    {ZhuoYueBaoJi, 200}, {KuangNuDouShi, 10}, {WenGuGenJi, 40}, {ShenXingZhiShu, 20}, {WuJinYuanQuan, 30},
    {YiShenShiDan, 20}, {RenDeZhiZhu, 50}, {ZhongXiaoDaYi, 10}, {DuYanDaJiang, 40}, {WanJianQiFa, 20},
    {TianFuShenLi, 2}, {ZhongYiWuShuang, 10}, {BaiBuChuanYang, 20}, {ShenJiMiaoSuan, 10}, {XunJieHuoPo, 2},
    {LuoShenFengCai, 40}, {XiLiangTieQi, 2}, {LingLongZhiXin, 20}, {KuangAoHuoShen, 50}, {ReXueHanLiu, 40},
    {YuanSuZhangWo, 60}};
// clang-format on

bool IsSuit(eSuitType type) {
    // None is a member of the enum, so it needs its own test; IsMember turns away numbers in the
    // gap between 18 and 101.
    return type != None && IsMember(type);
}

}  // namespace

std::string Suit::GetBase(eSuitType suit_type) {
    return "Suit_" + (IsSuit(suit_type) ? EnumName(suit_type) : "");
}

std::string Suit::GetName(eSuitType suit_type, int suit_count, bool short_name) {
    if (!IsSuit(suit_type)) return "";
    std::string name = text::Get(GetBase(suit_type) + "_name");
    // The owner's name is added only to a hero's suit, and the count below only when it is above
    // 0.
    if (GetSuitHero(suit_type) >= 0 && !short_name) name += "-" + GetZName(suit_type);
    if (suit_count > 0) name += "(" + std::to_string(suit_count) + ")";
    return name;
}

std::string Suit::GetDesc(eSuitType suit_type, int suit_count) {
    if (!IsSuit(suit_type)) return "";
    const std::string key = GetBase(suit_type) + "_desc";
    const int value = GetSuitValue(suit_type, suit_count);
    // Divided, because 30 × 0.01f would print as 0.29999998.
    return suit_type == ShenXingZhiShu ? text::Format(key, value / 100.f) : text::Format(key, value);
}

std::string Suit::GetZName(eSuitType suit_type) {
    return GetSuitHero(suit_type) >= 0 ? text::Get(GetBase(suit_type) + "_zname") : "";
}

int Suit::GetSuitValue(eSuitType suit_type, int suit_count) {
    const auto bonus = std::ranges::find(kBonuses, suit_type, &SuitBonus::type);
    if (suit_count < 2 || bonus == std::end(kBonuses)) return 0;
    // Every base in the table is even, so the half is exact: 30 gives 45 from three pieces on, and
    // further pieces add nothing.
    return bonus->two_pieces + (suit_count > 2 ? bonus->two_pieces / 2 : 0);
}

int Suit::GetSuitHero(eSuitType suit_type) {
    // Works only while the hero suits are numbered without gaps in roster order: 101 gives hero 0
    // and 116 hero 15.
    return suit_type >= YiShenShiDan && suit_type <= YuanSuZhangWo ? ToInt(suit_type) - ToInt(YiShenShiDan) : -1;
}

bool Suit::HeroValid(eSuitType suit_type, int hero_index) {
    const int owner = GetSuitHero(suit_type);
    // A suit without an owner, None included, suits every hero.
    return owner < 0 || owner == hero_index;
}
