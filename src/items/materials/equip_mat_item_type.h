/*
 * Sorts the material kinds into groups by comparing their numbers. The range tests include both
 * ends and take in whatever number lies between, so a kind inserted inside a range joins that
 * group, and one appended after its end does not until the test is widened. The functions are
 * constexpr and keep no state, and the item code calls them to choose colours, prices, texts and
 * sort order.
 */
#pragma once

#include "platform/base/named_enum.h"

// The kinds of material, by hundreds: forging materials, rune stones, soul boxes, sundries, gems, soul gems (HunZhu),
// and from 1000 the tiles that only stand for a reward. Saves hold the values, and text keys the names.
// clang-format off
NAMED_ENUM(eEquipMatItemType,
    None = -1,
    ShouGu = 0, ShouPi, JianJiao, YuanMu, TieKuangShi, BuPi, LanShuiJing, BingJingShi, YuYanShi, HeiYaoShi,
    RuneRed = 100, RunePurple, RuneBlue,
    Soul_Normal = 200, Soul_Rare,
    Other_ExpBook = 300, Other_HuiChengJuanZhou, Other_ChongXiuJuanZhou,
    Other_NuQiYaoShui = 303, Other_FaLiYaoShui, Other_ShengMingYaoShui,
    Other_MoCao = 306, XianRenZhangDeCi, MoHuaZhiHe,
    SkillRune_YeHuo = 309, SkillRune_HaoBo, SkillRune_QingFeng, SkillRune_JingLei, SkillRune_MianBing,
    YeShuiJing = 314, YongYeFuShi, YongYeFuShiF, YiShiYunTie, YongYeZhiCi, QianNengShi,
    DaKongQi = 320, YuanGuSuiPian, Other_ExpBook2, YuanGuYuShi, TianShenYuanShi,
    ZhiReRongHe = 325, ZhiHanBinJing, YinYangShenShi, HunZhuYuanPei,
    HanBingJingHua = 340,
    Other_MoneyBag = 350, Other_DiamondBag,
    Gem_Red = 400, Gem_Green, Gem_Blue, Gem_Yellow, Gem_Orange,
    HunZhu0 = 500, HunZhu1, HunZhu2, HunZhu3, HunZhu4, HunZhu5, HunZhu6, HunZhu7, HunZhu8, HunZhu9, HunZhu10,
    HunZhu11, HunZhu12, HunZhu13, HunZhu14, HunZhu15, HunZhu16, HunZhu17, HunZhu18, HunZhu19, HunZhu20,
    XianRenZhangZhongZi = 1000, GemIXBag, GemVIBag, SkillRuneBag, MoHunBossChoose, RewardGold, RewardDiamond);
// clang-format on

constexpr bool IsBaseMaterial(eEquipMatItemType type) {
    // Starting at ShouGu keeps out None, which is -1. The ten kinds form pairs, and callers halve
    // the number to get a band from 0 to 4.
    return type >= eEquipMatItemType::ShouGu && type <= eEquipMatItemType::HeiYaoShi;
}

constexpr bool IsSoulBox(eEquipMatItemType type) {
    // Compares the two kinds by name, so a third box would have to be added here.
    return type == eEquipMatItemType::Soul_Normal || type == eEquipMatItemType::Soul_Rare;
}

constexpr bool IsPotion(eEquipMatItemType type) {
    return type >= eEquipMatItemType::Other_NuQiYaoShui && type <= eEquipMatItemType::Other_ShengMingYaoShui;
}

// The two are not neighbours (307 and 318), so a range would take in unrelated sundries.
constexpr bool IsThorn(eEquipMatItemType type) {
    return type == eEquipMatItemType::XianRenZhangDeCi || type == eEquipMatItemType::YongYeZhiCi;
}

constexpr bool IsGem(eEquipMatItemType type) {
    // Callers rely on this range before they index a table by the distance from Gem_Red.
    return type >= eEquipMatItemType::Gem_Red && type <= eEquipMatItemType::Gem_Orange;
}

constexpr bool IsHunZhu(eEquipMatItemType type) {
    // Covers 500 to 520; the star is held apart from the kind.
    return type >= eEquipMatItemType::HunZhu0 && type <= eEquipMatItemType::HunZhu20;
}

// Treats the bag and the tile that stands for a gold reward alike.
constexpr bool IsGoldBag(eEquipMatItemType type) {
    return type == eEquipMatItemType::Other_MoneyBag || type == eEquipMatItemType::RewardGold;
}

constexpr bool IsDiamondBag(eEquipMatItemType type) {
    return type == eEquipMatItemType::Other_DiamondBag || type == eEquipMatItemType::RewardDiamond;
}
