#include <gmock/gmock.h>

#include "core/sound_manager.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/docks/equip_dock_dlg.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/tiles/bag_item_control.h"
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
    // Whether a label of the open dock reads so.
    static bool Reads(const std::string& text) {
        for (const Object* dlg : {&*dock()._dlg, &*dock()._confirm_unlock_dlg}) {
            for (const Label* label : dlg->GetAllBelow<Label>()) {
                if (label->text() == text) return true;
            }
        }
        return false;
    }
    static BagItemControl* TileOf(const ItemBase& item) {
        for (BagItemControl* tile : dock()._dlg->GetAllBelow<BagItemControl>()) {
            if (tile->GetItem().get() == &item) return tile;
        }
        return nullptr;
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
    EXPECT_THAT(TakeTips(), ElementsAre("Save To Bag Failed!!!"));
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

TEST_F(Stock, EachUnlockShowsItsPriceAndOpensEightCellsUntilTheThird) {
    std::vector<std::string> sounds;
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& sound) { sounds.push_back(sound); });
    Give(Head);
    data().SetDiamond(1399);
    dock().ShowUp(eEquipDockType::Armor);
    EXPECT_THAT(sounds, ElementsAre("BagSort"));
    EXPECT_TRUE(Reads(text::Get("ui_dock_title2")));
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, 8)));
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 1, 256)));
    for (const int price : {200, 400, 600}) {
        sounds.clear();
        dock().OnClickLock();
        Step();
        EXPECT_TRUE(Reads("x" + std::to_string(price)));
        EXPECT_TRUE(dock()._confirm_unlock_dlg->active());
        EXPECT_THAT(sounds, ElementsAre("PopWindow"));
        dock().OnClickConfirmUnlock();
        EXPECT_FALSE(dock()._confirm_unlock_dlg->active());
        EXPECT_EQ(DataControl::GetDockUnlockLv(2), price / 200);
        EXPECT_TRUE(Reads(text::Format("ui_dock_count", 0, 8 + 8 * price / 200)));
    }
    // Short by one diamond, the first unlock of another section waits open.
    dock().ShowUp(eEquipDockType::Weapon);
    dock().OnClickLock();
    Step();
    TakeTips();
    dock().OnClickConfirmUnlock();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_diamond")));
    EXPECT_TRUE(dock()._confirm_unlock_dlg->active());
    EXPECT_EQ(data().GetDiamond(), 199);
    dock().OnClickCancelUnlock();
    EXPECT_FALSE(dock()._confirm_unlock_dlg->active());

    dock().ShowUp(eEquipDockType::Armor);
    sounds.clear();
    dock().OnClickLock();
    Step();
    dock().OnClickConfirmUnlock();
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(dock()._confirm_unlock_dlg->active());
    EXPECT_EQ(DataControl::GetDockUnlockLv(0), 0);
}

TEST_F(Stock, EachSectionListsItsOwnKindsInTheOrderOfTheBag) {
    const auto sword = Give(Weapon_Sword), ring = Give(Acce), gap = Give(Foot), chest = Give(Chest_Dex);
    const auto head = Give(Head), boots = Give(Foot_Int), shield = Give(Shield);
    bag().RemoveItem(*gap);
    const auto late = Give(Head_Int);
    ASSERT_EQ(late->_bag_pos, 2);
    dock().ShowUp(eEquipDockType::Armor);
    std::vector<int> listed;
    for (const auto& piece : {late, chest, head, boots, sword, ring, shield})
        listed.push_back(dock().GetBagEquipmentPos(*piece));
    EXPECT_THAT(listed, ElementsAre(0, 1, 2, 3, -1, -1, -1));
    dock().ShowUp(eEquipDockType::Offhand);
    EXPECT_EQ(dock().GetBagEquipmentPos(*shield), 0);
    EXPECT_EQ(dock().GetBagEquipmentPos(*sword), -1);
    dock().ShowUp(eEquipDockType::Weapon);
    EXPECT_EQ(dock().GetBagEquipmentPos(*sword), 0);
    EXPECT_EQ(dock().GetBagEquipmentPos(*ring), -1);
}

