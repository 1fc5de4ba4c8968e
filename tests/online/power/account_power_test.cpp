/*
 * Checks the number that Utils::CalcPower gives an account: diamonds, gold by the thousand, and
 * the worth of materials, souls, equipment and heroes' potential. Values of single items come
 * first, then the rules for where a thing counts, then a full account added up by hand. Since a
 * new game already has some power, the tests compare the total before and after a change or empty
 * the account first.
 */
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/storage/dock_section.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/base/log.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/enemy_special_type.h"

namespace {

using AccountPowerTest = GameTest;
using enum eEquipMatItemType;

// An ancient piece of the given quality with a star-3 gem in its socket: worth 30 + 5 where it counts.
std::shared_ptr<Equipment> AncientWithGem(int quality) {
    auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::Chest, -1, quality, 0, 0, 0);
    // Written again after generation, so the piece has the quality asked for whatever the
    // generator settled on.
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
    // Below star 3 nothing counts. From there each star makes a gem worth four times as much, 5,
    // 20, 80, 320, and a soul three times, 30, 90, 270, 810.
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
    // A socket code is colour x 100 + star + 1; one past the last star names no gem.
    for (auto [gem_info, yuangu, power] : {std::tuple{103, 0, 0}, {104, 0, 5}, {206, 2, 280}, {111, 0, 0}}) {
        // 103 is a star-2 gem and worth 0, 104 a star-3 gem worth 5. 206 is colour 2 with star 5,
        // so 80, and with 200 for the primordial piece makes 280. 111 would be star 10, which
        // names no gem.
        piece->_data._gem_info = gem_info;
        piece->_data._yuangu = yuangu;
        EXPECT_EQ(Utils::GetPower_Equip(*piece), power) << gem_info << " " << yuangu;
    }
}

TEST_F(AccountPowerTest, GoldCountsByTheThousandAndTheSumWraps) {
    EXPECT_EQ(Utils::CalcPower(), data().GetDiamond()) << "a new game has its starting diamonds and nothing more";
    data().SetDiamond(0);
    EXPECT_EQ(Utils::CalcPower(), 0);
    // Gold is cut to whole thousands, so 1999.9 gives 1 and seven diamonds make it 8. 1e13 would
    // give ten thousand million and is held at INT32_MAX, but the sum is not held: one diamond
    // more wraps it to INT32_MIN.
    for (auto [gold, diamonds, power] : {std::tuple{999.0, 0, 0},
                                         {1000.0, 0, 1},
                                         {1999.9, 7, 8},
                                         {1e13, 0, INT32_MAX},
                                         {1e13, 1, INT32_MIN},
                                         {2'147'483'648'000.0, 0, INT32_MAX},
                                         {2'147'483'647'999.0, 0, INT32_MAX}}) {
        data().SetGold(gold);
        data().SetDiamond(diamonds);
        EXPECT_EQ(Utils::CalcPower(), power) << gold << " " << diamonds;
    }
    // The materials, added last, wrap the sum as well.
    data().SetGold(1e13);
    data().SetDiamond(0);
    ASSERT_TRUE(MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(DaKongQi, 1), false));
    // 2147483647 + 200 for the one material is 2147483847; less 2 to the power 32, that is
    // -2147483449.
    EXPECT_EQ(Utils::CalcPower(), -2'147'483'449);
}

