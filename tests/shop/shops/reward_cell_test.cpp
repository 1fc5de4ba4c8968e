#include <gmock/gmock.h>

#include "core/global_things.h"
#include "items/equipment/equipment_generator.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

struct RewardCell : GameTest {
    RewardItemControl& Cell(Object& parent) {
        return parent.AddChild("cell" + std::to_string(parent.children().size())).Add<RewardItemControl>();
    }
    RewardItemControl& Cell() { return Cell(Canvas::Layer(CanvasLayer::Dialogs)); }
    static std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int count) {
        return EquipMatItem::GenerateEquipMatByType(type, count, 0);
    }
    static std::shared_ptr<Equipment> Piece() {
        return EquipmentGenerator::GenerateEquipment(20, 0, 0, eEquipmentType::Weapon_Sword, -1, 3, 0, 0, 0);
    }
    static bool Red(const RewardItemControl& cell) { return cell._sell_value->color() == Color{1, 0, 0}; }
};

TEST_F(RewardCell, APriceEqualToTheBalanceIsAffordableAndNightCrystalsCountWholeUnits) {
    const auto books = Stack(Other_ExpBook, 4);
    const double price = ItemBase::GetSellValue(books.get(), eShopCoinType::Gold);
    struct Case {
        double gold;
        bool red;
    };
    for (const auto [gold, red] : {Case{price, false}, Case{price - 1, true}}) {
        data().SetGold(gold);
        RewardItemControl& cell = Cell();
        cell.Setup(books, false, true);
        cell.SetupToSell(eShopCoinType::Gold);
        EXPECT_EQ(Red(cell), red) << gold;
    }

    // A soul costs its night-crystal price in whatever currency the offer takes.
    const auto soul = MoHun::GenerateMoHunBuType(eMoHunType{100});
    const int soul_price = MoHun::GetYeShuiJingPrice(soul->_type);
    data().SetDiamond(soul_price);
    RewardItemControl& soul_cell = Cell();
    soul_cell.Setup(soul, true, true);
    soul_cell.SetupToSell(eShopCoinType::Diamond);
    EXPECT_EQ(soul_cell.Price(), soul_price);
    EXPECT_FALSE(Red(soul_cell));
    data().SetDiamond(soul_price - 1);
    soul_cell.SetupToSell(eShopCoinType::Diamond);
    EXPECT_TRUE(Red(soul_cell));
    soul_cell.SetupToSell(eShopCoinType::YeShuiJing);
    EXPECT_EQ(soul_cell.Price(), soul_price);
    EXPECT_TRUE(Red(soul_cell));
    MaterialBag::Instance()->AddItem(Stack(YeShuiJing, soul_price), false);
    soul_cell.SetupToSell(eShopCoinType::YeShuiJing);
    EXPECT_FALSE(Red(soul_cell));
}

TEST_F(RewardCell, SoldOutLivesOnTheSharedObjectAndRefusesATap) {
    const auto piece = Piece();
    int stored = 0;
    RewardItemControl& cell = Cell();
    cell.Setup(piece, false, true);
    cell.SetupToSell(eShopCoinType::Gold);
    cell._on_sold = [&] { ++stored; };
    EXPECT_FALSE(cell._soldout->active());
    EXPECT_TRUE(cell._price_group->active());

    cell.SetSoldout(true);
    EXPECT_TRUE(piece->_locked);
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(cell._soldout->active());
    EXPECT_FALSE(cell._price_group->active());

    // A cell made anew from the same piece is sold too.
    RewardItemControl& again = Cell();
    again.Setup(piece, false, true);
    again.SetupToSell(eShopCoinType::Gold);
    EXPECT_TRUE(again._soldout->active());
    TakeTips();
    again.OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));

    // A reward cell is no offer: the same locked piece opens its pop-up.
    RewardItemControl& reward = Cell();
    reward.Setup(piece, true, true);
    reward.OnClicked();
    EXPECT_THAT(TakeTips(), IsEmpty());
}

