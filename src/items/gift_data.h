#pragma once

#include <string>
#include <vector>

#include "platform/base/named_enum.h"

// clang-format off
NAMED_ENUM(eGiftType,
    Undefine = -1, LiLiang = 0, MinJie = 1, ZhiLi = 2, TiLi = 3, XiuZheng = 4, ShuLian = 5, JingMiao = 6, ShenLi = 7,
    GuoDuan = 8, JianYi = 9, JiMin = 10, TieWei = 11, XueNu = 12, HaoJie = 13, FuHao = 14, QiangYun = 15, GongXin = 16,
    WeiFeng = 17, FuZhuo = 18, ReXue = 19, CongYing = 20, BaQi = 21, YaZhi = 22, BuQu = 23, JueWu = 24, DongCha = 25,
    ShenSuan = 26, ChenZhuo = 27, LianFa = 28, PoJia = 29, YuWei = 30, YinRen = 31, MengZhe = 32, ShouGe = 33,
    ZhanJiang = 34, RenDe = 35, ZhiHui = 36, JinWei = 37, QinBing = 38, QiangJian = 39, BenXi = 40, JueSheng = 41,
    ZhenFen = 42, LianBing = 43, CaoLian = 44);
// clang-format on

// A talent: one node of a hero's tree.
struct GiftData {
    static constexpr int _MAX_LEVEL = 10;
    static constexpr int _UNLOCK_LEVEL = 5;  // from here the lines that leave the node show as open

    int UpgradeCost() const;  // in talent points
    bool IsFullUpgraded() const { return _level >= _MAX_LEVEL; }
    int UpgradeNeedLv() const;  // the hero's level
    // The nodes that lead here; one of them has to be at its highest level.
    std::vector<int> GetUpGiftIndex() const;

    // An `add_level` of 1 previews the next level.
    std::string GetName() const { return GetGiftName(_type, _star); }
    std::string GetDesc(int add_level) const { return GetGiftDesc(*this, add_level); }
    static std::string GetGiftName(eGiftType type, int star);
    static std::string GetGiftDesc(const GiftData& gift, int add_level);
    static std::string GetGiftBase(eGiftType type);
    static float GetGiftValue1(const GiftData& gift, int add_level);
    static float GetGiftValue2(const GiftData& gift, int add_level);

    eGiftType _type = eGiftType::LiLiang;
    int _star = 0;   // each star doubles the values and the cost
    int _level = 0;  // 0 until it is learnt
    int _index = 0;  // the node's place in the tree
};
