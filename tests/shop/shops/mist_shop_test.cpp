#include <gmock/gmock.h>

#include "core/offline_manager.h"
#include "items/equipment/equipment.h"
#include "items/storage/material_bag.h"
#include "platform/base/date_time.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widgets/label.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/shops/mist_shop_dlg.h"
#include "shop/shops/shop_day.h"
#include "shop/shops/ye_shui_jing_shop_item.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;

struct MistShop : GameTest {
    static MistShopDlg& shop() { return *MistShopDlg::Instance(); }
    static void Trust(const std::string& time) { OfflineManager::Instance()->SetCurTime(time); }
    static std::vector<int> Left() {
        std::vector<int> left;
        for (const Ref<MistShopItem>& offer : shop()._items) left.push_back(offer->_cur_left_time);
        return left;
    }
};

TEST_F(MistShop, APackSellsThreeTimesADayAndTheFourthTapIsRefusedUnpaid) {
    data().SetDiamond(5000);
    shop().ShowShop();
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shop().BuyItem(5), 0) << i;
    EXPECT_EQ(data().GetDiamond(), 4100);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "3|3|3|3|3|0|3|3");
    EXPECT_EQ(shop().BuyItem(5), -1);
    EXPECT_EQ(data().GetDiamond(), 4100);
    TakeTips();
    shop()._items[5]->OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));
    EXPECT_TRUE(shop()._items[5]->_sold_out->active());
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), shop_day::FarFuture());

    data().SetDiamond(299);
    EXPECT_EQ(shop().BuyItem(6), -1);
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_diamond"), text::Get("tip_no_diamond")));
    EXPECT_EQ(shop()._items[6]->_cur_left_time, 3);
}

TEST_F(MistShop, AStoredStateGivesEachOfferItsCountAndTheRestTheirMaximum) {
    DataControl::SetMistShopStateStr("2|0|3");
    shop().ShowShop();
    Step();
    EXPECT_THAT(Left(), ElementsAre(2, 0, 3, 3, 3, 3, 3, 3));
    EXPECT_EQ(shop()._items[0]->_left_buy_time->text(), text::Format("ui_left_time", 2));
    EXPECT_TRUE(shop()._items[1]->_sold_out->active());
    EXPECT_EQ(shop()._items[1]->_left_buy_time->text(), "");
    // A part that is no number reads 0, and an empty one is skipped.
    shop().OnClickClose();
    DataControl::SetMistShopStateStr("2|x||3");
    shop().ShowShop();
    EXPECT_THAT(Left(), ElementsAre(2, 0, 3, 3, 3, 3, 3, 3));
}

TEST_F(MistShop, TheSmallPacksTellWhatCameAndADailyResetKeepsTheStampOfTheLastPurchase) {
    Play();
    Trust("2024-03-05 08:00:00");
    data().SetDiamond(3000);
    shop().ShowShop();
    Step();
    TakeTips();
    const double gold = data().GetGold();
    EXPECT_EQ(shop().BuyItem(0), 0);
    EXPECT_EQ(data().GetGold(), gold + 25000);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_got_gold")));
    struct Case {
        int offer;
        std::string tip;
    };
    for (const auto& [offer, tip] :
         {Case{5, text::Format("tip_get_item", EquipMatItem::GetName(MoHuaZhiHe, 0))},
          Case{6, text::Format("tip_get_item", EquipMatItem::GetName(YeShuiJing, 0) + "x450")},
          Case{7, text::Format("tip_get_item", EquipMatItem::GetName(YiShiYunTie, 0)) + "x5"}}) {
        EXPECT_EQ(shop().BuyItem(offer), 0) << offer;
        EXPECT_THAT(TakeTips(), testing::Contains(tip)) << offer;
    }
    EXPECT_FLOAT_EQ(shop().BuyItem(4), 0.6f);
    const int64_t stamp = DataControl::GetLastRefreshMistShopTime();
    EXPECT_EQ(shop_day::DayKey(stamp), 2024065);
    shop().Refresh();
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), stamp);
}

TEST_F(MistShop, TheOpeningResetRunsOncePerLoadAndTheOpenCountdownResetsAtMidnight) {
    Trust("2024-03-05 23:59:00");
    DataControl::SetLastRefreshMistShopTime(DateTime{2024, 3, 5, 8}.ToSeconds());
    data().SetDiamond(5000);
    shop().ShowShop();
    Step();
    shop().BuyItem(7);
    EXPECT_EQ(Left()[7], 2);
    shop().OnClickClose();

    Trust("2024-03-06 08:00:00");
    shop().ShowShop();
    Step();
    EXPECT_EQ(Left()[7], 3);
    shop().BuyItem(7);
    shop().OnClickClose();
    // A second new day in the same run: the opening reset has had its turn...
    Trust("2024-03-07 23:59:58");
    shop().ShowShop();
    Step();
    EXPECT_EQ(Left()[7], 2);
    // ...and the open dialog's countdown resets at midnight.
    RunFor(3);
    EXPECT_EQ(Left()[7], 3);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
}

