#pragma once

#include <string>

#include "platform/base/named_enum.h"

// Anyone can use suits 1 to 18; suit 101 + i belongs to hero i.
// clang-format off
NAMED_ENUM(eSuitType,
    None = 0, ExStr = 1, ExDex = 2, ExInt = 3, ExVit = 4, UltraStr = 5, UltraDex = 6, UltraInt = 7, UltraVit = 8,
    ColdToDark = 9, DarkToFire = 10, FireToThunder = 11, ThunderToCold = 12, YiMaDangXian = 13, ZhuoYueBaoJi = 14,
    KuangNuDouShi = 15, WenGuGenJi = 16, ShenXingZhiShu = 17, WuJinYuanQuan = 18, YiShenShiDan = 101,
    RenDeZhiZhu = 102, ZhongXiaoDaYi = 103, DuYanDaJiang = 104, WanJianQiFa = 105, TianFuShenLi = 106,
    ZhongYiWuShuang = 107, BaiBuChuanYang = 108, ShenJiMiaoSuan = 109, XunJieHuoPo = 110, LuoShenFengCai = 111,
    XiLiangTieQi = 112, LingLongZhiXin = 113, KuangAoHuoShen = 114, ReXueHanLiu = 115, YuanSuZhangWo = 116);
// clang-format on

// How many pieces of one suit a unit wears.
struct SuitData {
    SuitData(eSuitType type, int count) : _type(type), _count(count) {}

    eSuitType _type;
    int _count;
};

class Suit {
public:
    // The stem of the suit's text keys.
    static std::string GetBase(eSuitType suit_type);
    static std::string GetName(eSuitType suit_type, int suit_count, bool short_name);
    static std::string GetDesc(eSuitType suit_type, int suit_count);
    // The owner's name, which only a hero's suit has.
    static std::string GetZName(eSuitType suit_type);

    // Nothing for one piece, the base value for two, and half as much again for more.
    static int GetSuitValue(eSuitType suit_type, int suit_count);
    // The owner's index in the roster, or -1 for a suit that anyone can use.
    static int GetSuitHero(eSuitType suit_type);
    static bool HeroValid(eSuitType suit_type, int hero_index);
};