TEST_F(AccountPowerTest, OnlyTheValuableThingsCount) {
    MaterialBag& materials = *MaterialBag::Instance();
    // Worth is count times unit value: four star-4 gems give 4 x 20 = 80, three ZhiReRongHe 3 x 2
    // = 6. Star matters for gems but not for QianNengShi, which adds 10 apiece at star 5 and at
    // star 3.
    for (auto [type, count, star, adds] : {std::tuple{Gem_Blue, 4, 4, 80},
                                           {Gem_Red, 9, 2, 0},
                                           {DaKongQi, 1, 5, 200},
                                           {MoHuaZhiHe, 1, 5, 20},
                                           {ZhiReRongHe, 3, 5, 6},
                                           {HunZhu3, 5, 4, 0},
                                           {SkillRune_JingLei, 2, 5, 10},
                                           {QianNengShi, 2, 5, 20},
                                           {QianNengShi, 1, 3, 10},
                                           {YinYangShenShi, 1, 1, 200},
                                           {HunZhuYuanPei, 1, 0, 10},
                                           {SkillRune_YeHuo, 1, 0, 5},
                                           {SkillRune_HaoBo, 1, 0, 5},
                                           {SkillRune_QingFeng, 1, 0, 5},
                                           {SkillRune_MianBing, 1, 0, 5},
                                           {YuanGuSuiPian, 1, 0, 5},
                                           {YeShuiJing, 50, 0, 0},
                                           {HunZhu0, 10, 0, 0},
                                           {HunZhu20, 3, 0, 0}}) {
        // Items stay in the bag from row to row, so each row is measured as a difference.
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
    // Each call gives what was added since the last one: exchange stores the new total in power
    // and returns the old one.
    const auto added = [&] {
        const int before = std::exchange(power, Utils::CalcPower());
        return power - before;
    };

    EquipmentBag::Instance()->AddItem(AncientWithGem(3), false);
    EXPECT_EQ(added(), 0) << "below quality 4 in the bag";
    EquipmentBag::Instance()->AddItem(AncientWithGem(4), false);
    EXPECT_EQ(added(), 35);

    // The dock is opened to its highest level before anything is put in, and AddItem is asserted,
    // so a refused item cannot pass for one worth nothing.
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

    // Potential counts as the stones spent on it, 10 each. The first 150 levels take one stone
    // apiece and level 151 takes two, so 10 x (150 + 2) = 1520.
    hero._charState._qn_lv = 151;
    EXPECT_EQ(added(), 1520);
    hero._charState._qn_lv = 1000;
    // The price goes up by one stone every 150 levels, to six for levels 751 to 900, and is 1000
    // for each of the last 100. The 1520 was counted by the call before, so it is taken off.
    EXPECT_EQ(added(), 10 * (150 * (1 + 2 + 3 + 4 + 5 + 6) + 100 * 1000) - 1520);
}

// Everything at once, from an account that holds nothing of worth.
TEST_F(AccountPowerTest, AWholeAccountAddsUpAndCountingItChangesNothing) {
    ASSERT_EQ(data().GetUnlockedHeroCount(), 1);
    CharControl& hero = *data()._heros[0];
    ASSERT_TRUE(hero._charState._unlocked);
    // The hero's starting gear and souls are removed so that they add nothing to the sum worked
    // out below.
    hero._charState._equipments0.clear();
    hero._charState._equipments1.clear();
    hero._charState._mohun = nullptr;
    hero._charState._mohun1 = nullptr;
    hero._charState._qn_lv = 151;
    data().SetGold(12'345.6);
    data().SetDiamond(100);
    MaterialBag& materials = *MaterialBag::Instance();
    auto gems = EquipMatItem::GenerateEquipMatByType(Gem_Red, 3);
    gems->_star = 3;
    for (const auto& item :
         {gems, EquipMatItem::GenerateEquipMatByType(MoHuaZhiHe, 2),
          EquipMatItem::GenerateEquipMatByType(QianNengShi, 3, 1),
          EquipMatItem::GenerateEquipMatByType(QianNengShi, 1, 4), EquipMatItem::GenerateEquipMatByType(DaKongQi, 1)}) {
        ASSERT_TRUE(materials.AddItem(item, false));
    }
    // A star of -1 counts the stones of both stars together, 3 + 1.
    ASSERT_EQ(materials.GetItemCount(QianNengShi, -1), 4);
    SoulBag::Instance()->AddItem(Soul(4), false);
    auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, eEquipmentType::Chest, -1, 2, 0, 0, 0);
    piece->_data._gem_info = 1;
    piece->_data._yuangu = EquipmentData::kPrimordial;
    DataControl::SetDockUnlockLv(ToInt(eEquipDockType::Armor), DockSection<ItemBase>::kMaxUnlockLv);
    ASSERT_TRUE(DockSection<ItemBase>(eEquipDockType::Armor).AddItem(piece));

    // The handler shares ownership of the list, so the list lives as long as the connection, even
    // past the end of the test body.
    const auto logged = std::make_shared<std::vector<std::string>>();
    logging::Written().Connect(*this, [logged](logging::Level, const std::string& line) { logged->push_back(line); });
    const int save_version = data().GetSaveVersion();
    const int diamonds = data().GetDiamond();
    // In order: 12 thousands of gold and 100 diamonds, three star-3 gems, the star-4 soul, a 200
    // for the primordial piece in the dock and another for the DaKongQi, two MoHuaZhiHe at 20, and
    // 4 + 152 stones at 10.
    EXPECT_EQ(Utils::CalcPower(), 112 + 15 + 90 + 200 + 40 + 10 * (4 + 152) + 200);
    EXPECT_EQ(Utils::CalcPower(), 2217);
    EXPECT_EQ(std::ranges::count(*logged, std::string("Power:2217")), 2);
    // An unchanged save version shows that counting does not mark the account as altered.
    EXPECT_EQ(data().GetSaveVersion(), save_version);
    EXPECT_EQ(data().GetGold(), 12'345.6);
    EXPECT_EQ(data().GetDiamond(), diamonds);
    EXPECT_EQ(materials.GetItemCount(QianNengShi, -1), 4);
    EXPECT_EQ(hero._charState._qn_lv, 151);

    // Heroes' potential adds up over those who have joined; an empty place in the roster is passed over.
    hero._charState._qn_lv = 2;
    CharControl& second = *data()._heros[1];
    second._charState._unlocked = true;
    second._charState._qn_lv = 3;
    CharControl& stranger = *data()._heros.back();
    stranger._charState._qn_lv = 5;
    // The roster holds pointers, so the references taken above stay good while its places shift.
    data()._heros.insert(data()._heros.begin() + 1, nullptr);
    // Levels 2 and 3 give 20 + 30 = 50 in place of the earlier 1520; the level 5 of the hero who
    // has not joined adds nothing.
    EXPECT_EQ(Utils::CalcPower(), 2217 - 1520 + 50);
    data()._heros.erase(data()._heros.begin() + 1);
}

}  // namespace
