/*
 * Puts ready-made batches of gear, materials and a single soul straight into the bags, taking
 * nothing in exchange. Materials go through Grant; gear goes through the equipment generator, once
 * for each type that a filter lets through. The gear is rolled with kUnseeded, so these grants do
 * not move the saved positions of the seeded streams. Nothing here looks at whether an item found
 * room.
 */
#include "core/data_control.h"
#include "items/equipment/equipment_generator.h"
#include "items/my_random.h"
#include "items/souls/hun_zhu.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/random.h"

using enum eEquipMatItemType;

namespace {

// The last number is handed on as the item's star, but what it stands for depends on the type:
// GetYinYangShenShi puts a suit there.
void Grant(eEquipMatItemType type, int count, int star = 0) {
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star));
}

std::vector<eEquipmentType> EquipmentTypes(bool (*wanted)(eEquipmentType)) {
    auto types = EnumValues<eEquipmentType>();
    // The filter is turned round because erase_if drops what it matches, and the wanted types are
    // the ones to keep.
    std::erase_if(types, std::not_fn(wanted));
    return types;
}

bool IsArmourType(eEquipmentType type) {
    return IsHeadType(type) || IsChestType(type) || IsFootType(type);
}

// Makes one piece for each type that the filter accepts, all with the same index and level, so the
// number of pieces follows the enum and not a fixed list.
void GrantLegendaries(bool (*wanted)(eEquipmentType), int index, int level) {
    for (const eEquipmentType type : EquipmentTypes(wanted)) {
        EquipmentBag::Instance()->AddItem(
            EquipmentGenerator::GenerateFixedEquipment(level, type, index, 2, 0, eSuitType::None, MyRandom::kUnseeded));
    }
}

}  // namespace

void DataControl::Get12345StarEquip() const {
    for (int round = 0; round < 10; ++round) {
        for (const eEquipmentType type : EquipmentTypes(IsWeaponType)) {
            // Rolled inside the inner loop, so each piece has its own value. Altogether the ten
            // rounds make ten pieces of each weapon type.
            const auto mf_enemy = static_cast<float>(Random::Shared().Range(1, 91));
            EquipmentBag::Instance()->AddItem(EquipmentGenerator::GenerateEquipment(
                _equipment_lv, mf_enemy, 0, type, -1, EquipmentData::kLegendary, 0.5f, MyRandom::kUnseeded, 0));
        }
    }
}

void DataControl::GetFixedWeapon() const {
    GrantLegendaries(IsWeaponType, 23, _equipment_lv);
    GrantLegendaries(IsOffhandType, 16, _equipment_lv);
    // Armour index 10 follows on from the indexes 0 to 9 that GetFixedEquip hands out, so calling
    // both does not repeat an armour index.
    GrantLegendaries(IsArmourType, 10, _equipment_lv);
}

void DataControl::GetFixedEquip() const {
    // Ten passes over the armour types give ten pieces for each head, chest and foot type, one for
    // each index.
    for (int index = 0; index < 10; ++index) GrantLegendaries(IsArmourType, index, _equipment_lv);
}

void DataControl::GetMoCao() {
    Grant(Other_MoCao, 900);
}

void DataControl::GetMoHuaZhiHe() {
    Grant(MoHuaZhiHe, 900);
}

void DataControl::GetSkillRune() {
    for (const auto rune :
         {SkillRune_YeHuo, SkillRune_HaoBo, SkillRune_QingFeng, SkillRune_JingLei, SkillRune_MianBing}) {
        Grant(rune, 100);
    }
}

void DataControl::GetYeShuiJing() {
    Grant(YeShuiJing, 9000);
}

void DataControl::GetQianNengShi() {
    Grant(QianNengShi, 900);
}

void DataControl::GetDaKongQi() {
    Grant(DaKongQi, 10);
}

void DataControl::GetYinYangShenShi() {
    // The suit number travels in the star argument, and the amount is rolled anew for each of the
    // 16 suits. YuanSuZhangWo gets a grant of its own below, with a fixed amount of 1.
    for (int suit = 1; suit <= 16; ++suit) Grant(YinYangShenShi, Random::Shared().Range(1, 10), suit);
    Grant(YinYangShenShi, 1, ToInt(eSuitType::YuanSuZhangWo));
}

// Goes through the enum, so a new gem kind is included as soon as IsHunZhu accepts it. Each kind
// brings one gem of each star from 1 to 5.
void DataControl::GetAllHunZhu() {
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        if (!IsHunZhu(type)) continue;
        for (int star = 1; star <= HunZhu::GemMaxStar; ++star) Grant(type, 1, star);
        // This stands inside the loop, so 20 come with each gem kind: three kinds would bring 60.
        Grant(HunZhuYuanPei, 20);
    }
}

void DataControl::GetYuanGuSuiPian() {
    Grant(YuanGuSuiPian, 1449);
}

void DataControl::GetAllGem() {
    // The whole set is granted twice, once at star 0 and once at star 1, which makes 1998 Gem_Red
    // and 4 of each other colour.
    for (const int star : {0, 1}) {
        Grant(Gem_Red, 999, star);
        for (const auto gem : {Gem_Green, Gem_Blue, Gem_Yellow, Gem_Orange}) Grant(gem, 2, star);
    }
}

void DataControl::GetYongYeFuShi() {
    Grant(YongYeFuShiF, 2);
    // Five grants of one piece, for stars 0 to 4, since Grant takes a single star at a time.
    for (int star = 0; star <= 4; ++star) Grant(YongYeFuShi, 1, star);
}

void DataControl::GetExpBook() {
    Grant(Other_ExpBook2, 900);
}

void DataControl::GetAllConsumeItem() {
    for (const auto type : {Other_ShengMingYaoShui, Other_FaLiYaoShui, Other_NuQiYaoShui, Other_ChongXiuJuanZhou,
                            Other_HuiChengJuanZhou}) {
        Grant(type, 900);
    }
}

void DataControl::GetXRZ() {
    Grant(XianRenZhangDeCi, 35);
}

void DataControl::GetYYXRZ() {
    Grant(YongYeZhiCi, 35);
}

void DataControl::GetYuanGuYuShi() {
    Grant(YuanGuYuShi, 350);
}

// Adds one soul only: a LongMu at level 1, with no star and no sub kinds.
void DataControl::GetAllMoHun() {
    SoulBag::Instance()->AddItem(MoHun::GenerateMoHunBuType(eMoHunType::LongMu), false);
}
