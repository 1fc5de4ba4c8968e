#include <gmock/gmock.h>

#include "core/widgets/button_state.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "support/game_test.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/equipment/suit_dlg.h"
#include "ui/theme/theme.h"

namespace {

using enum eEquipMatItemType;
using Role = EquipmentItemBottomBtnType;
using testing::ElementsAre;

constexpr int kRedGem = 101, kBlueGem = 304;

struct EquipmentPopup : GameTest {
    static SingleItemShowControl& popup() { return *SingleItemShowControl::Instance(); }
    static MaterialBag& materials() { return *MaterialBag::Instance(); }
    static auto Pieces() { return EquipmentBag::Instance()->GetEquipmentOverQuality(0, false); }

    static std::shared_ptr<Equipment> Sword(int socket = 0, int grade = 0) {
        return EquipmentGenerator::GenerateFixedEquipment(40, eEquipmentType::Weapon_Sword, 0, grade, socket,
                                                          eSuitType::None, 0);
    }
    static void Give(eEquipMatItemType type, int star = 0) {
        materials().AddItem(EquipMatItem::GenerateEquipMatByType(type, 1, star), false);
    }
    void Open(const std::shared_ptr<Equipment>& piece, Role role = Role::Sell) {
        popup().Show(piece, role, EquipmentItemType::Bag);
        Step();
    }
    std::shared_ptr<Equipment> Own(std::shared_ptr<Equipment> piece) {
        EquipmentBag::Instance()->AddItem(piece, false);
        piece->_locked = false;
        Open(piece);
        return piece;
    }

    // The first of that name that is on show, below `parent`.
    static Object* Shown(std::string_view name, Object& parent = Canvas::Layer(CanvasLayer::Dialogs)) {
        for (Object* child : parent.children()) {
            if (!child->active()) continue;
            if (child->name == name) return child;
            if (Object* found = Shown(name, *child)) return found;
        }
        return nullptr;
    }
    void Tap(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ASSERT_TRUE(Shown(name)) << name;
            Shown(name)->Get<TouchTarget>()->Click();
            Step();
        }
    }
    void ExpectTip(const char* key) { EXPECT_THAT(TakeTips(), ElementsAre(text::Get(key))); }
};

TEST_F(EquipmentPopup, OnlyAGoodPieceOfOnesOwnCanBeStrengthened) {
    const std::tuple<int, int, Role, bool> cases[] = {{4, 30, Role::Sell, true},
                                                      {4, 29, Role::Sell, false},
                                                      {3, 30, Role::Sell, false},
                                                      {5, 30, Role::AddToDock, false}};
    for (const auto& [quality, level, role, offered] : cases) {
        const auto piece = Sword();
        piece->_data._quality = quality;
        piece->_data._level = level;
        Open(piece, role);
        EXPECT_EQ(Shown("strengthen") != nullptr, offered) << quality << " " << level;
    }
}

TEST_F(EquipmentPopup, ASocketTakesOneCutterAndIsStored) {
    Own(Sword());
    Tap({"strengthen", "cut_socket"});
    ExpectTip("tip_no_dakongqi");
    Give(DaKongQi);
    Give(DaKongQi);
    Tap({"cut_socket", "socket_confirm", "strengthen", "cut_socket"});
    ExpectTip("tip_already_haveslot");
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._gem_info, Gem::kEmptySocket);
    EXPECT_EQ(materials().GetItemCount(DaKongQi), 1);
}

TEST_F(EquipmentPopup, KeepingAGemCostsGoldAndCrushingItIsFree) {
    data().AddGold(-data().GetGold());
    Give(Gem_Red);
    const auto piece = Own(Sword(kBlueGem));
    Tap({"socket", "gem_101", "gem_keep"});
    ExpectTip("tip_no_gold");
    EXPECT_EQ(piece->_data._gem_info, kBlueGem);

    data().AddGold(8000);
    Tap({"gem_keep"});
    EXPECT_EQ(piece->_data._gem_info, kRedGem);
    EXPECT_EQ(materials().GetItemCount(Gem_Blue, 3), 1);
    EXPECT_EQ(data().GetGold(), 0);

    Tap({"socket", "gem_304", "gem_crush"});
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._gem_info, kBlueGem);
    EXPECT_TRUE(materials().GetAllGem().empty());
}

TEST_F(EquipmentPopup, AFullMaterialBagLeavesTheGemWhereItIs) {
    data().AddGold(8000);
    const double gold = data().GetGold();
    Give(Gem_Red);
    for (int star = 0; !materials().IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(materials().AddItem(stack, false));
    }
    const auto piece = Own(Sword(kBlueGem));
    Tap({"socket", "socketed_gem"});
    ExpectTip("tip_max_itembag");
    Tap({"gem_101", "gem_keep"});
    ExpectTip("tip_max_itembag");
    EXPECT_EQ(piece->_data._gem_info, kBlueGem);
    EXPECT_EQ(data().GetGold(), gold);
}

