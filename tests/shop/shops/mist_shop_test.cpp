/*
 * Checks the mist shop's daily stock, payment, delivery and resets by driving its live dialogs in
 * a running game. Opening the shop reads a stored string of counts; a sale takes diamonds, lowers
 * a limited offer's count and writes the string and a time stamp; a reset empties the string, so
 * the counts are full again. The confirmation dialog leads to the same sale. Counts, stamp and
 * trusted time are shared state, so a test that depends on them sets them before ShowShop, then
 * runs frames until countdown and drops have caught up.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "core/offline_manager.h"
#include "items/equipment/equipment.h"
#include "items/storage/material_bag.h"
#include "platform/base/date_time.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widgets/label.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/shops/mist_shop_dlg.h"
#include "shop/shops/shop_day.h"
#include "shop/shops/ye_shui_jing_shop_item.h"
#include "support/draws.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "units/char_control.h"
#include "world/drops/map_drop_item.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;

// The shop is a singleton, so the helpers are static and work on the live dialog. A test without
// Trust runs without trusted time: its sales are stamped with the far future and the countdown
// stands still.
struct MistShop : GameTest {
    static MistShopDlg& shop() { return *MistShopDlg::Instance(); }
    static void Trust(const std::string& time) { OfflineManager::Instance()->SetCurTime(time); }
    // Reads the offers themselves, not the stored string, so offers that the string leaves out
    // have a value too.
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
    // An offer costs 300, so three sales take 5000 to 4100. The refusal below answers -1 and
    // leaves the purse alone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shop().BuyItem(5), 0) << i;
    EXPECT_EQ(data().GetDiamond(), 4100);
    // One count per offer, in index order. A sale writes the whole string, including offers that
    // nobody has bought.
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "3|3|3|3|3|0|3|3");
    EXPECT_EQ(shop().BuyItem(5), -1);
    EXPECT_EQ(data().GetDiamond(), 4100);
    TakeTips();
    shop()._items[5]->OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));
    EXPECT_TRUE(shop()._items[5]->_sold_out->active());
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), shop_day::FarFuture());

    // One diamond short. A single refusal shows the tip twice and does not lower the count.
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
    // The veil replaces the remaining count: the text is emptied instead of showing 0.
    EXPECT_EQ(shop()._items[1]->_left_buy_time->text(), "");
    // A part that is no number reads 0, and an empty one is skipped.
    shop().OnClickClose();
    // Reads as 2, 0, 3. The x takes the second place, while the gap between the two bars takes
    // none, so the 3 lands on offer 2.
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
    // Drops the tips left from opening, so that those read below come from the purchase.
    TakeTips();
    const double gold = data().GetGold();
    EXPECT_EQ(shop().BuyItem(0), 0);
    EXPECT_EQ(data().GetGold(), gold + 25000);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_got_gold")));
    struct Case {
        int offer;
        std::string tip;
    };
    // Offer 6 has its count inside the formatted name; offer 7 has x5 appended after the whole
    // text is formatted.
    for (const auto& [offer, tip] :
         {Case{5, text::Format("tip_get_item", EquipMatItem::GetName(MoHuaZhiHe, 0))},
          Case{6, text::Format("tip_get_item", EquipMatItem::GetName(YeShuiJing, 0) + "x450")},
          Case{7, text::Format("tip_get_item", EquipMatItem::GetName(YiShiYunTie, 0)) + "x5"}}) {
        EXPECT_EQ(shop().BuyItem(offer), 0) << offer;
        EXPECT_THAT(TakeTips(), testing::Contains(tip)) << offer;
    }
    // Success is not always 0: this pack answers 0.6, so a caller has to test for -1, not for a
    // nonzero result.
    EXPECT_FLOAT_EQ(shop().BuyItem(4), 0.6f);
    const int64_t stamp = DataControl::GetLastRefreshMistShopTime();
    // The key is the year times 1000 plus the day of the year. 5 March 2024 is 31 + 29 + 5 = 65,
    // which gives 2024065.
    EXPECT_EQ(shop_day::DayKey(stamp), 2024065);
    // Empties the stored counts but leaves the stamp, whose day a later opening compares with
    // today to decide on a reset.
    shop().Refresh();
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), stamp);
}

TEST_F(MistShop, TheOpeningResetRunsOncePerLoadAndTheOpenCountdownResetsAtMidnight) {
    Trust("2024-03-05 23:59:00");
    // A stamp from earlier the same day keeps this first opening from spending the one opening
    // reset.
    DataControl::SetLastRefreshMistShopTime(DateTime{2024, 3, 5, 8}.ToSeconds());
    data().SetDiamond(5000);
    shop().ShowShop();
    Step();
    shop().BuyItem(7);
    EXPECT_EQ(Left()[7], 2);
    shop().OnClickClose();

    // The stamp is now a day old, so this opening fills the counts and spends the reset. The
    // purchase after it takes offer 7 back to 2.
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
        // Builds the pieces without a sale, so purse, bag and counts play no part.
        const auto pack = MistShopDlg::MakeEquipmentPack(offer);
        ASSERT_EQ(pack.size(), 3u);
        // Exactly one, not at least one: the other two pieces must have a quality other than 5.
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
    // Four refusals leave purse and stored string untouched, so the bag is checked before payment
    // and before any write.
    EXPECT_EQ(data().GetDiamond(), 5000);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
    // What is dropped at the hero waits on the map for room.
    const size_t dropped = GroundDrops().size();
    // This offer is delivered as a drop, so a full bag does not stop the sale. The drop is still
    // on the ground after 1.5 seconds.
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
    // The arguments are the offer's index and the price to display.
    confirm.Show(1, 300);
    Step();
    confirm.OnClickBuy();
    Step();
    EXPECT_TRUE(GlobalGetRewardDlg::Instance()->_dlg->active());
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YuanGuSuiPian), 5);
    // The fragments are already in the bag, but the confirmation stays for a moment and is gone
    // within the next second.
    EXPECT_TRUE(confirm._dlg->active());
    RunFor(1);
    EXPECT_FALSE(confirm._dlg->active());
    EXPECT_EQ(GroundDrops().size(), 3u);
}

TEST_F(MistShop, AFixedNightCrystalOfferAsksThroughTheConfirmationAndSellsThePackAtThePacksPrice) {
    data().SetDiamond(1000);
    // The arguments are the offer's index and the price printed on the cell. 250 differs from the
    // 300 charged below, so the test can tell the two apart.
    auto& cell = Canvas::Layer(CanvasLayer::Dialogs).AddChild("fixed_offer").Add<YeShuiJingShopItem>(6, 250);
    const auto crystals = EquipMatItem::GenerateEquipMatByType(YeShuiJing, 450, 0);
    cell.SetupAsItem(crystals);
    // This call and the next must leave the item tile as it is: the cell goes on showing the
    // crystal stack and its soul tile stays hidden.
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
    // The object hit may be a child of the cell, hence IsWithin. A null hit has to stop the test
    // before it is dereferenced.
    ASSERT_TRUE(hit && hit->IsWithin(cell.object()));
    hit->Get<TouchTarget>()->Click();
    Step();
    MistShopSingleItemDlg& confirm = *MistShopSingleItemDlg::Instance();
    ASSERT_TRUE(confirm._dlg->active());
    // The pop-up may not exist yet, so Find is tested before its result is used; an absent pop-up
    // passes like a hidden one.
    EXPECT_FALSE(scene::Root().Find("material_popup") && scene::Root().Find("material_popup")->active_in_scene());
    EXPECT_EQ(confirm._cur_index, 6);
    EXPECT_EQ(confirm._lb_price->text(), "250");
    for (int i = 0; i < MistShopDlg::kOffers; ++i) EXPECT_EQ(confirm._icons[i]->active(), i == 6) << i;

    // The pack is sold at its own price and counts against its day.
    confirm.OnClickBuy();
    RunFor(1.5f);
    EXPECT_FALSE(confirm._dlg->active());
    // 1000 - 300 = 700, although 250 was shown. ShowShop is not called in this test, yet the count
    // below is lowered and stored.
    EXPECT_EQ(data().GetDiamond(), 700);
    EXPECT_EQ(GroundDrops().size(), 1u);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "3|3|3|3|3|3|2|3");
}

TEST_F(MistShop, AnUnlimitedPackKeepsItsCountWhateverIsStoredOrBought) {
    data().SetDiamond(1000);
    shop().ShowShop();
    Step();
    shop().OnClickClose();
    // A maximum of -1 makes an offer unlimited. It is set after a first opening, so offer 3
    // already holds 3, while offer 2 is put to 0 by hand.
    shop()._items[3]->_max_left_time = -1;
    shop()._items[2]->_max_left_time = -1;
    shop()._items[2]->_cur_left_time = 0;
    // Both unlimited offers are contradicted: the string has 3 for offer 2, which holds 0, and 0
    // for offer 3, which holds 3. Neither value may be taken over.
    DataControl::SetMistShopStateStr("3|3|3|0");
    shop().ShowShop();
    Step();
    EXPECT_EQ(shop()._items[3]->_cur_left_time, 3);
    EXPECT_FALSE(shop()._items[3]->_sold_out->active());
    TakeTips();
    shop()._items[3]->OnClicked();
    Step();
    MistShopSingleItemDlg& confirm = *MistShopSingleItemDlg::Instance();
    EXPECT_TRUE(confirm._dlg->active());
    EXPECT_EQ(confirm._cur_index, 3);
    EXPECT_EQ(confirm._lb_price->text(), "300");
    EXPECT_THAT(TakeTips(), testing::Not(testing::Contains(text::Get("tip_soldout"))));
    confirm.OnClickClose();

    // Bought with no count left, it is still sold, and its count is stored as it stands.
    EXPECT_FLOAT_EQ(shop().BuyItem(2), 0.6f);
    EXPECT_EQ(data().GetDiamond(), 700);
    EXPECT_EQ(shop()._items[2]->_cur_left_time, 0);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YuanGuSuiPian), 5);
    // The sale writes the counts held by the offers, so the stored 3 for offer 2 becomes 0 and the
    // stored 0 for offer 3 becomes 3.
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "3|3|0|3|3|3|3|3");
}

TEST_F(MistShop, TheFirstOpeningOfALaterTrustedDayResetsTheCountsAndADayEndingAtOpeningResetsThemToo) {
    struct Case {
        std::string state;
        int64_t last;
        std::string now;
        std::string state_after;
        std::vector<int> left;
        int64_t last_after;
        // Expected _start_refresh after opening: true once the opening reset has been spent.
        bool opening_reset;
        std::string countdown;
    };
    // Parentheses matter here: they make kOffers elements of 3, while braces would make a list of
    // two numbers.
    const std::vector<int> full(MistShopDlg::kOffers, 3);
    // Stamps count seconds. 63877197600 is 10:00:00 on 2025-03-10, as the restamped case shows;
    // the first case has 43,200 less, 22:00 the evening before, so its counts are filled. The
    // filling itself does not change the stamp. The countdown aims at 23:59:59, so 10:00:00 shows
    // 13:59:59, not 14:00:00. Over the year's end the day of the year falls from 366 to 1, so the
    // year has to count in the comparison.
    for (const Case& c : {
             Case{"0|1|2|0|0|0|0|0", 63877154400, "2025-03-10 10:00:00", "", full, 63877154400, true, "13:59:59"},
             // Over the year's end.
             Case{"0", 63871282800, "2025-01-01 00:30:00", "", full, 63871282800, true, "23:29:59"},
             // Never stamped.
             Case{"0|0|0", 0, "2025-03-10 10:00:00", "", full, 0, true, "13:59:59"},
             // A stamp ahead of today is only restamped.
             Case{"0|0",
                  94636598400,
                  "2025-03-10 10:00:00",
                  "0|0",
                  {0, 0, 3, 3, 3, 3, 3, 3},
                  63877197600,
                  false,
                  "13:59:59"},
             // The same day, opened at its last second: the countdown has run out already.
             Case{"0|0|0", 63877190400, "2025-03-10 23:59:59", "", full, 63877190400, false, "24:00:00"},
         }) {
        // Closing first makes the next ShowShop a real opening. _start_refresh is cleared because
        // the opening reset runs once per load and would otherwise serve the first case that needs
        // it and no later one.
        shop().OnClickClose();
        shop()._start_refresh = false;
        Trust(c.now);
        DataControl::SetMistShopStateStr(c.state);
        DataControl::SetLastRefreshMistShopTime(c.last);
        shop().ShowShop();
        EXPECT_EQ(DataControl::GetMistShopStateStr(), c.state_after) << c.now << " " << c.state;
        EXPECT_EQ(Left(), c.left) << c.now << " " << c.state;
        EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), c.last_after) << c.now << " " << c.state;
        EXPECT_EQ(shop()._start_refresh, c.opening_reset) << c.now << " " << c.state;
        // At 23:59:59 nothing is left on the countdown, so it fills the counts during the opening
        // and starts at 24:00:00, without spending the opening reset.
        EXPECT_EQ(shop()._label_refresh_time->text(), c.countdown) << c.now << " " << c.state;
    }
}

TEST_F(MistShop, WithoutTrustedTimeTheOpeningResetsNothingAndTheCountdownStandsAtADay) {
    DataControl::SetMistShopStateStr("0");
    // With a trusted date of 10 March 2025 this stamp brings a reset, as in the cases above;
    // without one, stamp and counts are left alone.
    DataControl::SetLastRefreshMistShopTime(63877154400);
    shop().ShowShop();
    RunFor(2);
    EXPECT_TRUE(shop()._items[0]->_sold_out->active());
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "0");
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), 63877154400);
    // Two seconds of play have not moved it.
    EXPECT_EQ(shop()._refresh_time.left(), 86400);
    EXPECT_EQ(shop()._label_refresh_time->text(), "24:00:00");
}

TEST_F(MistShop, TheOpenCountdownRunningOutClosesTheConfirmationAndFillsEveryPack) {
    Trust("2025-03-10 10:00:00");
    DataControl::SetMistShopStateStr("0|2");
    // The stamp equals the opening time, so the opening resets nothing and a later filling must
    // come from the countdown.
    DataControl::SetLastRefreshMistShopTime(63877197600);
    shop().ShowShop();
    Step();
    MistShopSingleItemDlg& confirm = *MistShopSingleItemDlg::Instance();
    confirm.Show(1, 300);
    Step();
    shop()._refresh_time = {};
    // Leaves 0.05 seconds of a fresh day, which the 0.1 seconds run next use up.
    shop()._refresh_time.Step(86400 - 0.05);
    RunFor(0.1f);
    EXPECT_FALSE(confirm._dlg->active());
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
    EXPECT_THAT(Left(), ElementsAre(3, 3, 3, 3, 3, 3, 3, 3));
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), 63877197600);
}

TEST_F(MistShop, TheConfirmationClosesAtOnceAfterAnInstantPackAndStaysOpenWhenThePurseIsShort) {
    Trust("2025-03-10 10:00:00");
    data().SetDiamond(1000);
    shop().ShowShop();
    Step();
    // Sets the price that the sale charges; the 300 passed to Show is the one that the dialog
    // prints.
    shop()._items[0]->_price = 300;
    MistShopSingleItemDlg& confirm = *MistShopSingleItemDlg::Instance();
    confirm.Show(0, 300);
    Step();
    EXPECT_EQ(confirm._cur_index, 0);
    EXPECT_EQ(confirm._lb_price->text(), "300");
    for (int i = 0; i < MistShopDlg::kOffers; ++i) EXPECT_EQ(confirm._icons[i]->active(), i == 0) << i;
    const double gold = data().GetGold();
    const int books = MaterialBag::Instance()->GetItemCount(Other_ExpBook2);
    TakeTips();
    confirm.OnClickBuy();
    // No frame has run since the tap, so the dialog closes within OnClickBuy itself.
    EXPECT_FALSE(confirm._dlg->active());
    EXPECT_EQ(data().GetDiamond(), 700);
    EXPECT_EQ(data().GetGold(), gold + 25000);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_got_gold")));
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(Other_ExpBook2), books + 5);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "2|3|3|3|3|3|3|3");
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), 63877197600);

    // Short by one diamond: nothing moves and the question stays.
    DataControl::SetMistShopStateStr("");
    // Two hours before the trusted time, so a sale that wrongly went through would show as a
    // changed stamp.
    DataControl::SetLastRefreshMistShopTime(63877190400);
    data().SetDiamond(299);
    confirm.Show(6, 300);
    Step();
    confirm.OnClickBuy();
    RunFor(1.5f);
    EXPECT_TRUE(confirm._dlg->active());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_no_diamond")));
    EXPECT_EQ(data().GetDiamond(), 299);
    EXPECT_EQ(shop()._items[6]->_cur_left_time, 3);
    EXPECT_EQ(DataControl::GetMistShopStateStr(), "");
    EXPECT_EQ(DataControl::GetLastRefreshMistShopTime(), 63877190400);
    EXPECT_TRUE(GroundDrops().empty());

    // Exactly the price is enough.
    data().SetDiamond(300);
    EXPECT_EQ(shop().BuyItem(5), 0);
    EXPECT_EQ(data().GetDiamond(), 0);
    EXPECT_EQ(shop()._items[5]->_cur_left_time, 2);
    RunFor(1.5f);
    EXPECT_EQ(GroundDrops().size(), 1u);
}

TEST_F(MistShop, AnEquipmentPacksFirstPieceTakesItsLevelFromTheHighestHeroAndItsQualityFromTheLuckyPlace) {
    Play();
    CharControl* outside = nullptr;
    // Picks a hero outside the team, position -1. The others are put to level 1 below, so the
    // pack's level shows that the highest hero counts even there.
    for (const auto& hero : data()._heros) {
        if (hero->GetTeamPos() == -1) outside = hero.get();
    }
    ASSERT_NE(outside, nullptr);
    struct Case {
        int highest, lucky, level_draw, type_draw;
        int level, quality;
        eEquipmentType type;
    };
    // 10 - 2 = 8 is raised to the floor of 15, while 30 + 4 = 34 stands. Lucky place 2 leaves the
    // first piece at quality 4; place 0 makes it the legendary one.
    for (const Case& c : {Case{10, 2, -2, 1, 15, 4, eEquipmentType::Weapon_Sword},
                          Case{30, 0, 4, 5, 34, 5, eEquipmentType::Weapon_Bow}}) {
        for (const auto& hero : data()._heros) hero->_charState._level = 1;
        outside->_charState._level = c.highest;
        // The order matters, because the pack uses up its draws as lucky place, level offset,
        // type. Upper bounds are exclusive: places 0 to 2 for three pieces, offsets -2 to 4, types
        // 1 to 5.
        ASSERT_TRUE(
            draws::Next({draws::Int(c.lucky, 0, 3), draws::Int(c.level_draw, -2, 5), draws::Int(c.type_draw, 1, 6)}));
        const auto pack = MistShopDlg::MakeEquipmentPack(1);
        ASSERT_EQ(pack.size(), 3u);
        EXPECT_EQ(pack[0]->_data._level, c.level) << c.highest;
        EXPECT_EQ(pack[0]->_data._quality, c.quality) << c.highest;
        EXPECT_EQ(pack[0]->_data._type, c.type) << c.highest;
        EXPECT_EQ(std::ranges::count_if(pack, [](const auto& piece) { return piece->_data._quality == 5; }), 1);
    }
}

TEST_F(MistShop, ASoulsTypeComesFromTheBandOfItsDraws) {
    // The first draw at or above a band's edge falls into the next band.
    const auto from = [](float edge) { return draws::Float(DrawAbove(0, 1, std::nextafter(edge, 0.f))); };
    struct Case {
        std::vector<draws::Draw> coming;
        int low, high;
    };
    // A first draw of 0.8 lies in the band from 0.75 to 0.92, where a second draw decides: from
    // 0.5 it gives 516 to 519, from 0.85 it gives 900 to 904. The helper steps to the float just
    // below an edge, so the edge itself may be drawn.
    for (const Case& c : {
             Case{{from(0.15f)}, 100, 109},
             Case{{from(0.92f)}, 5000, 5011},
             Case{{draws::Float(0.8), from(0.5f)}, 516, 519},
             Case{{draws::Float(0.8), from(0.85f)}, 900, 904},
         }) {
        ASSERT_TRUE(draws::Next(c.coming)) << c.low;
        const int type = static_cast<int>(MistShopDlg::DrawSoulType());
        EXPECT_TRUE(type >= c.low && type <= c.high) << c.low << ": " << type;
    }
    // Three draws in a row are found by seed: a first in the fourth band, a second below a half.
    for (const bool rare : {true, false}) {
        // Reads its values in the order in which DrawSoulType takes them. The rare case has a
        // chance of 0.17 * 0.5 * 0.15, about one seed in 78, so the search stays short.
        SeedWhere([rare](Random& r) {
            const float f1 = r.Value(), f2 = r.Value(), f3 = r.Value();
            return f1 >= 0.75f && f1 < 0.92f && f2 < 0.5f && (f3 >= 0.85f) == rare;
        });
        const int type = static_cast<int>(MistShopDlg::DrawSoulType());
        // A third draw of 0.85 or more gives the single type 520; below that the type comes from
        // 500 to 512.
        if (rare) {
            EXPECT_EQ(type, 520);
        } else {
            EXPECT_TRUE(type >= 500 && type <= 512) << type;
        }
    }
}

}  // namespace
