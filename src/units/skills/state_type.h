#pragma once

#include "platform/base/named_enum.h"

// Buffs lie below 100, debuffs from 100 and the barriers from 200; content/text/states.yaml gives their English names.
NAMED_ENUM(eStateType, None = -1, HuDun = 0, ZhaoJia = 1, NingShen = 2, JiLi = 3, YingYan = 4, JiNu = 5, TuoDao = 6,
           JiSu = 7, YuanGuShuPi = 8, ZhanHou = 9, ReLiao = 10, WuShuang = 11, CuiHuo = 12, DanQi = 13, CanYing = 14,
           BaTi = 15, ChiRe = 16, YuanSuHuDun = 17, XianXueFuMo = 18, GuLongZhiLi = 19, FanJi = 20, HanLiu = 21,
           HanBingZhiQu = 22, HuGuang = 23, WeiJu = 100, ShiMing = 101, PoJia = 102, RuoHuo = 103, RuoFeng = 104,
           RuoAn = 105, FengMo = 106, YunXuan = 107, FengYin = 108, LiuXue = 109, ZhongShang = 110, ChiHuan = 111,
           ZhongDu = 112, BingLeng = 113, RanShao = 114, RuoLiao = 115, DongJie = 116, MeiHuo = 117, BengJie = 118,
           RuoDianBaoLu = 119, RongHua = 120, JieJie_HanBing = 200, JieJie_ShanDian = 201, JieJie_LieHuo = 202);
