#include <gmock/gmock.h>

#include "items/equipment/equipment_generator.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/text/text.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipmentType;
using testing::ElementsAre;

struct Stock : GameTest {
    static EquipmentBag& bag() { return *EquipmentBag::Instance(); }
    static EquipDockDlg& dock() { return *EquipDockDlg::Instance(); }

    static std::shared_ptr<Equipment> Give(eEquipmentType type, int quality = 1, bool locked = false) {
        auto piece = EquipmentGenerator::GenerateEquipment(30, 0, 0, type, -1, quality, 0, 0, 0);
        piece->_data._gem_info = 0;
        bag().AddItem(piece, false, locked);
        return piece;
    }
};

TEST_F(Stock, SortingPacksTheBagAndIsStored) {
    const auto gap = Give(Foot), staff = Give(Weapon_Staff, 2), helmet = Give(Head, 4), sword = Give(Weapon_Sword, 0);
    bag().RemoveItem(*gap);
    BagControl::DoSort(true);
    EXPECT_THAT(bag().GetItems(), ElementsAre(helmet, staff, sword));
    BagControl::DoSort(false);
    Restart();
    EXPECT_EQ(bag().GetEquipmentByTypes({Weapon_Sword}).at(0)->_bag_pos, 0);
    EXPECT_EQ(bag().GetEquipmentByTypes({Head}).at(0)->_bag_pos, 2);
}

TEST_F(Stock, APieceYieldsItsShardsAndGemOnlyOnce) {
    SetTeam({0}, 1);
    Step(2);
    const auto piece = Give(Head, 4);
    piece->_data._yuangu = EquipmentData::kPrimordial;
    piece->_data._gem_info = 104;
    EXPECT_TRUE(BagControl::SellEquipment(piece));
    EXPECT_FALSE(BagControl::SellEquipment(piece));
    Step(3);
    EXPECT_EQ(GroundDrops().size(), 3u);
    MapControl::Instance()->GatherDrops();
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YuanGuSuiPian), 4);
}

TEST_F(Stock, BatchesMergeYieldsAndKeepToTheirQualities) {
    SetTeam({0}, 1);
    Step(2);
    Give(Weapon_Pike);
    Give(Weapon_Pike);
    const auto locked = Give(Head, 0, true), fine = Give(Head, 4, true);
    BagControl::DoBatUnlock(4);
    BagControl::Instance()->OnClickSellAllQuality3();
    Step(3);
    EXPECT_THAT(bag().GetItems(), ElementsAre(locked, fine));
    EXPECT_EQ(GroundDrops().size(), 1u);
    Restart();
    EXPECT_TRUE(bag().At(2)->_locked);
    EXPECT_FALSE(bag().At(3)->_locked);
}

TEST_F(Stock, ADockRefusesWhatDoesNotFitAndGivesBackWithTheLock) {
    EquipmentBag::Equipments pikes;
    for (int i = 0; i < 9; ++i) pikes.push_back(Give(Weapon_Pike, 1, true));
    const auto helmet = Give(Head);
    dock().ShowUp(eEquipDockType::Weapon);
    EXPECT_EQ(dock().GetBagEquipmentPos(*helmet), -1);
    for (const auto& pike : pikes) dock().AddToDock(pike);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_equipdock")));

    dock().GetFromDock(pikes[5]);
    dock().GetFromDock(pikes[5]);
    EXPECT_EQ(dock().GetBagEquipmentPos(*pikes[5]), 0);
    while (!bag().IsFull()) Give(Foot);
    dock().GetFromDock(pikes[0]);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_bag")));

    Restart();
    EXPECT_EQ(EquipDockDlg::GetAllEquipment().size(), 7u);
    EXPECT_EQ(bag().GetEquipmentByTypes({Weapon_Pike}).size(), 2u);
    EXPECT_TRUE(bag().At(0)->_locked);
}

TEST_F(Stock, AnItemStaysPutWhenTheDockHasNoFreeKey) {
    Give(Foot);
    const auto pike = Give(Weapon_Pike);
    dock().ShowUp(eEquipDockType::Weapon);
    for (int key = 0; key < 32; ++key) DataControl::SetDockItem(0, key, "{}");
    dock().AddToDock(pike);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_save_to_bag_failed")));
    EXPECT_EQ(pike->_bag_pos, 1);
    Restart();
    EXPECT_EQ(bag().GetBagItemCount(), 2);
}

TEST_F(Stock, ASoulMovedTwiceIsStillOneSoul) {
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType::KuLou);
    SoulBag::Instance()->AddItem(soul, false);
    dock().ShowUp(eEquipDockType::MoHun);
    for (int i = 0; i < 2; ++i) dock().AddMoHunToDock(soul);
    EXPECT_EQ(EquipDockDlg::GetAllMoHun().size(), 1u);
    for (int i = 0; i < 2; ++i) dock().GetMoHunFromDock(soul);
    Restart();
    EXPECT_TRUE(EquipDockDlg::GetAllMoHun().empty());
    EXPECT_EQ(SoulBag::Instance()->GetBagItemCount(), 1);
}

TEST_F(Stock, ThreeUnlocksOpenTheWholeSection) {
    data().SetDiamond(2500);
    dock().ShowUp(eEquipDockType::Armor);
    for (int i = 0; i < 4; ++i) dock().OnClickConfirmUnlock();
    EXPECT_EQ(dock()._capacity, 32);
    EXPECT_EQ(data().GetDiamond(), 1300);
    dock().ShowUp(eEquipDockType::Weapon);
    EXPECT_EQ(dock()._capacity, 8);
}

}  // namespace
