/*
 * Answers what is fixed for a kind of soul: main attribute, bonus value, rank, price and base
 * name. The first four come from one table, which KindOf searches by kind and which falls back to
 * shared defaults for a kind without a row. The base name and the test for kinds that leave no
 * soul work on the enum itself, so a new kind may need a change there as well as a row.
 */
#include <algorithm>

#include "items/char_type.h"
#include "items/souls/mo_hun.h"

using enum eCharType;
using enum eMoHunType;

namespace {

enum Rank { kRegular, kBoss };

// Rows fill these fields in order and may stop early; the rest keep the values here. {KuLou, Str,
// 5} is therefore regular and costs 700. Rank and price are independent, so a boss row has to
// state its price, and a regular row with a price of its own, such as FireRock, has to write out
// kRegular to reach that field.
struct Kind {
    eMoHunType type = None;
    eCharType main_attr = Int;
    int value = 5;
    Rank rank = kRegular;
    int price = 700;
};

// In order of type. A kind that is left out has the defaults.
constexpr Kind kKinds[] = {
    {KuLou, Str, 5},
    {KuLouZhanShi, Str, 5},
    {KuLouNuBing, Dex, 100},
    {KuLouWuShi, Int, 7},
    {KuLouFaShi, Int, 100},
    {JuXingKuLou, Str, 8},
    {KuLouShiDuZhe, Int, 200},
    {KuLouJiaoDouShi, Dex, 7},
    {KuLouZhangLao, Int, 20, kBoss, 900},
    {FengWangYiSi, Str, 10, kBoss, 900},
    {ShaChong, Dex, 5},
    {BianFu, Int, 5},
    {ShaMoZhu, Int, 1},
    {ShuJing, Int, 4},
    {JuShiGuai, Str, 5},
    {XiongShou, Dex, 5},
    {TouLieZhe, Dex, 5},
    {ZhanXiong, Str, 10},
    {LueDuoZhe, Dex, 10, kBoss, 900},
    {YuanGuShuJing, Int, 40, kBoss, 900},
    {FuChong, Dex, 7},
    {MuXueZhiZhu, Int, 12},
    {DuYing, Int, 200},
    {LaoShuJing, Dex, 5},
    {JuDuZhiZhu, Int, 30},
    {JuDuZhiYa, Str, 12},
    {WangHun, Int, 400},
    {YouMinZhiZhu, Dex, 100},
    {WuFaWangHun, Int, 50},
    {WangHunASaXin, Dex, 10, kBoss, 900},
    {WangHunMoFaZhe, Int, 10, kBoss, 900},
    {WangHunShouWangZhe, Str, 10, kBoss, 900},
    {XueTu, Dex, 30},
    {XueRen, Str, 100},
    {JuMoBaiHuoZhe, Int, 50},
    {JuMoCiShaZhe, Dex, 100},
    {XueDiZhanXiong, Str, 5},
    {JuMoShiDuZhe, Int, 200},
    {JuMoWuShi, Int, 30},
    {HanBingShouWei, Dex, 10},
    {BingMoLang, Dex, 12, kBoss, 900},
    {HanBingXuanNv, Int, 10, kBoss, 900},
    {RongYanChuShou, Dex, 10},
    {XiaoEMo, Int, 60},
    {RongYanBuLieZhe, Str, 10},
    {RanBaoChong, Int, 150},
    {EMoTouZhiZhe, Dex, 50},
    {DiYuQuan, Str, 10},
    {RongYanMoHua, Int, 12},
    {EMoShiCong, Int, 10},
    {RongYanJuRen, Str, 1, kBoss, 900},
    {RongYanMoLong, Dex, 10, kBoss, 900},
    {EMoXinTu, Int, 10},
    {XueYuanSu, Str, 30},
    {MeiMo, Dex, 10},
    {XianXueXiYi, Str, 20},
    {EMoZhuJiao, Str, 40},
    {YanMo, Int, 100},
    {XianXueLingZhu, Dex, 10, kBoss, 1800},
    {BuSiNiao, Int, 20, kBoss, 1800},
    {HuangManGuLong, All, 12, kBoss, 2200},
    {MengJingTunShiZhe, All, 12, kBoss, 2200},
    {FengBaoZhiZhu, All, 12, kBoss, 2200},
    {LieYanGuLong, All, 12, kBoss, 2200},
    {BingShuangGuLong, All, 12, kBoss, 2200},
    {HuangManLizard, Str, 10},
    {DarkBloodElement, Str, 10},
    {IceGhostMage, Int, 10},
    {LightningLich, Dex, 30},
    {LongMu, All, 10, kBoss, 3000},
    {FireRock, Dex, 20, kRegular, 1200},
    {HellLord, Int, 12, kRegular, 1800},
    {FireGiant, Str, 200, kRegular, 1800},
    {DemonLord, All, 10, kBoss, 3000},
    {HuoShen, All, 14, kBoss, 3000},
    {MineRed, Str, 5},
    {MineGreen, Str, 5},
    {MineBlue, Str, 5},
    {MineYellow, Str, 5},
    {MineOrange, Str, 5},
    {MineBoss1, Str, 5, kBoss, 900},
    {MineBoss2, Str, 5, kBoss, 900},
    {BingShuangGuShu, Int, 4},
    {GuShuWeiShi, Str, 5},
    {YeMoGuShu, Dex, 5},
    {YongYeBingWei, Str, 30},
    {YeMoPenBingZhe, Dex, 7},
    {YeMoCiShaZhe, Dex, 8},
    {YeMoWuShi, Int, 4},
    {YeMoShiDuZhe, Dex, 5},
    {YongYeWangHun, Int, 20},
    {YongYeWuHun, Int, 20},
    {BingJingLong, Str, 12, kBoss, 1200},
    {YeMoLingZhu, Str, 100, kBoss, 1200},
    {ChestMonster, Str, 5, kBoss, 900},
};
// The binary search in KindOf relies on this order, so a misplaced row stops the build instead of
// hiding kinds at run time. Two rows for one kind would still pass, and the first would be used.
static_assert(std::ranges::is_sorted(kKinds, {}, &Kind::type));

Kind KindOf(eMoHunType type) {
    const auto found = std::ranges::lower_bound(kKinds, type, {}, &Kind::type);
    // The search stops at the first row that is not below the kind, which can be a different kind
    // or the end, so both tests are needed. XianRenZhang has no row: the search lands on MineRed,
    // the kinds differ, and the defaults come back.
    return found != std::end(kKinds) && found->type == type ? *found : Kind{};
}

}  // namespace

// Rules out the whole block from 1000 to 1010, mines included although they have rows, and
// ChestMonster. None is -1 and lies outside the block, so it gives true.
bool MoHun::IsMoHunCanUse(eMoHunType type) {
    return (type < XianRenZhang || type > MuZhuangTZ) && type != ChestMonster;
}

bool MoHun::IsBoss(eMoHunType type) {
    return KindOf(type).rank == kBoss;
}

int MoHun::GetYeShuiJingPrice(eMoHunType type) {
    return KindOf(type).price;
}

eCharType MoHun::GetMainAttr(eMoHunType type) {
    return KindOf(type).main_attr;
}

int MoHun::GetValue(eMoHunType type) {
    return KindOf(type).value;
}

std::string MoHun::GetBase(eMoHunType type) {
    // A number read from a save may be no member of the enum, so it is tested before its name is
    // asked for. The result becomes part of text keys and picture paths, as in mohun_KuLou_name,
    // so renaming an enumerator also changes what is looked up. MuZhuangTZ shares the texts and
    // picture of MuZhuang.
    if (type == None || !IsMember(type) || (type >= YongHengMoNv && type <= YongHengMoNv3)) return "";
    return EnumName(type == MuZhuangTZ ? MuZhuang : type);
}
