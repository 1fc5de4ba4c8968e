/*
 * Works out what a talent costs, which nodes and hero level it needs, and what its name, values
 * and description are. Both values start from kBases and go through Grown, which applies level and
 * star, and GetGiftDesc puts them into the translated text. The requirements depend on the node's
 * place in the tree, not on the talent in it.
 */
#include "items/gift_data.h"

#include <algorithm>
#include <cmath>

#include "core/test_bed.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"

namespace {

using enum eGiftType;

// A talent's two values at level 1, without a star.
struct GiftBases {
    eGiftType type = Undefine;
    float first = 0;
    float second = 0;
};

// clang-format off
constexpr GiftBases kBases[] = {
    {LiLiang, 5}, {MinJie, 5}, {ZhiLi, 5}, {TiLi, 5}, {XiuZheng, 4, 3}, {ShuLian, 10}, {JingMiao, 1, 16}, {ShenLi, 2},
    {GuoDuan, 2.4f}, {JianYi, 5}, {JiMin, 2, 1}, {TieWei, 1, 1}, {XueNu, 0.6f, 1}, {HaoJie, 0.8f, 10}, {FuHao, 2.4f},
    {QiangYun, 2.4f}, {GongXin, 2.4f}, {WeiFeng, 3, 1.6f}, {FuZhuo, 1}, {ReXue, 8}, {CongYing, 1.4f}, {BaQi, 1},
    {YaZhi, 1}, {BuQu, 4}, {JueWu, 2}, {DongCha, 3}, {ShenSuan, 2, 20}, {ChenZhuo, 0.8f}, {LianFa, 8}, {PoJia, 4},
    {YuWei, 1.6f}, {YinRen, 1}, {MengZhe, 5}, {ShouGe, 5}, {ZhanJiang, 5}, {RenDe, 0.6f}, {ZhiHui, 5}, {JinWei, 5},
    {QinBing, 10, 10}, {QiangJian, 5}, {BenXi, 0.8f}, {JueSheng, 1.6f}, {ZhenFen, 0.4f}, {LianBing, 10}, {CaoLian, 5}};
// clang-format on

GiftBases BasesOf(eGiftType type) {
    const auto found = std::ranges::find(kBases, type, &GiftBases::type);
    // A type without a row gets zeros, so both its values stay 0 at any level.
    return found != std::end(kBases) ? *found : GiftBases{};
}

int StarFactor(int star) {
    // Two to the power of the star: 1, 2, 4, 8.
    return Truncate(std::ldexp(1.f, star));
}

float Grown(const GiftData& gift, int add_level, float base, float per_level) {
    const float levels = add_level + gift._level - 1;
    // Level 1 is the starting point, so base 4 with 2 per level at level 3 and one star gives (4 +
    // 2 * 2) * 2 = 16. The max keeps an unlearnt talent, at level 0, from falling below its base;
    // it shows the same value as level 1.
    return (base + std::max(0.f, per_level * levels)) * StarFactor(gift._star);
}

}  // namespace

int GiftData::UpgradeCost() const {
    return StarFactor(_star);
}

int GiftData::UpgradeNeedLv() const {
    // The first two nodes need no level, and the test switch lifts the limit for all.
    if (TestBed::Instance()->_debug_test_all_skill || _index <= 1) return 0;
    return _index <= 4 ? 10 : _index <= 6 ? 20 : 30;
}

std::vector<int> GiftData::GetUpGiftIndex() const {
    // Row i lists the nodes above node i: node 3 opens from 0 or 1, and node 8 from 5 or 6. An
    // empty list means a root, but an index outside the table gives one as well.
    static const std::vector<int> kAbove[] = {{}, {}, {0}, {0, 1}, {1}, {2}, {4}, {5}, {5, 6}, {6}};
    return _index >= 0 && _index < std::ssize(kAbove) ? kAbove[_index] : std::vector<int>{};
}

std::string GiftData::GetGiftName(eGiftType type, int star) {
    constexpr const char* kTiers[] = {"I", "II", "III", "IV", "V", "VI"};
    const std::string name = text::Get("gift_" + GetGiftBase(type) + "_name");
    // A negative star asks for the bare name. Above 5 stars the numeral stays at VI.
    return star < 0 ? std::string(Trim(name)) : name + kTiers[std::min(star, 5)];
}

std::string GiftData::GetGiftDesc(const GiftData& gift, int add_level) {
    // Each value gets its own colour and then returns to the one the description opens with.
    const auto marked = [](float value) { return "[ffff00]" + ShortestText(value) + "[888888]"; };
    return "[888888]" + text::Format("gift_" + GetGiftBase(gift._type) + "_desc",
                                     marked(GetGiftValue1(gift, add_level)), marked(GetGiftValue2(gift, add_level)));
}

std::string GiftData::GetGiftBase(eGiftType type) {
    return type != Undefine && IsMember(type) ? EnumName(type) : "";
}

float GiftData::GetGiftValue1(const GiftData& gift, int add_level) {
    // The four primary attributes gain their whole base with each level, and all else half of it.
    const float base = BasesOf(gift._type).first;
    // The comparison needs the primary attributes to stay first in the enum. At level 3 without a
    // star, LiLiang gives 5 + 5 * 2 = 15 and ShuLian 10 + 5 * 2 = 20.
    return Grown(gift, add_level, base, gift._type <= TiLi ? base : base / 2);
}

float GiftData::GetGiftValue2(const GiftData& gift, int add_level) {
    const float base = BasesOf(gift._type).second;
    return Grown(gift, add_level, base, base / 2);
}
