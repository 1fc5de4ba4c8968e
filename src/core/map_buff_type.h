#pragma once

#include "platform/base/named_enum.h"

// A map's blessings (below 100) and curses: from 100 they guard the enemy, from 150 they arm it, and from 200 they
// hinder the heroes. Those from 500 belong to the eternal night.
NAMED_ENUM(eMapBuffType, JiXing = 0, ZhaoCai = 1, KaiZhi = 2, QiYun = 3, HuiChun = 4, MiJiu = 5, HuangJiu = 6,
           DuKangJiu = 7, BuffCount = 8, FangHan = 100, FangHuo = 101, FangDian = 102, FangAn = 103, TiePi = 104,
           HuDun = 105, YuHe = 106, WuXing = 107, BingLeng = 150, HuoYan = 151, ShanDian = 152, AnYing = 153,
           BaoJi = 154, BaoShang = 155, TouXi = 156, ZhuoShang = 200, RanJing = 201, XiaoMi = 202, ChiHuan = 203,
           JinLiao = 204, HaoNeng = 205, BingDong = 206, YunXuan = 207, ShiMing = 208, YongYeZuZhou = 500,
           YongYeZhuFu = 501, YongYeZuZhou_YB = 502, Debuff_None = 1000);
