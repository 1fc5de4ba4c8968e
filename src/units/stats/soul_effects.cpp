/*
 * Adds what a worn soul gives to a stat sheet. ApplySoul works in three steps: the gem set in the
 * soul, the main attribute that the soul's level yields, then each combined kind through
 * ApplySoulKind. Plain effects are table rows that ApplyKind matches by kind; those that depend on
 * the wearer's main attribute or on a stat already on the sheet are written out in code. The sheet
 * is changed in place and some effects read it back, so the order of calls can affect the result.
 */
#include <utility>

#include "items/souls/hun_zhu.h"
#include "items/souls/mo_hun.h"
#include "platform/base/numbers.h"
#include "units/stats/derivation.h"
#include "units/stats/stat_effect.h"

namespace derivation {
namespace {

using enum eMoHunType;
using SoulGem = eEquipMatItemType;

// The gems and the kinds that are missing here act in battle.
constexpr StatEffect<SoulGem> kSoulGems[] = {
    {SoulGem::HunZhu0, &Sheet::DrawLife},
    {SoulGem::HunZhu1, &Sheet::Str_percent},
    {SoulGem::HunZhu1, &Sheet::Dex_percent},
    {SoulGem::HunZhu1, &Sheet::Int_percent},
    {SoulGem::HunZhu2, &Sheet::Vit_percent},
    {SoulGem::HunZhu3, &Sheet::_reduce_mp_cost},
    {SoulGem::HunZhu9, &Sheet::Cold_damage_percent, Fixed(10)},
    {SoulGem::HunZhu9, &Sheet::_dongjie_chance},
    {SoulGem::HunZhu10, &Sheet::_enhance_boss},
    {SoulGem::HunZhu10, &Sheet::_reduce_boss, Fixed(30)},
    {SoulGem::HunZhu11, &Sheet::_crit_rate, Fixed(10)},
    {SoulGem::HunZhu11, &Sheet::_ronghua_chance},
    {SoulGem::HunZhu12, &Sheet::Lighting_damage_percent, Fixed(10)},
    {SoulGem::HunZhu12, &Sheet::_bengjie_chance},
    {SoulGem::HunZhu13, &Sheet::IgnoreDodge, Fixed(50)},
    {SoulGem::HunZhu14, &Sheet::Damage_percent},
    {SoulGem::HunZhu15, &Sheet::Shadow_damage_percent, Fixed(10)},
    {SoulGem::HunZhu16, &Sheet::AddPhysicDamagePercent, Fixed(10)},
    {SoulGem::HunZhu17, &Sheet::Fire_damage_percent, Fixed(10)},
    {SoulGem::HunZhu18, &Sheet::Attack_Speed_Add, Fixed(0.1f)},
    {SoulGem::HunZhu18, &Sheet::_dodge},
    {SoulGem::HunZhu19, &Sheet::_crit_damage},
};

// A row without an amount adds the soul's own value, a Fixed one ignores it, and a kind with
// several rows gets them all. WangHunASaXin with a value of 12 adds 300 to Shadow_damage and 12 to
// Shadow_damage_percent. LongMu, TouLieZhe and YongYeWangHun have no row here, as ApplySoulKind
// handles them.
constexpr StatEffect<eMoHunType> kSoulKinds[] = {
    {KuLou, &Sheet::Vit_percent},
    {KuLouZhanShi, &Sheet::Armor_percent},
    {KuLouWuShi, &Sheet::Fire_damage_percent},
    {KuLouWuShi, &Sheet::Shadow_damage_percent},
    {JuXingKuLou, &Sheet::_block_rate},
    {FengWangYiSi, &Sheet::Life_by_loss_actionover},

    {BianFu, &Sheet::_dodge},
    {JuShiGuai, &Sheet::Str_percent},
    {XiongShou, &Sheet::Dex_percent},
    {ZhanXiong, &Sheet::_phy_res},

    {FuChong, &Sheet::DrawLife},
    {MuXueZhiZhu, &Sheet::Shadow_damage_percent},
    {LaoShuJing, &Sheet::_dodge},
    {WangHun, &Sheet::Shadow_damage},
    {YouMinZhiZhu, &Sheet::_shadow_res},
    {WuFaWangHun, &Sheet::_shadow_res},
    {WuFaWangHun, &Sheet::_cold_res},
    {WangHunASaXin, &Sheet::Shadow_damage, Fixed(300)},
    {WangHunASaXin, &Sheet::Shadow_damage_percent},
    {WangHunMoFaZhe, &Sheet::Shadow_damage, Fixed(300)},
    {WangHunMoFaZhe, &Sheet::Shadow_damage_percent},
    {WangHunShouWangZhe, &Sheet::Lighting_damage, Fixed(300)},
    {WangHunShouWangZhe, &Sheet::Lighting_damage_percent},

    {XueRen, &Sheet::Str_percent, Fixed(5)},
    {XueRen, &Sheet::_cold_res},
    {XueDiZhanXiong, &Sheet::Str_percent},
    {XueDiZhanXiong, &Sheet::Vit_percent},
    {HanBingShouWei, &Sheet::Cold_damage_percent},
    {HanBingShouWei, &Sheet::_cold_res, Fixed(100)},
    {HanBingXuanNv, &Sheet::Cold_damage, Fixed(350)},
    {HanBingXuanNv, &Sheet::Cold_damage_percent},

    {RongYanChuShou, &Sheet::_thorns},
    {XiaoEMo, &Sheet::_crit_damage},
    {RongYanBuLieZhe, &Sheet::DrawLife},
    {DiYuQuan, &Sheet::Fire_damage, Fixed(350)},
    {DiYuQuan, &Sheet::Fire_damage_percent},
    {RongYanMoHua, &Sheet::Fire_damage_percent},
    {EMoShiCong, &Sheet::Int_percent},
    {RongYanMoLong, &Sheet::Damage_percent},
    {RongYanMoLong, &Sheet::_enhance_boss, Fixed(10)},

    {EMoXinTu, &Sheet::Int_percent, Fixed(5)},
    {EMoXinTu, &Sheet::Fire_damage_percent},
    {MeiMo, &Sheet::Dex_percent},
    {XianXueXiYi, &Sheet::DrawLife, Fixed(5)},
    {YanMo, &Sheet::_fire_res},
    {XianXueLingZhu, &Sheet::DrawLife, Fixed(5)},
    {HuangManGuLong, &Sheet::AddPhysicDamagePercent},
    {MengJingTunShiZhe, &Sheet::Shadow_damage_percent},
    {FengBaoZhiZhu, &Sheet::Lighting_damage_percent},
    {LieYanGuLong, &Sheet::Fire_damage_percent},
    {BingShuangGuLong, &Sheet::Cold_damage_percent},
    {HuangManLizard, &Sheet::Reduce_bounce_damage, Fixed(50)},
    {HuangManLizard, &Sheet::AddPhysicDamagePercent},
    {DarkBloodElement, &Sheet::Shadow_damage_percent},
    {IceGhostMage, &Sheet::Int_percent},
    {IceGhostMage, &Sheet::Cold_damage_percent, Fixed(5)},
    {LightningLich, &Sheet::Lighting_damage_percent, Fixed(5)},

    {FireRock, &Sheet::AddPhysicDamagePercent, Fixed(10)},
    {FireRock, &Sheet::_thorns},
    {HellLord, &Sheet::Fire_damage_percent},
    {FireGiant, &Sheet::Vit},
    {FireGiant, &Sheet::VitAddDamage, Fixed(100)},
    {DemonLord, &Sheet::MainAttrAddDamage, Fixed(100)},
    {HuoShen, &Sheet::Fire_damage_percent},

    {YeMoCiShaZhe, &Sheet::AddPhysicDamagePercent},
    {YeMoCiShaZhe, &Sheet::Shadow_damage_percent},
    {YeMoCiShaZhe, &Sheet::Cold_damage_percent},
    {BingJingLong, &Sheet::Str_percent},
    {YeMoLingZhu, &Sheet::_crit_damage},
};

// These raise the percent of whichever attribute is the wearer's main one.
constexpr std::pair<eMoHunType, Amount> kMainPercents[] = {
    {HuangManGuLong, Fixed(10)}, {MengJingTunShiZhe, Fixed(10)}, {FengBaoZhiZhu, Fixed(10)},
    {LieYanGuLong, Fixed(10)},   {BingShuangGuLong, Fixed(10)},  {LongMu, Fixed(15)},
    {DemonLord, Times(1)},
};

// The result is a whole number: 45 raised by 10 percent is 49.5 and gives 49.
int RaisedByPercent(float value, float percent) {
    return Truncate((percent * 0.01f + 1) * value);
}

}  // namespace

void ApplySoul(const MoHun& soul, eCharType wearer, CharAttribute& sheet) {
    int main_value = MoHun::GetMainAttrValue(soul._level);
    // The gem's type and star are read only once HoldsGem has confirmed a gem; without one the
    // soul still gives its main attribute and kinds.
    if (HunZhu::HoldsGem(soul._hunzhu_info)) {
        const SoulGem gem = HunZhu::GetHunZhuMatType(soul._hunzhu_info);
        const auto value = static_cast<float>(HunZhu::GetHunZhuValue(gem, HunZhu::GetHunZhuStar(soul._hunzhu_info)));
        ApplyKind(kSoulGems, gem, value, sheet);
        // HunZhu20 has no row in kSoulGems, since it raises the soul's own main value rather than
        // a stat. It must do so before that value is added to the sheet below: 250 with a gem
        // value of 25 becomes 312.
        if (gem == SoulGem::HunZhu20) main_value = RaisedByPercent(static_cast<float>(main_value), value);
    }

    // A soul of all attributes follows its wearer.
    const Primary* main = PrimaryOf(MoHun::GetMainAttr(soul._type));
    // PrimaryOf gives null for All, and main is dereferenced next, so a wearer who is All as well
    // falls back to Int.
    if (!main) main = PrimaryOf(wearer == eCharType::All ? eCharType::Int : wearer);
    sheet.*main->value += static_cast<float>(main_value);

    for (const eMoHunType kind : soul.GetCombineTypeList()) ApplySoulKind(kind, soul.GetTypeValue(kind), wearer, sheet);
}

// Applies one soul kind, table rows first. The main percents are added directly to the field
// rather than through Raise, and a wearer of type All gets none of them, as there is no main
// attribute to raise.
void ApplySoulKind(eMoHunType type, float value, eCharType wearer, CharAttribute& sheet) {
    ApplyKind(kSoulKinds, type, value, sheet);
    if (const Primary* main = PrimaryOf(wearer)) {
        for (const auto& [kind, amount] : kMainPercents) {
            // HuangManGuLong with a value of 8 has already added 8 to AddPhysicDamagePercent by
            // its row and adds a fixed 10 here, to Str_percent for a Str wearer; DemonLord adds
            // its value itself.
            if (kind == type) sheet.*main->percent += amount.Of(value);
        }
    }
    // This overwrites the field using the speed read at this moment: a value of 20 stores 1.2
    // times what Attack_Speed returns.
    if (type == TouLieZhe) sheet._attack_Speed = (value / 100 + 1) * sheet.Attack_Speed();
    // Mana is likewise read, raised and stored back as a whole number, so 105 with a value of 10
    // becomes 115.
    if (type == YongYeWangHun) sheet._mana = static_cast<float>(RaisedByPercent(sheet.Mana(), value));
}

}  // namespace derivation
