#pragma once

#include "platform/base/named_enum.h"

// The kinds of monster, and so of soul (MoHun). Each hundred below 600 lives in one area and ends with its bosses;
// 900 are the fire lords, 1000 cacti, mines and dummies, 1100 treasure dragons, 5000 the creatures of the eternal
// night.
// clang-format off
NAMED_ENUM(eMoHunType,
    None = -1,
    KuLou = 0, KuLouZhanShi, KuLouNuBing, KuLouWuShi, KuLouFaShi, JuXingKuLou, KuLouShiDuZhe, KuLouJiaoDouShi,
    KuLouZhangLao, FengWangYiSi,
    ShaChong = 100, BianFu, ShaMoZhu, ShuJing, JuShiGuai, XiongShou, TouLieZhe, ZhanXiong, LueDuoZhe, YuanGuShuJing,
    FuChong = 200, MuXueZhiZhu, DuYing, LaoShuJing, JuDuZhiZhu, JuDuZhiYa, WangHun, YouMinZhiZhu, WuFaWangHun,
    WangHunASaXin, WangHunMoFaZhe, WangHunShouWangZhe,
    XueTu = 300, XueRen, JuMoBaiHuoZhe, JuMoCiShaZhe, XueDiZhanXiong, JuMoShiDuZhe, JuMoWuShi, HanBingShouWei,
    BingMoLang, HanBingXuanNv,
    RongYanChuShou = 400, XiaoEMo, RongYanBuLieZhe, RanBaoChong, EMoTouZhiZhe, DiYuQuan, RongYanMoHua, EMoShiCong,
    RongYanJuRen, RongYanMoLong,
    EMoXinTu = 500, XueYuanSu, MeiMo, XianXueXiYi, EMoZhuJiao, YanMo, XianXueLingZhu, BuSiNiao,
    HuangManGuLong = 508, MengJingTunShiZhe, FengBaoZhiZhu, LieYanGuLong, BingShuangGuLong,
    YongHengMoNv = 513, YongHengMoNv2, YongHengMoNv3,
    HuangManLizard = 516, DarkBloodElement, IceGhostMage, LightningLich, LongMu,
    FireRock = 900, HellLord, FireGiant, DemonLord, HuoShen,
    XianRenZhang = 1000, MineRed, MineGreen, MineBlue, MineYellow, MineOrange, MineBoss1, MineBoss2, XianRenZhangYY,
    MuZhuang = 1009, MuZhuangTZ,
    GoldDragon = 1100, PurpleDragon,
    BingShuangGuShu = 5000, GuShuWeiShi, YeMoGuShu, YongYeBingWei, YeMoPenBingZhe, YeMoCiShaZhe, YeMoWuShi,
    YeMoShiDuZhe, YongYeWangHun, YongYeWuHun, BingJingLong, YeMoLingZhu, ChestMonster);

// The role in which a card or the pop-up shows a soul.
NAMED_ENUM(eMoHunDetailShowType,
    Show = 0, Sell = 1, Select = 2, Drop = 3, ShowFromHero = 4, OnlyShow = 5, AddToDock = 6, GetFromDock = 7,
    SelfChoose = 8);
// clang-format on