TEST_F(EquipmentPopup, AnotherPieceDoesNotInheritTheGemPanel) {
    Own(Sword(kBlueGem));
    Tap({"socket", "socketed_gem"});
    ASSERT_TRUE(Shown("gem_drop_question"));
    Own(Sword(kRedGem));
    EXPECT_FALSE(Shown("gem_panel"));
    EXPECT_FALSE(Shown("gem_drop_question"));
}

TEST_F(EquipmentPopup, AHerosSuitMustFitAndARefusalKeepsTheStone) {
    auto unfit = static_cast<eSuitType>(101);
    while (EquipmentGenerator::CheckEquipSuitValid(eEquipmentType::Weapon_Sword, unfit))
        unfit = static_cast<eSuitType>(static_cast<int>(unfit) + 1);
    for (const eSuitType suit : {unfit, eSuitType::ExDex}) Give(YinYangShenShi, static_cast<int>(suit));
    Own(Sword());
    Tap({"strengthen", "get_suit", ("suit_" + std::string(EnumName(unfit))).c_str(), "suit_confirm", "suit_apply"});
    EXPECT_THAT(TakeTips(), ElementsAre(text::Format("tip_not_herovalid_suit",
                                                     Equipment::GetPartDesc(eEquipmentType::Weapon_Sword))));
    Tap({"suit_ExDex", "suit_confirm", "suit_apply"});
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._suit_id, eSuitType::ExDex);
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi), 1);
}

TEST_F(EquipmentPopup, ASuitIsAppliedOnlyOnceConfirmedAndTheLastConfirmationHolds) {
    const auto piece = Sword();
    piece->_data._suit_id = eSuitType::ExStr;
    Own(piece);
    const auto can_apply = [&] { return Shown("suit_apply")->Get<ButtonState>()->available(); };
    Tap({"strengthen", "get_suit"});
    EXPECT_FALSE(can_apply());
    Tap({"suit_apply"});
    ExpectTip("tip_not_sel_suit");
    popup().OnClickClose();
    Step();

    for (const eSuitType suit : {eSuitType::ExDex, eSuitType::ExInt}) Give(YinYangShenShi, static_cast<int>(suit));
    Give(YinYangShenShi, static_cast<int>(eSuitType::ExDex));
    Open(piece);
    Tap({"strengthen", "get_suit", "suit_ExDex", "suit_confirm", "suit_ExInt", "suit_question_close"});
    EXPECT_TRUE(can_apply());
    Tap({"suit_apply"});
    EXPECT_EQ(piece->_data._suit_id, eSuitType::ExDex);
    EXPECT_FALSE(Shown("suit_dlg"));
    EXPECT_EQ(materials().GetItemCount(YinYangShenShi, static_cast<int>(eSuitType::ExDex)), 1);

    // Each opening starts without a pick.
    Tap({"strengthen", "get_suit", "suit_ExInt", "suit_confirm"});
    EXPECT_TRUE(can_apply());
    SuitDlg::Instance()->OnClickClose();
    Tap({"strengthen", "get_suit"});
    EXPECT_FALSE(can_apply());
    Tap({"suit_ExInt", "suit_confirm"});
    materials().RemoveYinYang(eSuitType::ExInt, 1);
    Tap({"suit_apply"});
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_EQ(piece->_data._suit_id, eSuitType::ExDex);
    Restart();
    EXPECT_EQ(Pieces().at(0)->_data._suit_id, eSuitType::ExDex);
}

TEST_F(EquipmentPopup, AnOfferCanBeNeitherLockedNorDismantled) {
    for (const Role role : {Role::Buy, Role::None}) {
        Open(Sword(), role);
        popup().ShowAsShopItem(eShopCoinType::Gold, {});
        Step();
        EXPECT_TRUE(Shown("equipment_buy")) << EnumName(role);
        EXPECT_FALSE(Shown("dismantle")) << EnumName(role);
        EXPECT_FALSE(Shown("lock")) << EnumName(role);
    }
    Open(Sword(), Role::Sell);
    EXPECT_TRUE(Shown("dismantle"));
    EXPECT_TRUE(Shown("lock"));
}

TEST_F(EquipmentPopup, AnOfferIsSoldOnlyWhenPaidAndArrivesAsAnUnlockedCopy) {
    Play();
    const auto offer = Sword();
    offer->_data._quality = 1;
    int sold = 0;
    const size_t owned = Pieces().size();
    data().AddGold(-data().GetGold());
    Open(offer, Role::None);
    popup().ShowAsShopItem(eShopCoinType::Gold, [&] { sold += offer->_locked = true; });
    TakeTips();
    Tap({"equipment_buy"});
    ExpectTip("tip_no_gold");
    EXPECT_EQ(sold, 0);

    data().AddGold(ItemBase::GetSellValue(offer.get(), eShopCoinType::Gold) + 1);
    Tap({"equipment_buy"});
    EXPECT_EQ(sold, 1);
    EXPECT_FALSE(Shown("equipment_popup"));
    ASSERT_TRUE(RunUntil([&] { return Pieces().size() == owned + 1; }, 20));
    for (const auto& piece : Pieces()) EXPECT_FALSE(piece == offer || piece->_locked);
}

}  // namespace