TEST_F(MistShop, AnEquipmentPackHoldsOneLegendaryOfLevelFifteenOrMoreAndItsKindsOfPiece) {
    for (const int offer : {1, 2, 3}) {
        const auto pack = MistShopDlg::MakeEquipmentPack(offer);
        ASSERT_EQ(pack.size(), 3u);
        EXPECT_EQ(std::ranges::count_if(pack, [](const auto& piece) { return piece->_data._quality == 5; }), 1);
        for (const auto& piece : pack) {
            EXPECT_GE(piece->_data._level, 15);
            const int type = static_cast<int>(piece->_data._type);
            const auto [low, high] = offer == 1 ? std::pair{1, 5} : offer == 2 ? std::pair{20, 28} : std::pair{10, 12};
            EXPECT_TRUE(type >= low && type <= high) << offer << " " << type;
        }
    }
}

TEST_F(MistShop, AFullMaterialBagRefusesTheBooksAndFragmentPacksBeforeAnyDiamondIsSpent) {
    MakeFullSave();
    data().SetDiamond(5000);
    shop().ShowShop();
    Step();
    ASSERT_TRUE(MaterialBag::Instance()->IsFull());
    for (const int offer : {0, 1, 2, 3}) {
        TakeTips();
        EXPECT_EQ(shop().BuyItem(offer), -1) << offer;
        EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_itembag")));
    }
    EXPECT_EQ(data().GetDiamond(), 5000);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
    // What is dropped at the hero waits on the map for room.
    const size_t dropped = GroundDrops().size();
    EXPECT_EQ(shop().BuyItem(6), 0);
    RunFor(1.5f);
    EXPECT_EQ(GroundDrops().size(), dropped + 1);
    EXPECT_EQ(data().GetDiamond(), 4700);
}

TEST_F(MistShop, TheWeaponsPackShowsItsPiecesAndTheConfirmationClosesAfterThem) {
    data().SetDiamond(5000);
    shop().ShowShop();
    Step();
    MistShopSingleItemDlg& confirm = *MistShopSingleItemDlg::Instance();
    confirm.Show(1, 300);
    Step();
    confirm.OnClickBuy();
    Step();
    EXPECT_TRUE(GlobalGetRewardDlg::Instance()->_dlg->active());
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YuanGuSuiPian), 5);
    EXPECT_TRUE(confirm._dlg->active());
    RunFor(1);
    EXPECT_FALSE(confirm._dlg->active());
    EXPECT_EQ(GroundDrops().size(), 3u);
}

TEST_F(MistShop, AFixedNightCrystalOfferAsksThroughTheConfirmationAndSellsThePackAtThePacksPrice) {
    data().SetDiamond(1000);
    auto& cell = Canvas::Layer(CanvasLayer::Dialogs).AddChild("fixed_offer").Add<YeShuiJingShopItem>(6, 250);
    const auto crystals = EquipMatItem::GenerateEquipMatByType(YeShuiJing, 450, 0);
    cell.SetupAsItem(crystals);
    cell.SetupAsEquipment();
    cell.SetupAsMoHun();
    Step();
    EXPECT_EQ(cell._lb_price->text(), "250");
    EXPECT_EQ(cell._item->GetItem(), crystals);
    EXPECT_EQ(cell._item->_btn_type, EquipmentItemBottomBtnType::Buy);
    EXPECT_TRUE(cell._item->object().active());
    EXPECT_FALSE(cell._mohun->object().active());

    // A tap on the goods asks before buying; it does not open the stack's own pop-up.
    Object* hit = probe::HitTest(probe::ScreenRect(cell._item->object()).centre());
    ASSERT_TRUE(hit && hit->IsWithin(cell.object()));
    hit->Get<TouchTarget>()->Click();
    Step();
    MistShopSingleItemDlg& confirm = *MistShopSingleItemDlg::Instance();
    ASSERT_TRUE(confirm._dlg->active());
    EXPECT_FALSE(scene::Root().Find("material_popup") && scene::Root().Find("material_popup")->active_in_scene());
    EXPECT_EQ(confirm._cur_index, 6);
    EXPECT_EQ(confirm._lb_price->text(), "250");
    for (int i = 0; i < MistShopDlg::kOffers; ++i) EXPECT_EQ(confirm._icons[i]->active(), i == 6) << i;

    // The pack is sold at its own price and counts against its day.
    confirm.OnClickBuy();
    RunFor(1.5f);
    EXPECT_FALSE(confirm._dlg->active());
    EXPECT_EQ(data().GetDiamond(), 700);
    EXPECT_EQ(GroundDrops().size(), 1u);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "3|3|3|3|3|3|2|3");
}

}  // namespace