TEST_F(RewardCell, MoneyBagsShowTheirAmountAndDoNothingOnATap) {
    RewardItemControl& gold = Cell();
    gold.Setup(Stack(Other_MoneyBag, 25000), true, true);
    EXPECT_EQ(gold._lv_count->text(), Utils::GetNumberStr(25000));
    EXPECT_EQ(gold._name->text(), text::Get("ui_gold"));
    RewardItemControl& diamonds = Cell();
    diamonds.Setup(Stack(Other_DiamondBag, 300), true, true);
    EXPECT_EQ(diamonds._lv_count->text(), "300");
    EXPECT_EQ(diamonds._name->text(), text::Get("ui_diamond"));
    // The bags' own pictures, not the currency icons of a price.
    for (const RewardItemControl* cell : {&gold, &diamonds}) {
        EXPECT_TRUE(cell->_icon->picture().Exists()) << cell->_icon->picture().path();
        EXPECT_NE(cell->_icon->picture(), GlobalThings::Instance()->_icon_gold);
        EXPECT_NE(cell->_icon->picture(), GlobalThings::Instance()->_icon_diamond);
    }
    EXPECT_EQ(gold._icon->picture(), gold._gold_tex);
    EXPECT_EQ(diamonds._icon->picture(), diamonds._diamond_tex);
    gold.OnClicked();
    diamonds.OnClicked();
    Step();
    EXPECT_FALSE(SingleMatShow::Instance()->_dlg->active());
}

TEST_F(RewardCell, SelectingOneUnselectsEveryOtherBelowTheSameParentNestedOrNot) {
    Object& row = Canvas::Layer(CanvasLayer::Dialogs).AddChild("row");
    Object& nested = row.AddChild("nested");
    RewardItemControl& first = Cell(row);
    RewardItemControl& deep = Cell(nested);
    RewardItemControl& last = Cell(row);
    std::vector<RewardItemControl*> told;
    for (RewardItemControl* cell : {&first, &deep, &last}) {
        cell->Setup(Stack(Soul_Normal, 1), false, false);
        cell->_on_selected = [&](RewardItemControl& chosen) { told.push_back(&chosen); };
    }
    deep.SetSelected(true);
    first.OnClicked();
    EXPECT_TRUE(first.selected());
    EXPECT_FALSE(deep.selected());
    EXPECT_FALSE(last.selected());
    EXPECT_THAT(told, ElementsAre(&deep, &first));
}

TEST_F(RewardCell, TheRewardDialogsDropWhatTheyShowAndNoMoreThanTheyHaveCards) {
    GlobalGetRewardDlg& dlg = *GlobalGetRewardDlg::Instance();
    dlg.ShowRewards({Stack(Other_ExpBook2, 5), Stack(YuanGuSuiPian, 5)});
    EXPECT_EQ(dlg._cells.size(), 2u);
    EXPECT_EQ(GroundDrops().size(), 2u);

    std::vector<std::shared_ptr<Equipment>> pieces;
    for (int i = 0; i < GlobalGetRewardDlg::kEquipmentCards + 2; ++i) pieces.push_back(Piece());
    dlg.ShowGetEquipments(pieces);
    RunFor(1.5f);
    EXPECT_EQ(GroundDrops().size(), 2u + GlobalGetRewardDlg::kEquipmentCards);

    GlobalGetMoHunDlg& souls = *GlobalGetMoHunDlg::Instance();
    souls.ShowGetMoHuns({MoHun::GenerateMoHunBuType(eMoHunType{1}), MoHun::GenerateMoHunBuType(eMoHunType{2})});
    EXPECT_TRUE(souls._mohuns[0]->object().active());
    EXPECT_FALSE(souls._mohuns[2]->object().active());
    RunFor(1.5f);
    EXPECT_EQ(GroundDrops().size(), 4u + GlobalGetRewardDlg::kEquipmentCards);
}

}  // namespace
