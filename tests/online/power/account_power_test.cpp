#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/storage/dock_section.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/enemy_special_type.h"

namespace {

using AccountPowerTest = GameTest;
using enum eEquipMatItemType;

// An ancient piece of the given quality with a star-3 gem in its socket: worth 30 + 5 where it counts.
std::shared_ptr<Equipment> AncientWithGem(int quality) {
    auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::Chest, -1, quality, 0, 0, 0);
    piece->_data._quality = quality;
    piece->_data._yuangu = EquipmentData::kAncient;
    piece->_data._gem_info = Gem::GetGemInfo(Gem_Red, 3);
    return piece;
}

std::shared_ptr<MoHun> Soul(int star) {
    auto soul = MoHun::GenerateMoHun(true, eEnemySpecialType::Normal, false);
    soul->_star = star;
    return soul;
}

TEST_F(AccountPowerTest, ItemValuesGrowByStar) {
    EXPECT_EQ(Gem::GetGemLv(Gem::GetGemInfo(Gem_Red, 3)), 3);
    for (auto [star, gem, soul] :
         {std::tuple{0, 0, 0}, {2, 0, 0}, {3, 5, 30}, {4, 20, 90}, {5, 80, 270}, {6, 320, 810}}) {
        EXPECT_EQ(Utils::GetPower_Gem(star), gem) << star;
        EXPECT_EQ(Utils::GetPower_MoHun(*Soul(star)), soul) << star;
    }
    auto piece = AncientWithGem(4);
    EXPECT_EQ(Utils::GetPower_Equip(*piece), 35);
    piece->_data._yuangu = EquipmentData::kPrimordial;
    piece->_data._gem_info = Gem::GetGemInfo(Gem_Red, 2);
    EXPECT_EQ(Utils::GetPower_Equip(*piece), 200);
    piece->_data._yuangu = 0;
    piece->_data._gem_info = 1;  // an open socket
    EXPECT_EQ(Utils::GetPower_Equip(*piece), 0);
}

TEST_F(AccountPowerTest, GoldCountsByTheThousandAndTheSumWraps) {
    EXPECT_EQ(Utils::CalcPower(), data().GetDiamond()) << "a new game has its starting diamonds and nothing more";
    data().SetDiamond(0);
    EXPECT_EQ(Utils::CalcPower(), 0);
    for (auto [gold, diamonds, power] :
         {std::tuple{999.0, 0, 0}, {1000.0, 0, 1}, {1999.9, 7, 8}, {1e13, 0, INT32_MAX}, {1e13, 1, INT32_MIN}}) {
        data().SetGold(gold);
        data().SetDiamond(diamonds);
        EXPECT_EQ(Utils::CalcPower(), power) << gold << " " << diamonds;
    }
}

TEST_F(AccountPowerTest, OnlyTheValuableThingsCount) {
    MaterialBag& materials = *MaterialBag::Instance();
    for (auto [type, count, star, adds] : {std::tuple{Gem_Blue, 4, 4, 80},
                                           {Gem_Red, 9, 2, 0},
                                           {DaKongQi, 1, 5, 200},
                                           {MoHuaZhiHe, 1, 5, 20},
                                           {ZhiReRongHe, 3, 5, 6},
                                           {HunZhu3, 5, 4, 0},
                                           {SkillRune_JingLei, 2, 5, 10},
                                           {QianNengShi, 2, 5, 20},
                                           {YinYangShenShi, 1, 1, 200}}) {
        const int before = Utils::CalcPower();
        ASSERT_TRUE(materials.AddItem(EquipMatItem::GenerateEquipMatByType(type, count, star), false));
        EXPECT_EQ(Utils::CalcPower() - before, adds) << EnumName(type);
    }
    const int before = Utils::CalcPower();
    SoulBag::Instance()->AddItem(Soul(3), false);
    SoulBag::Instance()->AddItem(Soul(2), false);
    EXPECT_EQ(Utils::CalcPower() - before, 30);
}

TEST_F(AccountPowerTest, AnAncientPieceCountsWhereItIsKeptOrWorn) {
    int power = Utils::CalcPower();
    const auto added = [&] {
        const int before = std::exchange(power, Utils::CalcPower());
        return power - before;
    };

    EquipmentBag::Instance()->AddItem(AncientWithGem(3), false);
    EXPECT_EQ(added(), 0) << "below quality 4 in the bag";
    EquipmentBag::Instance()->AddItem(AncientWithGem(4), false);
    EXPECT_EQ(added(), 35);

    DataControl::SetDockUnlockLv(ToInt(eEquipDockType::Armor), DockSection<ItemBase>::kMaxUnlockLv);
    ASSERT_TRUE(DockSection<ItemBase>(eEquipDockType::Armor).AddItem(AncientWithGem(2)));
    DataControl::SetDockUnlockLv(ToInt(eEquipDockType::MoHun), DockSection<MoHun>::kMaxUnlockLv);
    ASSERT_TRUE(DockSection<MoHun>(eEquipDockType::MoHun).AddItem(Soul(4)));
    EXPECT_EQ(added(), 35 + 90) << "any quality in a dock";

    // A hero who has not joined brings nothing, not even what is put on him or his potential.
    CharControl& stranger = *data()._heros.back();
    ASSERT_FALSE(stranger._charState._unlocked);
    stranger._charState._equipments0[0] = AncientWithGem(5);
    stranger._charState._qn_lv = 300;
    EXPECT_EQ(added(), 0);

    CharControl& hero = *data()._heros[0];
    ASSERT_TRUE(hero._charState._unlocked);
    const auto piece = AncientWithGem(1);
    hero._charState._equipments0[1] = piece;
    hero._charState._equipments1[1] = piece;  // worn in both sets, counted twice
    hero._charState._mohun1 = Soul(3);
    EXPECT_EQ(added(), 70 + 30);

    hero._charState._qn_lv = 151;
    EXPECT_EQ(added(), 1520);
    hero._charState._qn_lv = 1000;
    EXPECT_EQ(added(), 10 * (150 * (1 + 2 + 3 + 4 + 5 + 6) + 100 * 1000) - 1520);
}

}  // namespace
