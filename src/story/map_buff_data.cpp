/*
 * Turns a kind and a level into the numbers and texts that icons and game rules use. Most kinds
 * grow in a straight line from the table below; the two YongYe curses have formulas of their own,
 * which GetDesc puts into their descriptions.
 */
#include "story/map_buff_data.h"

#include "platform/text/text.h"

using enum eMapBuffType;

namespace {

// Strength gained per level. A kind that is not listed here, and has no case in GetValue, is worth
// 0.
constexpr std::pair<eMapBuffType, float> kStrengthPerLevel[] = {
    {JiXing, 50},   {ZhaoCai, 30}, {KaiZhi, 30},    {QiYun, 25},    {HuiChun, 5},         {MiJiu, 1},   {HuangJiu, 1},
    {DuKangJiu, 2}, {FangHan, 15}, {FangHuo, 15},   {FangDian, 15}, {FangAn, 15},         {TiePi, 15},  {HuDun, 10},
    {YuHe, 3},      {WuXing, 15},  {BingLeng, 10},  {HuoYan, 10},   {ShanDian, 10},       {AnYing, 10}, {BaoJi, 10},
    {BaoShang, 50}, {TouXi, 5},    {ZhuoShang, 3},  {RanJing, 3},   {XiaoMi, 5},          {ChiHuan, 4}, {JinLiao, 15},
    {HaoNeng, 15},  {BingDong, 1}, {YunXuan, 0.3f}, {ShiMing, 1},   {YongYeZuZhou_YB, 1},
};

// Twice as steep beyond level 80.
float Steepening(float per_level, int level) {
    // With 30 per level, level 80 gives 2400 and level 100 gives 3000 + 600 = 3600.
    return per_level * level + per_level * std::max(0, level - 80);
}

}  // namespace

// For YongYeZuZhou this is the heal figure alone. YongYeZuZhou_YB has 1 per level in the table, so
// its value is the level itself.
float MapBuffData::GetValue(eMapBuffType type, int level) {
    if (type == YongYeZuZhou) return YongYeZuZhouHealValue(level);
    if (type == YongYeZhuFu) return 1;
    const auto* found = std::ranges::find(kStrengthPerLevel, type, &std::pair<eMapBuffType, float>::first);
    return found == std::end(kStrengthPerLevel) ? 0 : found->second * level;
}

std::string MapBuffData::GetName(eMapBuffType type) {
    return text::Get("mapbuff_" + GetNameBasic(type) + "_name");
}

std::string MapBuffData::GetDesc(eMapBuffType type, int level) {
    const std::string key = "mapbuff_" + GetNameBasic(type) + "_desc";
    if (type == YongYeZuZhou)
        return text::Format(key, YongYeZuZhouHealValue(level), YongYeZuZhouHPValue(level),
                            YongYeZuZhouDamageValue(level));
    if (type == YongYeZuZhou_YB) {
        return text::Format(key, YongYeYiBianHPValue(level), YongYeYiBianReduceDamageValue(level),
                            YongYeYiBianGetActionValueMin(level), YongYeYiBianGetActionValueMax(level),
                            YongYeYiBianBlockDebuffValue(level));
    }
    // Rounded to two decimals, so that a product such as 0.3f * 7 does not bring float noise into
    // the text.
    return text::Format(key, std::round(GetValue(type, level) * 100) / 100);
}

// Starts at 5 for level 0 and stops growing at level 14, with 75.
float MapBuffData::YongYeZuZhouHealValue(int level) {
    return 5 + 5.f * std::min(14, level);
}

float MapBuffData::YongYeZuZhouHPValue(int level) {
    return Steepening(30, level);
}

float MapBuffData::YongYeZuZhouDamageValue(int level) {
    return Steepening(10, level);
}

float MapBuffData::YongYeYiBianHPValue(int level) {
    return 20.f * level;
}

// Reaches its cap of 80 at level 40, the same level at which the three capped figures below stop
// growing.
float MapBuffData::YongYeYiBianReduceDamageValue(int level) {
    return std::min(80.f, 2.f * level);
}

float MapBuffData::YongYeYiBianGetActionValueMin(int level) {
    return std::min(40.f, 1.f * level);
}

float MapBuffData::YongYeYiBianGetActionValueMax(int level) {
    return std::min(80.f, 2.f * level);
}

float MapBuffData::YongYeYiBianBlockDebuffValue(int level) {
    return std::min(40.f, 1.f * level);
}
