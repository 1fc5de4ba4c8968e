/*
 * Declares the kinds of talisman and a small record that pairs a kind with a star. The lookups are
 * static and take only the kind, so name, description and icon are the same at every star.
 */
#pragma once

#include <string>

#include "platform/base/named_enum.h"
#include "platform/render/picture.h"

// clang-format off
NAMED_ENUM(eHuFuType,
    ShengMingShuDai = 0, LieHuoShuDai = 1, HaiChaoShuDai = 2, YinMiShuDai = 3, LieHuoMianJu = 4, HanBingMianJu = 5,
    GuiWenMianJu = 6, ZiRanShiBei = 7, AnYingShiBei = 8, BoMuShiBei = 9, DaDiShiBei = 10, HuoYanMoShi = 11,
    HanBingMoShi = 12, AnYingMoShi = 13, ZiRanZhiShi = 14, JingJiZhuiShi = 15, HanBingZhuiShi = 16, ZhuiJiZhuiShi = 17,
    NengLiangZhuiShi = 18, HeiYuMao = 19, MoJiao = 20, NenYa = 21, ShePiShouZhuo = 22, MoDan = 23, TongJing = 24,
    WuGuiLinPian = 25, JinMaoPi = 26, YiJieMoCao = 27, YinHu = 28, YunTie = 29, ZhanQi = 30, ZhuWangShouZhuo = 31,
    JinBei = 32, JinShouZhuo = 33);
// clang-format on

// A talisman.
struct HuFu {
    // Empty for a number outside the enum.
    static std::string GetBase(eHuFuType type);
    static std::string GetName(eHuFuType type);
    static std::string GetDesc(eHuFuType type);
    static Picture GetIcon(eHuFuType type);

    // The enum has no member for nothing, so a default record already counts as a real talisman.
    eHuFuType _type = eHuFuType::ShengMingShuDai;
    int _star = 0;
};