TEST_F(Stock, WithDirectPutOnATapMovesAPieceAndOffItOpensThePopUp) {
    EXPECT_FALSE(dock().IsDirectPut() || dock().IsDirectGet());
    const auto pike = Give(Weapon_Pike), bow = Give(Weapon_Bow);
    pike->_isnew = true;
    dock().ShowUp(eEquipDockType::Weapon);
    dock().OnChangeDirectPut();
    EXPECT_EQ(store::Get<int>("dock_direct_put"), 1);
    TileOf(*pike)->OnClickItem();
    EXPECT_EQ(dock().GetDockEquipmentPos(*pike), 0);
    EXPECT_FALSE(pike->_isnew);
    EXPECT_EQ(bag().PosOf(*pike), -1);
    EXPECT_TRUE(Reads(text::Format("ui_dock_count", 1, 8)));
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 1, 256)));

    dock().OnChangeDirectPut();
    EXPECT_EQ(store::Get<int>("dock_direct_put"), 0);
    TileOf(*bow)->OnClickItem();
    Step();
    EXPECT_EQ(dock().GetDockEquipmentPos(*bow), -1);
    EXPECT_TRUE(SingleItemShowControl::Instance()->_equip_control->object().active_in_scene());
}

TEST_F(Stock, ASoulWaitsWhenTheSoulBagOrTheSoulVaultIsFull) {
    SoulBag& souls = *SoulBag::Instance();
    for (int i = 0; i < 9; ++i) souls.AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    dock().ShowUp(eEquipDockType::MoHun);
    EXPECT_TRUE(Reads(text::Format("ui_dock_bag_count", 9, 192)));
    const auto moved = souls.GetItems();
    for (const auto& soul : moved) dock().AddMoHunToDock(soul);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_mohundock")));
    EXPECT_EQ(souls.GetBagItemCount(), 1);
    while (!souls.IsFull()) souls.AddItem(MoHun::GenerateMoHunBuType(eMoHunType::KuLou), false);
    dock().GetMoHunFromDock(moved[0]);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_mohun_bag_full")));
    EXPECT_EQ(souls.PosOf(*moved[0]), -1);
    EXPECT_EQ(EquipDockDlg::GetAllMoHun().size(), 8u);
}

TEST_F(Stock, OnlyASinglePieceGivesBackItsGemAndShardsAndEveryActionSoundsEvenWithNothingToDo) {
    std::vector<std::string> sounds;
    SoundManager::SoundAsked().Connect(*this, [&](const std::string& sound) { sounds.push_back(sound); });
    SetTeam({0}, 1);
    Step(2);
    const auto yield = [&](const std::function<void()>& act) {
        sounds.clear();
        act();
        Step(3);
        std::vector<std::pair<int, int>> kinds;
        for (const auto& item : GroundItems()) {
            const auto& stack = dynamic_cast<const EquipMatItem&>(*item);
            // Shards have no star worth telling: their count is.
            const bool shards = stack._type == eEquipMatItemType::YuanGuSuiPian;
            kinds.emplace_back(ToInt(stack._type), shards ? stack._count : stack._star);
        }
        MapControl::Instance()->GatherDrops();
        Step(3);
        return kinds;
    };
    const auto primeval = [&] {
        const auto piece = Give(Weapon_Sword, 3);
        piece->_data._level = 50;
        piece->_data._yuangu = EquipmentData::kPrimordial;
        piece->_data._gem_info = 305;
        return piece;
    };
    const auto single = primeval();
    EXPECT_THAT(yield([&] { BagControl::SellEquipment(single); }),
                ElementsAre(std::pair(8, 2), std::pair(321, 4), std::pair(402, 4)));
    EXPECT_THAT(sounds, testing::Contains("EquipFenJie"));

    const auto batched = primeval();
    batched->_data._quality = 2;
    EXPECT_THAT(yield([] { BagControl::Instance()->OnClickSellAllQuality2(); }), ElementsAre(std::pair(8, 1)));
    EXPECT_EQ(bag().PosOf(*batched), -1);

    Give(Head, 4);
    Give(Head, 5);
    EXPECT_THAT(yield([] { BagControl::Instance()->OnClickSellAllQuality3(); }), testing::IsEmpty());
    EXPECT_EQ(std::ranges::count(sounds, "EquipFenJie"), 4);
    EXPECT_EQ(bag().GetBagItemCount(), 2);

    bag().Load({});
    sounds.clear();
    BagControl::Instance()->OnClickSortByQuality();
    EXPECT_THAT(sounds, ElementsAre("BagSort"));
    EXPECT_EQ(bag().GetBagItemCount(), 0);
}

}  // namespace
