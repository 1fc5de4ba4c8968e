/*
 * Drives the gold, diamond, night-crystal and pedlar shops through their dialogs and compares the
 * cells on show with the purse, the bags, the ground and the store. The first three shops keep
 * their stock in DataControl, under the prefixes "", "dia_" and "ei_", while the pedlar's stays in
 * his dialog. Opening a shop compares the stamp of its last stock with the trusted time, so a test
 * sets the time, stamp and paid count before ShowShop when it wants the opening to react to them.
 * Tests that force the average level put it back to 0 at their end.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "items/storage/store_slots.h"
#include "platform/base/date_time.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/pedlar_dlg.h"
#include "shop/shops/shop_day.h"
#include "shop/shops/shop_diamond_dlg.h"
#include "shop/shops/shop_dlg.h"
#include "shop/shops/ye_shui_jing_shop_dlg.h"
#include "support/draws.h"
#include "support/full_save.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "support/screen_shapes.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "ui/theme/theme.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre;
using testing::IsEmpty;

struct Shops : GameTest {
    static void Trust(const std::string& time) { OfflineManager::Instance()->SetCurTime(time); }
    static ShopDlg& gold() { return *ShopDlg::Instance(); }
    static ShopDiamondDlg& diamond() { return *ShopDiamondDlg::Instance(); }
    static YeShuiJingShopDlg& crystals() { return *YeShuiJingShopDlg::Instance(); }
    static ShopEIDlg& pedlar() { return *ShopEIDlg::Instance(); }
    // Returns the first cell that matches and throws when there is none, so the reference is never
    // null. Cells lie in stock order, which makes the first piece or soul a known index for checks
    // on the store.
    static RewardItemControl& Cell(const std::vector<Ref<RewardItemControl>>& cells, auto&& which) {
        for (const Ref<RewardItemControl>& cell : cells) {
            if (cell && which(*cell)) return *cell;
        }
        throw std::runtime_error("no such offer");
    }
    // A dynamic_cast of a null pointer is null, so a cell that holds no item answers false instead
    // of crashing.
    static bool IsPiece(const RewardItemControl& cell) { return dynamic_cast<Equipment*>(cell.GetItem().get()); }
    static bool IsStack(const RewardItemControl& cell) { return dynamic_cast<EquipMatItem*>(cell.GetItem().get()); }
    static bool IsSoul(const RewardItemControl& cell) { return !cell.IsItem() && cell.GetMoHun(); }
    // Searches depth first and skips inactive objects with all their children. An object that is
    // active itself but lies under a hidden dialog is therefore not found, which is what makes a
    // hit mean that it shows.
    static Object* Shown(std::string_view name, Object& parent) {
        for (Object* child : parent.children()) {
            if (!child->active()) continue;
            if (child->name == name) return child;
            if (Object* found = Shown(name, *child)) return found;
        }
        return nullptr;
    }
    // Dialogs are searched before pop-ups, so a name present in both layers resolves to the
    // dialog's object.
    static Object* Shown(std::string_view name) {
        Object* found = Shown(name, Canvas::Layer(CanvasLayer::Dialogs));
        return found ? found : Shown(name, Canvas::Layer(CanvasLayer::Popups));
    }
    // The click goes through the object's TouchTarget, and one frame runs before the result is
    // read. ASSERT_TRUE returns from Tap alone, so after a missing button the calling test carries
    // on with the failure recorded.
    void Tap(const char* name) {
        ASSERT_TRUE(Shown(name)) << name;
        Shown(name)->Get<TouchTarget>()->Click();
        Step();
    }
    // One letter per stored offer, joined by bars: m for a stack, e for a piece, h for a soul.
    // Pieces come before souls here although the dialogs show the souls first.
    static std::string Store(const std::string& prefix) { return DataControl::GetShopStateStr(prefix); }
};

// The gold shop

TEST_F(Shops, TheGoldShopsStockIsSixteenOffersInItsOrderAndItsPricesFollowTheLevel) {
    const auto stock = ShopDlg::MakeStock(29);
    ASSERT_EQ(stock.size(), 16u);
    const std::vector<eEquipMatItemType> fixed = {Other_ShengMingYaoShui, Other_FaLiYaoShui, Other_ExpBook,
                                                  XianRenZhangDeCi, Other_MoCao};
    // Casting to a reference throws std::bad_cast on an offer of the wrong kind, so the cast
    // itself checks that these are stacks.
    for (size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(dynamic_cast<EquipMatItem&>(*stock[i])._type, fixed[i]);
    for (size_t i = 12; i < 16; ++i) {
        const auto& piece = dynamic_cast<Equipment&>(*stock[i]);
        // Level 29 is the last one without the fourth quality; the next test shows it coming in at
        // 30.
        EXPECT_THAT(piece._data._quality, testing::AnyOf(2, 3)) << i;
    }
    struct Case {
        int level;
        int64_t cost;
    };
    // The price is 1000 + 500 for each whole ten levels: level 9 has none and costs 1000, 29 has
    // two and costs 2000, 35 has three and costs 2500.
    for (const auto [level, cost] : {Case{0, 1000}, Case{9, 1000}, Case{10, 1500}, Case{29, 2000}, Case{35, 2500}}) {
        EXPECT_EQ(ShopDlg::RefreshCost(level), cost) << level;
    }
}

// Draws 300 stocks and compares the smallest and largest counts seen with the exact ranges, so a
// range that is too narrow fails as well as one that is too wide.
TEST_F(Shops, TheGoldShopsCountsAndDrawnConsumablesFollowTheirRules) {
    // At level 12: L / 5 = 2 and L / 10 = 1. Each range is seen whole over many stocks.
    std::map<size_t, std::pair<int, int>> seen;
    std::set<int> drawn, piece_levels;
    bool fourth_quality = false;
    for (int n = 0; n < 300; ++n) {
        const auto stock = ShopDlg::MakeStock(12);
        for (size_t i = 0; i < 12; ++i) {
            const auto& stack = dynamic_cast<EquipMatItem&>(*stock[i]);
            // Offers 5 to 7 change kind from stock to stock, so their count is checked against the
            // range of the kind drawn and not of the place.
            if (i >= 5 && i < 8) {
                const int t = ToInt(stack._type);
                drawn.insert(t);
                // For level 12 the additions are 12 / 5 = 2 for kind 322, twice that for 300 and
                // 12 / 10 = 1 for the rest. Kind 302 is a single one whatever the level.
                const auto [low, high] = t == 322   ? std::pair(3 + 2, 7 + 2)
                                         : t == 302 ? std::pair(1, 1)
                                         : t == 300 ? std::pair(3 + 4, 7 + 4)
                                                    : std::pair(3 + 1, 5 + 1);
                EXPECT_TRUE(stack._count >= low && stack._count <= high) << t << " x" << stack._count;
                continue;
            }
            // A new entry starts at a low of 1000 and a high of 0, both beyond any expected count,
            // so the first stack seen replaces both.
            auto& [low, high] = seen.try_emplace(i, 1000, 0).first->second;
            low = std::min(low, stack._count);
            high = std::max(high, stack._count);
        }
        // From level 30 a piece may be of the fourth quality; its level lies from 2 below the average to 4 above.
        const auto high = ShopDlg::MakeStock(30);
        for (size_t i = 12; i < 16; ++i) {
            const EquipmentData& piece = dynamic_cast<Equipment&>(*high[i])._data;
            fourth_quality |= piece._quality == 4;
            piece_levels.insert(piece._level);
        }
    }
    // Offer 2, for example, draws 4 to 7 and adds 2 * (12 / 5) = 4, which gives 8 to 11. Offer 4
    // draws 6 to 9 and adds 12 / 10 = 1, which gives 7 to 10.
    const std::map<size_t, std::pair<int, int>> wanted = {{0, {4, 8}},   {1, {4, 8}},    {2, {8, 11}},
                                                          {3, {4, 6}},   {4, {7, 10}},   {8, {15, 24}},
                                                          {9, {15, 24}}, {10, {15, 24}}, {11, {15, 24}}};
    EXPECT_EQ(seen, wanted);
    // The draw itself yields 300 to 304; 306, 307 and 322 get in by the chances that override a
    // drawn kind.
    EXPECT_EQ(drawn, (std::set<int>{300, 301, 302, 303, 304, 306, 307, 322}));
    EXPECT_TRUE(fourth_quality);
    // At an average of 30 the levels run from 30 - 2 to 30 + 4. The set must hold all seven
    // values, so both ends have to turn up.
    EXPECT_EQ(piece_levels, (std::set<int>{28, 29, 30, 31, 32, 33, 34}));
}

// Three openings with three kinds of stamp: none with an empty store, one in the far future, and
// one from the day before.
TEST_F(Shops, TheGoldShopMakesAStockForAnEmptyStoreAndKeepsItOnAFarFutureStampButNotOnANewDay) {
    gold().ShowShop();
    Step();
    ASSERT_EQ(gold()._items.size(), 16u);
    EXPECT_EQ(DataControl::GetLastRefreshShopTime(), shop_day::FarFuture());
    const auto first = gold()._items[0]->GetItem();
    gold().OnClickClose();

    // The far-future stamp written without trusted time lies ahead of today. That is no new day,
    // so the stock stays and just the stamp moves to today: 31 + 29 + 5 gives day 65.
    Trust("2024-03-05 07:08:09");
    gold().ShowShop();
    Step();
    // Compared by description and not by pointer, so the check holds even when reopening builds
    // new item objects from the store.
    EXPECT_EQ(gold()._items[0]->GetItem()->_descname, first->_descname);
    EXPECT_EQ(shop_day::DayKey(DataControl::GetLastRefreshShopTime()), 2024065);
    gold().OnClickClose();

    DataControl::SetLastRefreshShopTime(DateTime{2024, 3, 4, 12}.ToSeconds());
    gold().ShowShop();
    EXPECT_EQ(shop_day::DayKey(DataControl::GetLastRefreshShopTime()), 2024065);
    // 07:08:09 is 25689 seconds into the day, and 86399 - 25689 = 60710 seconds, or 16:51:50.
    EXPECT_EQ(gold()._refresh_time.Text(), "16:51:50");
}

TEST_F(Shops, OpenAtTheDaysLastSecondTheGoldShopRestocksAtOnceAndCountsAFreshDay) {
    Trust("2024-03-05 07:08:09");
    gold().ShowShop();
    Step();
    // Serves as a marker: a sold offer stays sold as long as the stock stays, so finding it unsold
    // later means that the stock was replaced.
    gold()._items[0]->SetSoldout(true);
    gold().OnClickClose();
    // At this second the countdown starts at 0 and is due within ShowShop itself, with no frame in
    // between. The stamp is from the same day, so the new stock comes from the countdown and not
    // from the day check.
    Trust("2024-03-05 23:59:59");
    gold().ShowShop();
    EXPECT_FALSE(gold()._items[0]->IsSoldout());
    EXPECT_EQ(gold()._refresh_time.left(), shop_day::kDaySeconds);
}

TEST_F(Shops, APaidNewStockTakesItsGoldOrIsRefusedWithNothingChanged) {
    gold().ShowShop();
    Step();
    // The sold mark has to survive the refusal and vanish with the paid stock, which tells the two
    // outcomes apart.
    gold()._items[3]->SetSoldout(true);
    // One coin less than the 1000 that a new stock costs here. The click still opens the question,
    // and the payment is checked at the answer.
    data().SetGold(999);
    gold().OnClickRefresh();
    Step();
    EXPECT_TRUE(gold()._confirm_reset_dlg->active());
    // The price is white while the gold covers it.
    EXPECT_EQ(gold()._reset_cost->text(), Utils::GetNumberStr(1000.0, 0));
    EXPECT_NE(gold()._reset_cost->color(), kWhite);
    data().SetGold(1000);
    // Clicking again while the question is open colours the price anew for the changed balance.
    gold().OnClickRefresh();
    EXPECT_EQ(gold()._reset_cost->color(), kWhite);
    data().SetGold(999);
    // Empties the list of tips, so the next reading holds just those that the confirming click
    // causes.
    TakeTips();
    gold().OnClickConfirmReset();
    // By the purse, and by the shop over its question: on the screen the two stand as one.
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_no_gold"), text::Get("tip_no_gold")));
    EXPECT_TRUE(gold()._confirm_reset_dlg->active());
    EXPECT_TRUE(gold()._items[3]->IsSoldout());
    EXPECT_EQ(data().GetGold(), 999);

    data().SetGold(1500);
    // The question stayed open after the refusal, so it can be answered again without a new click
    // on refresh: 1500 - 1000 = 500.
    gold().OnClickConfirmReset();
    EXPECT_EQ(data().GetGold(), 500);
    EXPECT_FALSE(gold()._confirm_reset_dlg->active());
    EXPECT_FALSE(gold()._items[3]->IsSoldout());
}

// Priced at the click: a hero who levels up before the answer changes nothing. Gold down to the last coin pays, and
// the day's countdown goes on. With quick refresh on the click pays at once.
TEST_F(Shops, APaidNewStockCostsWhatItsClickPricedAndLeavesTheCountdown) {
    std::vector<std::string>& sounds = Sounds();
    Trust("2025-03-10 12:00:00");
    gold().ShowShop();
    Step();
    // Moves the stamp back to midnight of the same day. The paid stock then has to write 12:00
    // again, whereas an unchanged stamp would show that no stock was stored.
    DataControl::SetLastRefreshShopTime(DateTime{2025, 3, 10}.ToSeconds());
    TestBed::Instance()->_force_avg_lv = 9;
    data().SetGold(5000);
    gold().OnClickRefresh();
    Step();
    // Level 10 would cost 1500. The balance of 5000 - 1000 = 4000 shows that the price at level 9
    // was kept from the click to the answer.
    TestBed::Instance()->_force_avg_lv = 10;
    const auto stocked = gold()._items[0]->GetItem();
    const double left = gold()._refresh_time.left();
    gold().OnClickConfirmReset();
    EXPECT_EQ(data().GetGold(), 4000);
    EXPECT_NE(gold()._items[0]->GetItem(), stocked);
    EXPECT_EQ(DataControl::GetLastRefreshShopTime(), (DateTime{2025, 3, 10, 12}.ToSeconds()));
    EXPECT_EQ(gold()._refresh_time.left(), left);

    gold().OnClickChangeQuickRefresh();
    // Level 20 costs 1000 + 2 * 500 = 2000, exactly the balance, so the purchase has to accept a
    // purse that ends at 0.
    TestBed::Instance()->_force_avg_lv = 20;
    data().SetGold(2000);
    // The list is bound by reference and emptied here, so the sound of the first payment can't
    // satisfy the check after the second.
    sounds.clear();
    const auto restocked = gold()._items[0]->GetItem();
    gold().OnClickRefresh();
    Step();
    EXPECT_EQ(data().GetGold(), 0);
    EXPECT_THAT(sounds, testing::Contains("GoldLost"));
    EXPECT_FALSE(gold()._confirm_reset_dlg->active());
    EXPECT_NE(gold()._items[0]->GetItem(), restocked);
    TestBed::Instance()->_force_avg_lv = 0;
}

// The countdown counts real time, not game time, and only while the shop shows with trusted time; run out, it makes
// a new stock and starts a new day.
TEST_F(Shops, TheGoldShopsCountdownRunsOnRealTimeWhileItShowsAndRestocksWhenItRunsOut) {
    gold().ShowShop();
    Step();
    // No time has been trusted yet, so two seconds of frames leave the countdown at a whole day.
    RunFor(2);
    EXPECT_EQ(gold()._refresh_time.left(), shop_day::kDaySeconds);
    EXPECT_EQ(gold()._label_refresh_time->text(), "24:00:00");
    gold().OnClickClose();

    Trust("2025-03-10 23:59:50");
    gold().ShowShop();
    Step();
    gold().OnClickClose();
    const double left = gold()._refresh_time.left();
    RunFor(1);
    EXPECT_EQ(gold()._refresh_time.left(), left);

    // Starts at 86399 - 86391 = 8 seconds.
    Trust("2025-03-10 23:59:51");
    gold().ShowShop();
    const auto stocked = gold()._items[0]->GetItem();
    // With game time at 2.5 times its speed, 7.5 real seconds are 18.75 game seconds. A countdown
    // on game time would have run out long before; on real time about half a second is left, and
    // the stock stands.
    timing::SetScale(2.5f);
    RunFor(7.5f);
    EXPECT_EQ(gold()._items[0]->GetItem(), stocked);
    EXPECT_EQ(gold()._label_refresh_time->text(), "00:00:00");
    // Brings the total to 8.1 real seconds, just past the 8 that the countdown had.
    RunFor(0.6f);
    timing::SetScale(1);
    EXPECT_NE(gold()._items[0]->GetItem(), stocked);
    EXPECT_EQ(gold()._label_refresh_time->text().substr(0, 3), "23:") << "a new day's countdown";
}

// Sold marks have to survive closing and reopening on the same day, first for two offers and then
// for the whole stock.
TEST_F(Shops, SoldGoldOffersStaySoldForTheRestOfTheDayEvenAllOfThem) {
    Trust("2025-03-10 12:00:00");
    gold().ShowShop();
    Step();
    gold()._items[2]->SetSoldout(true);
    gold()._items[13]->SetSoldout(true);
    gold().OnClickClose();
    const int64_t stamp = DataControl::GetLastRefreshShopTime();
    gold().ShowShop();
    ASSERT_EQ(gold()._items.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gold()._items[i]->IsSoldout(), i == 2 || i == 13) << i;
    TakeTips();
    // A click on a sold offer gives a tip instead of opening its pop-up.
    gold()._items[2]->OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));

    const auto stocked = gold()._items[0]->GetItem()->_descname;
    // A stock that is sold out is not an empty one. Were it taken for empty, the player would get
    // a new stock for nothing by buying everything, so the stamp has to stay as well.
    for (const Ref<RewardItemControl>& cell : gold()._items) cell->SetSoldout(true);
    gold().OnClickClose();
    gold().ShowShop();
    EXPECT_EQ(gold()._items[0]->GetItem()->_descname, stocked);
    for (const Ref<RewardItemControl>& cell : gold()._items) EXPECT_TRUE(cell->IsSoldout());
    EXPECT_EQ(DataControl::GetLastRefreshShopTime(), stamp);
}

TEST_F(Shops, TheGoldShopsOptionsAreReadAtTheStartAndStoredWhenFlipped) {
    // Has to be stored before Restart(), since the dialog picks up its options at the start and
    // not at each opening.
    store::Set("shop_qb", 1);
    Restart();
    gold().ShowShop();
    Step();
    EXPECT_TRUE(gold().IsQuickBuy());
    EXPECT_TRUE(gold()._quick_buy_inside->active());
    EXPECT_FALSE(gold().IsQuickRefresh());
    EXPECT_FALSE(gold()._quick_refresh_inside->active());
    // Flips the option on and then off again, checking each time that the flag, the mark on the
    // button and the stored number agree.
    for (const bool on : {true, false}) {
        gold().OnClickChangeQuickRefresh();
        EXPECT_EQ(gold().IsQuickRefresh(), on);
        EXPECT_EQ(gold()._quick_refresh_inside->active(), on);
        EXPECT_EQ(store::Get<int>("shop_qr"), on ? 1 : 0);
    }
}

// A new stock closes the detail pop-ups first. Its first five offers, at level 14, from chosen draws: the counts take
// whole fifths and tenths of the level.
TEST_F(Shops, ANewGoldStockClosesThePopupsAndCountsItsFixedOffersByTheLevel) {
    TestBed::Instance()->_force_avg_lv = 14;
    gold().ShowShop();
    Step();
    // Pieces and stacks open in two different pop-ups, each with its own way of telling whether it
    // shows.
    const auto popup_open = [](bool piece) {
        return piece ? SingleItemShowControl::Instance()->_equip_control->object().active_in_scene()
                     : SingleMatShow::Instance()->_dlg->active();
    };
    for (const bool piece : {true, false}) {
        Cell(gold()._items, piece ? IsPiece : IsStack).OnClicked();
        Step();
        ASSERT_TRUE(popup_open(piece)) << piece;
        // Called directly and not through the refresh button, so neither gold nor the question
        // plays a part here.
        gold().Refresh();
        EXPECT_FALSE(popup_open(piece)) << piece;
    }
    using draws::Int;
    // Each entry is a result and the range it comes from, whose upper end is excluded: Int(8, 4,
    // 9) is an 8 out of 4 to 8. The entries stand in the order in which the stock draws its first
    // five counts, so reordering the offers calls for the same change here.
    ASSERT_TRUE(draws::Next({Int(8, 4, 9), Int(4, 4, 9), Int(7, 4, 8), Int(5, 3, 6), Int(9, 6, 10)}));
    gold().Refresh();
    std::vector<std::pair<int, int>> offers;
    for (size_t i = 0; i < 5; ++i) {
        const auto& stack = dynamic_cast<const EquipMatItem&>(*gold()._items[i]->GetItem());
        offers.emplace_back(ToInt(stack._type), stack._count);
    }
    // For level 14 the additions are 14 / 5 = 2, doubled for the third offer to give 11, and 14 /
    // 10 = 1 for the fourth and fifth. The first two take their draw as it is.
    EXPECT_THAT(offers, ElementsAre(std::pair(305, 8), std::pair(304, 4), std::pair(300, 7 + 2 * 2),
                                    std::pair(307, 5 + 1), std::pair(306, 1 + 9)));
    // Twelve stacks and then four pieces. The gold shop deals in no souls, so its list of them is
    // empty.
    EXPECT_EQ(Store(""), "m|m|m|m|m|m|m|m|m|m|m|m|e|e|e|e");
    EXPECT_EQ(DataControl::GetShopMoHunStr(""), "");
    TestBed::Instance()->_force_avg_lv = 0;
}

// The sixth offer at level 29 (29 / 10 = 2, 29 / 5 = 5) from a kind t, three chances that may override it in turn,
// a count n and, for the books, a count of their own.
TEST_F(Shops, ADrawnConsumableTakesItsLastOverrideAndCountsByWhatItBecame) {
    struct Row {
        int t;
        bool thorn, mocao, book;  // the three chances came up: below 0.1, 0.1 and 0.2
        int n, book_count;        // book_count -1: not drawn
        int type, count;
    };
    // In the row for 304 all three chances come up and the last one wins: the offer ends as 322
    // with its own count, 7 + 29 / 5 = 12. A plain 302 stays a single one although 5 was drawn for
    // it.
    const Row rows[] = {
        {302, false, false, false, 5, -1, 302, 1},    {301, false, false, false, 5, -1, 301, 5 + 2},
        {303, true, false, false, 3, -1, 307, 3 + 2}, {300, true, true, false, 5, -1, 306, 5 + 2},
        {304, true, true, true, 5, 7, 322, 7 + 5},    {300, false, false, false, 5, 3, 300, 3 + 2 * 5},
        {302, false, false, true, 4, 4, 322, 4 + 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.t << " " << row.thorn << row.mocao << row.book);
        // Looks for a seed whose draws give the row, by repeating them in the order in which
        // MakeStock makes them: five fixed counts, the kind, three chances, the count and, for
        // books, a second count. A draw added, removed or moved in MakeStock must be mirrored
        // here.
        SeedWhere([&](Random& random) {
            // Passes over the counts of the five fixed offers. Their values don't matter, only
            // that each uses up one draw.
            for (int fixed_offer = 0; fixed_offer < 5; ++fixed_offer) random.Range(0, 2);
            return random.Range(300, 305) == row.t && (random.Value() < 0.1f) == row.thorn &&
                   (random.Value() < 0.1f) == row.mocao && (random.Value() < 0.2f) == row.book &&
                   random.Range(3, 6) == row.n && (row.book_count < 0 || random.Range(3, 8) == row.book_count);
        });
        const auto& stack = dynamic_cast<const EquipMatItem&>(*ShopDlg::MakeStock(29).at(5));
        EXPECT_EQ(ToInt(stack._type), row.type);
        EXPECT_EQ(stack._count, row.count);
    }
}

// Buying through the pop-ups

TEST_F(Shops, AGoldOfferBoughtInItsPopupIsPaidStoredSoldAndHandedOverUnlocked) {
    data().SetGold(1e6);
    gold().ShowShop();
    Step();
    RewardItemControl& piece_cell = Cell(gold()._items, IsPiece);
    // Read before the click, so the amount charged is compared with the price that was on offer.
    const double price = piece_cell.Price();
    piece_cell.OnClicked();
    Step();
    Tap("equipment_buy");
    EXPECT_DOUBLE_EQ(data().GetGold(), 1e6 - price);
    EXPECT_TRUE(piece_cell.IsSoldout());
    const auto stored = DataControl::GetShopItems("");
    // The stored list holds twelve stacks first, so the first piece is at index 12. In the stock
    // _locked is the mark of a sale, and exactly one offer may carry it.
    EXPECT_TRUE(stored.at(12)->_locked);
    EXPECT_EQ(std::ranges::count_if(stored, [](const auto& item) { return item->_locked; }), 1);
    ASSERT_EQ(GroundDrops().size(), 1u);
    // The piece handed over is an object of its own, without the mark. Were it the shop's own
    // item, it would reach the player locked, and later changes to it would show in the shop.
    EXPECT_FALSE(GroundDrops()[0]->_item->_locked);
    EXPECT_NE(GroundDrops()[0]->_item, piece_cell.GetItem());
}

// Both the payment and the record of the sale have to go to the right place: diamonds and not
// night crystals, the store under "dia_" and not the gold shop's.
TEST_F(Shops, ADiamondSoulIsPaidInDiamondsAtItsSoulPriceAndItsSaleIsStoredByTheDiamondShop) {
    data().SetDiamond(100000);
    diamond().ShowShop();
    Step();
    ASSERT_EQ(diamond()._items.size(), 12u);
    RewardItemControl& soul_cell = Cell(diamond()._items, IsSoul);
    // The price comes from GetYeShuiJingPrice, which the night-crystal shop uses too; here the
    // same number is taken in diamonds.
    const int price = MoHun::GetYeShuiJingPrice(soul_cell.GetMoHun()->_type);
    const int crystals = MaterialBag::Instance()->GetItemCount(YeShuiJing);
    const std::string gold_stock = Store("");
    soul_cell.OnClicked();
    Step();
    Tap("soul_buy");
    EXPECT_EQ(data().GetDiamond(), 100000 - price);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YeShuiJing), crystals);
    // Cell returns the first soul on show, and souls are stored in the order of their cells, so
    // the sale is recorded at index 0.
    EXPECT_TRUE(DataControl::GetShopMoHuns("dia_").at(0)->_locked);
    EXPECT_EQ(Store(""), gold_stock);
    const auto bought = SoulBag::Instance()->GetMoHunList(eCharType::All);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_FALSE(bought[0]->_locked);
    EXPECT_NE(bought[0], soul_cell.GetMoHun());

    // Sold is sold, also after a restart.
    diamond().OnClickClose();
    diamond().ShowShop();
    Step();
    TakeTips();
    Cell(diamond()._items, IsSoul).OnClicked();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_soldout")));
    // Dialogs and bags are reached anew through Instance() after this, so soul_cell, taken before
    // it, must not be used any more.
    Restart();
    diamond().ShowShop();
    Step();
    EXPECT_TRUE(Cell(diamond()._items, IsSoul).IsSoldout());
}

// With no diamonds the pop-up still opens, and the refusal comes from its buy button. The offer
// has to stay for sale and the bag empty.
TEST_F(Shops, ARefusedPaymentBuysNothing) {
    data().SetDiamond(0);
    diamond().ShowShop();
    Step();
    RewardItemControl& soul_cell = Cell(diamond()._items, IsSoul);
    soul_cell.OnClicked();
    Step();
    TakeTips();
    Tap("soul_buy");
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_diamond")));
    EXPECT_FALSE(soul_cell.IsSoldout());
    EXPECT_THAT(SoulBag::Instance()->GetMoHunList(eCharType::All), IsEmpty());
}

TEST_F(Shops, ThePedlarsGoldOffersStoreNothingAndLeaveTheGeneralStoresStockAlone) {
    data().SetGold(1e7);
    gold().ShowShop();
    Step();
    gold().OnClickClose();
    // Both stores are noted before the pedlar opens. The prefix "ei_" is the night-crystal shop's,
    // although it resembles the name ShopEIDlg, so a pedlar who stored his offers there would
    // overwrite that stock.
    const std::string gold_stock = DataControl::GetShopItemStr("");
    const std::string crystal_stock = Store("ei_");
    pedlar().ShowShop();
    Step();
    ASSERT_EQ(pedlar()._items.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pedlar()._items[i]->coin_type(), i < 8 ? eShopCoinType::Gold : eShopCoinType::Diamond) << i;
    }
    RewardItemControl& stack_cell = *pedlar()._items[0];
    stack_cell.OnClicked();
    Step();
    // The first offer is a stack for gold. Its sale is marked in the cell alone, and both stores
    // must read as before.
    Tap("material_buy");
    EXPECT_TRUE(stack_cell.IsSoldout());
    EXPECT_EQ(DataControl::GetShopItemStr(""), gold_stock);
    EXPECT_EQ(Store("ei_"), crystal_stock);
    ASSERT_EQ(GroundDrops().size(), 1u);
    EXPECT_FALSE(GroundDrops()[0]->_item->_locked);

    // The same offers until the road brings the pedlar again.
    const auto first = pedlar()._items[1]->GetItem();
    // Compared by pointer: the pedlar keeps the very same items between openings, as he has no
    // store to rebuild them from.
    pedlar().OnClickClose();
    pedlar().ShowShop();
    EXPECT_EQ(pedlar()._items[1]->GetItem(), first);
    EXPECT_TRUE(pedlar()._items[0]->IsSoldout());
    // Drops the offers, so the next opening has to draw new ones.
    pedlar().ResetItems();
    pedlar().ShowShop();
    EXPECT_NE(pedlar()._items[1]->GetItem(), first);
}

// The diamond shop's refreshes

TEST_F(Shops, TheDiamondShopsFirstOpeningUsesItsFreeRefreshAndPaidOnesRiseToAHundred) {
    Trust("2024-03-05 07:08:09");
    // The store is empty, so opening makes a stock at once, and that uses the day's free refresh.
    // The time left shows in place of the free offer.
    diamond().ShowShop();
    Step();
    EXPECT_FALSE(diamond()._free_refresh);
    EXPECT_TRUE(diamond()._refresh_lefttime_show->active());
    struct Case {
        int done;
        int cost;
    };
    // The price is 10 + 5 for each paid refresh, capped at 100: 17 give 95, 18 reach the cap and
    // 29 stay there.
    for (const auto [done, cost] : {Case{0, 10}, Case{1, 15}, Case{17, 95}, Case{18, 100}, Case{29, 100}}) {
        DataControl::SetDiamondRefreshTime(done);
        EXPECT_EQ(ShopDiamondDlg::GetRefreshCost(), cost) << done;
    }

    // Two paid refreshes make the next one cost 20, so 19 diamonds are one short and 20 pay
    // exactly.
    DataControl::SetDiamondRefreshTime(2);
    data().SetDiamond(19);
    diamond().OnClickRefresh();
    // Cell 6 is the first piece, as the six souls take cells 0 to 5.
    const auto before = diamond()._items[6]->GetItem();
    diamond().OnClickConfirmReset();
    // Contains and not ElementsAre, since the tips were not emptied before this click.
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_no_diamond")));
    EXPECT_EQ(diamond()._items[6]->GetItem(), before);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 2);
    data().SetDiamond(20);
    diamond().OnClickConfirmReset();
    EXPECT_EQ(data().GetDiamond(), 0);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 3);
    EXPECT_NE(diamond()._items[6]->GetItem(), before);

    // The next day's first opening brings a free one, which sets the price back to 10, and leaves the stock,
    // stored as its pieces and then its souls, with what was sold.
    EXPECT_EQ(Store("dia_"), "e|e|e|e|e|e|h|h|h|h|h|h");
    diamond()._items[1]->SetSoldout(true);
    const auto soul = diamond()._items[1]->GetMoHun();
    // Marking a cell as sold writes through to the store at once. Cell 1 is also soul 1 there,
    // because the souls come first on show.
    EXPECT_EQ(store::Get<std::string>("dia_shop_mohun_1"),
              fmt::format(R"({{"mh_type":{},"sold":1}})", ToInt(soul->_type)));
    const auto stocked = diamond()._items[6]->GetItem()->_descname;
    diamond().OnClickClose();
    Trust("2024-03-06 08:00:00");
    diamond().ShowShop();
    EXPECT_EQ(diamond()._items[6]->GetItem()->_descname, stocked);
    EXPECT_EQ(diamond()._items[1]->GetMoHun()->_type, soul->_type);
    EXPECT_TRUE(diamond()._items[1]->IsSoldout());
    EXPECT_TRUE(diamond()._free_refresh);
    EXPECT_TRUE(diamond()._free_refresh_show->active());
    EXPECT_EQ(ShopDiamondDlg::GetRefreshCost(), 10);
    diamond().OnClickRefresh();
    EXPECT_TRUE(diamond()._free_refresh_part->active());
    // The balance is 0 at this point, so a refresh that goes through can't have been a paid one.
    diamond().OnClickConfirmReset();
    EXPECT_EQ(data().GetDiamond(), 0);
    EXPECT_FALSE(diamond()._free_refresh);
}

// Whether the store holds a stock is judged by its pieces. One soul without any pieces is
// therefore replaced by a full set of twelve instead of being shown alone.
TEST_F(Shops, ADiamondStockOfSoulsAloneCountsAsEmpty) {
    DataControl::SetShopItems({}, {MoHun::GenerateMoHunBuType(eMoHunType{1})}, "dia_");
    diamond().ShowShop();
    Step();
    EXPECT_EQ(diamond()._items.size(), 12u);
}

// A free refresh costs nothing and starts the day's prices again, whatever was paid before it.
TEST_F(Shops, AFreeDiamondRefreshCostsNothingAndThePaidOnesAfterItCostTenThenFifteen) {
    Trust("2027-03-10 09:30:00");
    diamond().ShowShop();
    Step();
    // The first opening has used the free refresh, so it is granted again by hand. Seven paid
    // refreshes would make the price 45, which 5 diamonds don't cover, so only a free refresh can
    // succeed.
    diamond()._free_refresh = true;
    DataControl::SetDiamondRefreshTime(7);
    data().SetDiamond(5);
    diamond().OnClickRefresh();
    auto stocked = diamond()._items.back()->GetItem();
    diamond().OnClickConfirmReset();
    EXPECT_EQ(data().GetDiamond(), 5);
    EXPECT_FALSE(diamond()._free_refresh);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 0);
    EXPECT_FALSE(diamond()._confirm_reset_dlg->active());
    EXPECT_NE(diamond()._items.back()->GetItem(), stocked);
    EXPECT_EQ(ShopDiamondDlg::GetRefreshCost(), 10);

    data().SetDiamond(500);
    struct Case {
        int balance, paid;
    };
    // 500 - 10 = 490 and 490 - 15 = 475. The free refresh before them was not counted, or the
    // first of these would have cost 15.
    for (const auto [balance, paid] : {Case{490, 1}, Case{475, 2}}) {
        stocked = diamond()._items.back()->GetItem();
        diamond().OnClickRefresh();
        diamond().OnClickConfirmReset();
        EXPECT_EQ(data().GetDiamond(), balance);
        EXPECT_EQ(diamond()._yeshuijing_lb->text(), std::to_string(balance));
        EXPECT_EQ(DataControl::GetDiamondRefreshTime(), paid);
        EXPECT_NE(diamond()._items.back()->GetItem(), stocked);
    }
}

// The balance is shown whole, not shortened; and until a stock is made, every opening on a new day finds the day of
// the last stock behind it and offers the free refresh again.
TEST_F(Shops, TheDiamondShopShowsItsWholeBalanceAndANewDaysFreeRefreshUntilAStockIsMade) {
    // This opening makes a stock, so the next ones find something stored. The stamp and the count
    // are then overwritten to look like those of the day before.
    Trust("2027-03-10 06:00:00");
    diamond().ShowShop();
    Step();
    diamond().OnClickClose();
    data().SetDiamond(1234567);
    store::Set("lastrefreshdiamondshop", DateTime{2027, 3, 9, 8}.ToSeconds());  // 08:00 of the day before
    DataControl::SetDiamondRefreshTime(6);
    Trust("2027-03-10 09:30:00");
    const std::string stock = DataControl::GetShopItemStr("dia_");
    const int64_t yesterday = DateTime{2027, 3, 9, 8}.ToSeconds();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        diamond().ShowShop();
        Step();
        EXPECT_EQ(diamond()._yeshuijing_lb->text(), "1234567");
        EXPECT_TRUE(diamond()._free_refresh);
        EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 0);
        EXPECT_EQ(DataControl::GetShopItemStr("dia_"), stock);
        EXPECT_EQ(DataControl::GetLastRefreshDiamondShopTime(), yesterday);
        diamond().OnClickClose();
        // Raises the count again, so the second opening has something to set back to 0 and proves
        // that it, too, saw a new day.
        DataControl::SetDiamondRefreshTime(3);
    }
}

// Three regular souls, one of the eternal night and two bosses, then the six pieces.
TEST_F(Shops, ADiamondStockLiesItsSoulsInTheirOrderAboveItsPieces) {
    for (int round = 0; round < 5; ++round) {
        // Grants the free refresh each round, so that Refresh() can be seen to use it up in every
        // one.
        diamond()._free_refresh = true;
        diamond().Refresh();
        EXPECT_FALSE(diamond()._free_refresh);
        ASSERT_EQ(diamond()._items.size(), 12u);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(IsSoul(*diamond()._items[k]));
            const eMoHunType kind = diamond()._items[k]->GetMoHun()->_type;
            // The souls of the eternal night are a run of neighbouring values in eMoHunType, which
            // this test relies on; a kind inserted between the two ends would count as one of
            // them.
            const bool night = kind >= eMoHunType::BingShuangGuShu && kind <= eMoHunType::YeMoLingZhu;
            EXPECT_EQ(night, k == 3);
            // The fourth soul is left out of the boss check, which says nothing about souls of the
            // night here.
            if (k != 3) {
                EXPECT_EQ(MoHun::IsBoss(kind), k >= 4);
            }
            EXPECT_EQ(diamond()._items[k]->coin_type(), eShopCoinType::Diamond);
        }
        for (int k = 6; k < 12; ++k) EXPECT_TRUE(IsPiece(*diamond()._items[k])) << k;
    }
}

// The countdown goes by real time while the shop shows, and stands while it is closed.
TEST_F(Shops, TheDiamondShopsCountdownRunsOnRealTimeOnlyWhileItShows) {
    // The countdown starts at 86399 - 86398 = 1 second.
    Trust("2027-03-10 23:59:58");
    DataControl::SetDiamondRefreshTime(5);
    diamond().ShowShop();
    Step();
    // Set again because opening made the first stock and put the count back to 0. The count then
    // has to fall from 5 when the day ends.
    DataControl::SetDiamondRefreshTime(5);
    const std::string stock = DataControl::GetShopItemStr("dia_");
    // Half a real second is 1.25 game seconds. A countdown on game time would have passed its one
    // second by now, so the refresh must not be free yet.
    timing::SetScale(2.5f);
    RunFor(0.5f);
    EXPECT_FALSE(diamond()._free_refresh);
    EXPECT_TRUE(diamond()._refresh_lefttime_show->active());
    RunFor(1.6f);
    timing::SetScale(1);
    EXPECT_TRUE(diamond()._free_refresh);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 0);
    EXPECT_TRUE(diamond()._free_refresh_show->active());
    EXPECT_FALSE(diamond()._refresh_lefttime_show->active());
    EXPECT_EQ(DataControl::GetShopItemStr("dia_"), stock);
    diamond().OnClickClose();
    const double left = diamond()._refresh_time.left();
    RunFor(1);
    EXPECT_EQ(diamond()._refresh_time.left(), left);
}

// What the stamp of the last stock says at the next opening: a day gone by brings a free refresh and sets the price
// back, a stamp ahead of today is only replaced by now; neither changes the stock nor its stamp otherwise.
TEST_F(Shops, ARefreshingShopsNextOpeningFollowsTheDayOfItsLastStock) {
    // One row per shop, so both run through the same cases. The function pointers fetch the dialog
    // at each call, and the two keys are those under which the shop stores its stamp and its count
    // of paid refreshes.
    struct Kind {
        const char* name;
        RefreshingShop& (*shop)();
        void (*open)();
        const char* stamp_key;
        const char* paid_key;
    };
    const Kind kinds[] = {
        {"diamonds", []() -> RefreshingShop& { return diamond(); }, [] { diamond().ShowShop(); },
         "lastrefreshdiamondshop", "dia_refreshtime"},
        {"crystals", []() -> RefreshingShop& { return crystals(); }, [] { crystals().ShowShop(); },
         "lastrefreshysjshop", "ysj_refreshtime"},
    };
    const int64_t now = DateTime{2026, 12, 29, 14, 40}.ToSeconds();
    const int64_t yesterday = DateTime{2026, 12, 28, 10}.ToSeconds();
    // One second past midnight still belongs to today: the day counts and not the hours gone by.
    const int64_t this_morning = DateTime{2026, 12, 29, 0, 0, 1}.ToSeconds();
    struct Case {
        int64_t stamp;
        bool free;
        int64_t stamp_after;
    };
    for (const Kind& kind : kinds) {
        Trust("2026-12-29 14:40:00");
        kind.open();  // the first stock, which uses the first day's free refresh
        Step();
        EXPECT_FALSE(kind.shop()._free_refresh) << kind.name;
        EXPECT_EQ(store::Get<int>(kind.paid_key), 0) << kind.name;
        EXPECT_EQ(store::Get<int64_t>(kind.stamp_key), now) << kind.name;
        const auto first = kind.shop()._items.back()->GetItem();
        kind.shop().OnClickClose();
        // Yesterday and 0 are earlier days: free, with the stamp left as it is. The far future is
        // replaced by now, without a free refresh. A stamp of this morning changes nothing.
        for (const auto [stamp, free, stamp_after] :
             {Case{yesterday, true, yesterday}, Case{0, true, 0}, Case{shop_day::FarFuture(), false, now},
              Case{this_morning, false, this_morning}}) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << stamp);
            store::Set(kind.stamp_key, stamp);
            // Three paid refreshes tell the outcomes apart: a new day has to clear them, and the
            // other stamps have to leave them.
            store::Set(kind.paid_key, 3);
            kind.open();
            Step();
            EXPECT_EQ(kind.shop()._free_refresh, free);
            EXPECT_EQ(store::Get<int>(kind.paid_key), free ? 0 : 3);
            EXPECT_EQ(store::Get<int64_t>(kind.stamp_key), stamp_after);
            EXPECT_EQ(kind.shop()._free_refresh_show->active(), free);
            EXPECT_EQ(kind.shop()._refresh_lefttime_show->active(), !free);
            EXPECT_EQ(kind.shop()._items.back()->GetItem()->_descname, first->_descname) << "the stock stays";
            kind.shop().OnClickClose();
        }
    }
}

TEST_F(Shops, AnOpenShopsCountdownGrantsAFreeRefreshAtTheDaysEndAndLeavesTheStock) {
    Trust("2026-12-29 00:00:00");
    diamond().ShowShop();
    Step();
    EXPECT_EQ(diamond()._label_refresh_time->text(), "23:59:59");
    diamond().OnClickClose();

    // Starts at 86399 - 86340 = 59 seconds. After 58.5 of them the refresh is not free yet, and
    // the further second carries the countdown past its end.
    Trust("2026-12-29 23:59:00");
    diamond().ShowShop();
    Step();
    EXPECT_EQ(diamond()._label_refresh_time->text(), "00:00:59");
    DataControl::SetDiamondRefreshTime(4);
    const auto stocked = diamond()._items.back()->GetItem();
    RunFor(58.5f);
    EXPECT_FALSE(diamond()._free_refresh);
    RunFor(1);
    EXPECT_TRUE(diamond()._free_refresh);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 0);
    EXPECT_EQ(diamond()._label_refresh_time->text().substr(0, 3), "23:") << "a new day's countdown";
    EXPECT_TRUE(diamond()._free_refresh_show->active());
    EXPECT_FALSE(diamond()._refresh_lefttime_show->active());
    // Compared by pointer: when the countdown of a refreshing shop runs out, it grants the refresh
    // and leaves the items alone, whereas the gold shop restocks.
    EXPECT_EQ(diamond()._items.back()->GetItem(), stocked);
    diamond().OnClickClose();

    // Opened at the day's last second, the night-crystal shop finds its countdown run out: a free refresh at once,
    // a whole day to the next, and the stock as it was.
    Trust("2026-12-29 08:00:00");
    crystals().ShowShop();
    Step();
    crystals().OnClickClose();
    // Set after closing, so the count that the next opening finds is 5, and its fall to 0 comes
    // from that opening.
    DataControl::SetYSJRefreshTime(5);
    const std::string crystal_stock = DataControl::GetShopItemStr("ei_");
    Trust("2026-12-29 23:59:59");
    crystals().ShowShop();
    Step();
    EXPECT_TRUE(crystals()._free_refresh);
    EXPECT_EQ(DataControl::GetYSJRefreshTime(), 0);
    EXPECT_EQ(crystals()._label_refresh_time->text(), "24:00:00");
    EXPECT_TRUE(crystals()._free_refresh_show->active());
    EXPECT_FALSE(crystals()._refresh_lefttime_show->active());
    EXPECT_EQ(DataControl::GetShopItemStr("ei_"), crystal_stock);
}

// Without trusted time the countdown stands at a whole day, no refresh is free and a stock is stamped in the far
// future; paid refreshes cost what they always do, and a balance short of the price keeps the question open.
TEST_F(Shops, WithoutTrustedTimeRefreshesArePaidAndStampTheFarFuture) {
    diamond().ShowShop();
    Step();
    EXPECT_FALSE(diamond()._free_refresh);
    EXPECT_EQ(DataControl::GetLastRefreshDiamondShopTime(), shop_day::FarFuture());
    RunFor(2);
    EXPECT_EQ(diamond()._label_refresh_time->text(), "24:00:00");

    // One paid refresh makes the next cost 15, and the balance is one diamond short of it.
    DataControl::SetDiamondRefreshTime(1);
    data().SetDiamond(14);
    const auto stocked = diamond()._items.back()->GetItem();
    diamond().OnClickRefresh();
    Step();
    EXPECT_EQ(diamond()._reset_cost->text(), "15");
    EXPECT_TRUE(diamond()._cost_diamond_refresh_part->active());
    EXPECT_FALSE(diamond()._free_refresh_part->active());
    TakeTips();
    diamond().OnClickConfirmReset();
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_diamond")));
    EXPECT_TRUE(diamond()._confirm_reset_dlg->active());
    EXPECT_EQ(data().GetDiamond(), 14);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 1);
    EXPECT_EQ(diamond()._items.back()->GetItem(), stocked);

    DataControl::SetDiamondRefreshTime(0);
    data().SetDiamond(50);
    // The question is still open from the refusal, when the price was 15. Just 10 are taken, so
    // the diamond shop works out its price at the answer, unlike the gold shop, which keeps the
    // one from the click.
    diamond().OnClickConfirmReset();
    EXPECT_EQ(data().GetDiamond(), 40);
    EXPECT_EQ(diamond()._yeshuijing_lb->text(), "40");
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 1);
    EXPECT_FALSE(diamond()._confirm_reset_dlg->active());
    EXPECT_NE(diamond()._items.back()->GetItem(), stocked);
    EXPECT_EQ(DataControl::GetLastRefreshDiamondShopTime(), shop_day::FarFuture());
}

// The pieces are drawn around the heroes' average level, and their forced quality gives way to the caps by level.
TEST_F(Shops, TheTopShopsPiecesFollowTheAverageLevelAndItsQualityCaps) {
    // The pointers reach into the items of the cells and are valid while that stock is on show, so
    // they are used before the next one is made.
    const auto pieces = [](const std::vector<Ref<RewardItemControl>>& cells) {
        std::vector<const EquipmentData*> found;
        for (const Ref<RewardItemControl>& cell : cells) {
            if (const auto* piece = dynamic_cast<const Equipment*>(cell->GetItem().get()))
                found.push_back(&piece->_data);
        }
        return found;
    };
    struct Case {
        int average, lowest, highest;
    };
    // Levels run from 2 below the average to 4 above it, but not below 1: an average of 1 gives 1
    // to 5, and 12 gives 10 to 16.
    for (const auto [average, lowest, highest] : {Case{1, 1, 5}, Case{5, 3, 9}, Case{12, 10, 16}, Case{40, 38, 44}}) {
        SCOPED_TRACE(average);
        TestBed::Instance()->_force_avg_lv = average;
        for (int round = 0; round < 8; ++round) {
            // Empties the store, so the next opening has to draw a new stock instead of showing
            // the last one.
            DataControl::SetShopItems({}, {}, "dia_");
            diamond().ShowShop();
            const auto drawn = pieces(diamond()._items);
            ASSERT_EQ(drawn.size(), 6u);
            for (const EquipmentData* piece : drawn) {
                EXPECT_GE(piece->_level, lowest);
                EXPECT_LE(piece->_level, highest);
                // Levels under 10 allow quality 3 at most, under 15 quality 4, and above that 5.
                // The shop asks for 4 or 5, so a piece of level 9 ends at 3 and one of level 12 at
                // 4.
                const int cap = piece->_level < 10 ? 3 : piece->_level < 15 ? 4 : 5;
                EXPECT_LE(piece->_quality, cap);
                EXPECT_GE(piece->_quality, std::min(cap, 4));
            }
            diamond().OnClickClose();
        }
    }
    // Well above the caps the night-crystal shop's qualities come in their order: five then four.
    TestBed::Instance()->_force_avg_lv = 40;
    bool pack = false;
    // Replaces the shop's question of whether the pack is owned. The lambda holds pack by
    // reference, so changing the variable is enough to grant or withdraw it.
    crystals()._got_yongye_liyu = [&] { return pack; };
    // The pack adds one quality-5 piece, which joins the fives at the front in a stock made anew.
    for (const auto& [owned, qualities] : {std::pair{false, std::vector{5, 5, 4, 4, 4}}, {true, {5, 5, 5, 4, 4, 4}}}) {
        pack = owned;
        DataControl::SetShopItems({}, {}, "ei_");
        crystals().ShowShop();
        std::vector<int> drawn;
        for (const EquipmentData* piece : pieces(crystals()._items)) drawn.push_back(piece->_quality);
        EXPECT_EQ(drawn, qualities) << owned;
        // Its souls come first: three regular, one of the eternal night, a boss, and the pack's own.
        for (int k = 0; k < 5; ++k) {
            const eMoHunType kind = crystals()._items[k]->GetMoHun()->_type;
            const bool night = kind >= eMoHunType::BingShuangGuShu && kind <= eMoHunType::YeMoLingZhu;
            EXPECT_EQ(night, k == 3) << owned << " " << k;
            if (k != 3) {
                EXPECT_EQ(MoHun::IsBoss(kind), k == 4) << owned << " " << k;
            }
        }
        // Cell 5 is the pack's soul when the pack is owned; otherwise five souls fill cells 0 to 4
        // and the first piece stands here.
        EXPECT_EQ(IsSoul(*crystals()._items[5]), owned);
        EXPECT_EQ(Store("ei_"), owned ? "e|e|e|e|e|e|h|h|h|h|h|h" : "e|e|e|e|e|h|h|h|h|h");
        crystals().OnClickClose();
    }
    TestBed::Instance()->_force_avg_lv = 0;
}

// The night-crystal shop

TEST_F(Shops, TheOneTimePackTopsUpAStockOfTenOnceAndSoldOffersStaySold) {
    bool pack = false;
    crystals()._got_yongye_liyu = [&] { return pack; };
    crystals().ShowShop();
    Step();
    ASSERT_EQ(crystals()._items.size(), 10u);
    crystals()._items[0]->SetSoldout(true);
    crystals().OnClickClose();

    // No time is trusted in this test, so the additions come from the pack alone and need no new
    // day.
    pack = true;
    crystals().ShowShop();
    Step();
    ASSERT_EQ(crystals()._items.size(), 12u);
    EXPECT_TRUE(crystals()._items[0]->IsSoldout());
    const auto pieces = DataControl::GetShopItems("ei_");
    EXPECT_EQ(pieces.size(), 6u);
    crystals().OnClickClose();
    // Opening again must not add a further pair: the stock holds twelve now and is past the limit
    // for topping up.
    crystals().ShowShop();
    EXPECT_EQ(crystals()._items.size(), 12u);
    // The price rises like the diamond shop's, 10 + 5 for each paid refresh, but its cap is 150:
    // 27 give 145 and 28 reach it.
    for (const auto& [done, cost] : {std::pair{0, 10}, {27, 145}, {28, 150}, {40, 150}}) {
        DataControl::SetYSJRefreshTime(done);
        EXPECT_EQ(YeShuiJingShopDlg::GetRefreshCost(), cost) << done;
    }
}

// Opened with the pack on a new day: a stored stock of up to eleven offers keeps its offers, sold ones sold, and gains
// a soul and a quality-5 piece, which uses the day's free refresh; one without pieces is made anew whatever souls it
// holds; twelve or more are shown as stored.
TEST_F(Shops, WithThePackAStockOfElevenOrFewerIsToppedUpAndOneWithoutPiecesMadeAnew) {
    TestBed::Instance()->_force_avg_lv = 40;  // above the quality caps
    bool pack = false;
    crystals()._got_yongye_liyu = [&] { return pack; };
    struct Case {
        int pieces, souls;
        const char* state;
        bool kept;  // the stored offers stay, with a new soul and piece after them
    };
    // 5 + 5 and 6 + 5 offers gain one of each kind and end at 12 and 13. Three souls without
    // pieces give way to a new stock of 12, and 6 + 6 stay as they are.
    for (const auto [pieces, souls, state, kept] :
         {Case{5, 5, "e|e|e|e|e|e|h|h|h|h|h|h", true}, Case{6, 5, "e|e|e|e|e|e|e|h|h|h|h|h|h", true},
          Case{0, 3, "e|e|e|e|e|e|h|h|h|h|h|h", false}, Case{6, 6, "e|e|e|e|e|e|h|h|h|h|h|h", true}}) {
        SCOPED_TRACE(testing::Message() << pieces << " pieces, " << souls << " souls");
        pack = false;
        DataControl::SetShopItems({}, {}, "ei_");
        // The stock is made late on the day before, so the opening on the 10th finds a new day.
        Trust("2024-03-09 22:00:00");
        crystals().ShowShop();
        Step();
        // Cells 0 to 4 are souls, so cell 6 is piece 1 and cell 3 is soul 3 in the stored lists,
        // the indexes that are looked for below.
        crystals()._items[6]->SetSoldout(true);  // the second piece
        crystals()._items[3]->SetSoldout(true);  // the fourth soul
        crystals().OnClickClose();
        auto items = DataControl::GetShopItems("ei_");
        auto mohuns = DataControl::GetShopMoHuns("ei_");
        // The shop made five of each, so resize() can cut down but not supply a sixth; for six,
        // all five stay and one more is appended.
        items.resize(pieces == 6 ? 5 : pieces);
        if (pieces == 6) items.push_back(items[0]);
        mohuns.resize(souls == 6 ? 5 : souls);
        if (souls == 6) mohuns.push_back(MoHun::GenerateMoHunBuType(eMoHunType{1}));
        DataControl::SetShopItems(items, mohuns, "ei_");
        const int64_t stamp = DataControl::GetLastRefreshYSJShopTime();
        DataControl::SetYSJRefreshTime(6);

        pack = true;
        Trust("2024-03-10 08:00:00");
        crystals().ShowShop();
        Step();
        EXPECT_EQ(Store("ei_"), state);
        // Topping up needs at least one piece and at most eleven offers in all.
        const bool topped_up = kept && pieces + souls <= 11;
        const auto stored = DataControl::GetShopItems("ei_");
        const auto stored_souls = DataControl::GetShopMoHuns("ei_");
        if (kept) {
            for (int i = 0; i < pieces; ++i) {
                EXPECT_EQ(stored[i]->_descname, items[i]->_descname) << i;
                EXPECT_EQ(stored[i]->_locked, i == 1) << i;
            }
            for (int k = 0; k < souls; ++k) EXPECT_EQ(stored_souls[k]->_locked, k == 3) << k;
        }
        // The additions stand at the back of both lists. They have to be unsold, so no mark may
        // spread to them from the offers already there.
        if (topped_up) {
            EXPECT_FALSE(stored.back()->_locked);
            EXPECT_FALSE(stored_souls.back()->_locked);
            EXPECT_EQ(dynamic_cast<const Equipment&>(*stored.back())._data._quality, 5);
        }
        EXPECT_EQ(crystals()._free_refresh, kept && !topped_up) << "any new stock uses the free refresh";
        const int64_t opened = DateTime{2024, 3, 10, 8}.ToSeconds();
        // Topping up counts as a new stock and is stamped with this opening. The untouched stock
        // of twelve keeps the stamp of the day before, and with it the free refresh.
        EXPECT_EQ(DataControl::GetLastRefreshYSJShopTime(), kept && !topped_up ? stamp : opened);
        // The six paid refreshes stored above would make it 40; the new day has put them back to 0
        // in every case.
        EXPECT_EQ(YeShuiJingShopDlg::GetRefreshCost(), 10);
        crystals().OnClickClose();
    }
    TestBed::Instance()->_force_avg_lv = 0;
}

// A free refresh takes nothing; a paid one takes its price, shows the crystals left and counts; one short of the
// price is refused by the bag and by the shop, with the question left open.
TEST_F(Shops, ANightCrystalRefreshIsFreeOncePaidOrRefusedWithNothingChanged) {
    struct Case {
        bool free;
        int paid, crystals;
        bool done;
        int left, paid_after;
    };
    // After three paid refreshes the price is 25, which leaves 50 - 25 = 25. After two it is 20,
    // one more than the 19 in the bag. The free one leaves all 5.
    for (const auto [free, paid, crystal_count, done, left, paid_after] :
         {Case{false, 3, 50, true, 25, 4}, Case{false, 2, 19, false, 19, 2}, Case{true, 0, 5, true, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << "free " << free << ", " << crystal_count << " crystals");
        // An empty purse and an empty stock.
        MaterialBag::Instance()->ConsumeYeShuiJing(MaterialBag::Instance()->GetItemCount(YeShuiJing));
        DataControl::SetShopItems({}, {}, "ei_");
        // The free case makes its stock a day early, so the opening on the 10th finds a new day.
        // The others make it that morning and open again on the same day.
        Trust(free ? "2024-03-09 09:00:00" : "2024-03-10 09:00:00");
        crystals().ShowShop();
        Step();
        crystals().OnClickClose();
        MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(YeShuiJing, crystal_count, 0), false);
        Trust("2024-03-10 14:00:00");
        crystals().ShowShop();
        Step();
        ASSERT_EQ(crystals()._free_refresh, free);
        // Set once the shop is open, as an opening on a new day would put the count back to 0.
        DataControl::SetYSJRefreshTime(paid);
        const std::string stock = DataControl::GetShopItemStr("ei_");
        const int64_t stamp = DataControl::GetLastRefreshYSJShopTime();
        crystals().OnClickRefresh();
        Step();
        ASSERT_TRUE(crystals()._confirm_reset_dlg->active());
        EXPECT_EQ(crystals()._free_refresh_part->active(), free);
        TakeTips();
        crystals().OnClickConfirmReset();
        const std::string short_of = text::Get("tip_no_yeshuijing");
        // A vector built from a count and a value: no tips after a refresh, two equal ones after a
        // refusal.
        const std::vector<std::string> tips(done ? 0 : 2, short_of);  // the bag's, then the shop's
        EXPECT_EQ(TakeTips(), tips);
        EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YeShuiJing), left);
        EXPECT_EQ(crystals()._yeshuijing_lb->text(), std::to_string(left));
        EXPECT_EQ(DataControl::GetYSJRefreshTime(), paid_after);
        EXPECT_EQ(DataControl::GetShopItemStr("ei_") != stock, done);
        EXPECT_EQ(Store("ei_"), "e|e|e|e|e|h|h|h|h|h");
        const int64_t refreshed = DateTime{2024, 3, 10, 14}.ToSeconds();
        EXPECT_EQ(DataControl::GetLastRefreshYSJShopTime(), done ? refreshed : stamp);
        // Holds in all three cases: the free refresh has been used, and the other two never had
        // one.
        EXPECT_FALSE(crystals()._free_refresh);
        EXPECT_EQ(crystals()._confirm_reset_dlg->active(), !done);
    }
}

// Souls in the upper row and pieces in the lower, each row in stock order, on every screen shape, also with the
// thirteen offers of a topped-up stock of eleven.
TEST_F(Shops, NightCrystalOffersLieSoulsAbovePiecesInStockOrderOnEveryScreen) {
    crystals().ShowShop();
    Step();
    const auto mohuns = DataControl::GetShopMoHuns("ei_");
    auto pieces = DataControl::GetShopItems("ei_");
    ASSERT_EQ(mohuns.size(), 5u);
    auto more_souls = mohuns;
    // Repeats offers that are there already. The layout depends on how many there are, and six
    // souls with seven pieces make the thirteen.
    more_souls.push_back(mohuns[0]);
    auto more_pieces = pieces;
    more_pieces.push_back(pieces[0]);
    more_pieces.push_back(pieces[1]);
    for (const ScreenShape& shape : kScreenShapes) {
        shape.Take();
        for (const auto& [items, souls] : {std::pair{pieces, mohuns}, std::pair{more_pieces, more_souls}}) {
            SCOPED_TRACE(testing::Message() << shape.Name() << ", " << items.size() + souls.size() << " offers");
            // Puts the stock on show directly, so each screen shape is tried with exactly these
            // offers.
            crystals().SetShopItem(items, souls);
            // Gives the layout a few frames to settle before the places are read.
            RunFor(0.1f);
            ASSERT_EQ(crystals()._items.size(), items.size() + souls.size());
            std::vector<Rect> places;
            for (const Ref<RewardItemControl>& cell : crystals()._items) {
                places.push_back(probe::ScreenRect(cell->object()));
                EXPECT_TRUE(cell->_name->object().active());
            }
            for (size_t i = 0; i < places.size(); ++i) {
                const bool soul = i < souls.size();
                EXPECT_EQ(IsSoul(*crystals()._items[i]), soul) << i;
                EXPECT_GE(places[i].min.x, 0) << i;
                EXPECT_LE(places[i].max.x, shape.size.x) << i;
                if (soul) {
                    // Screen y grows upwards here, so the lower edge of every soul has to lie
                    // above the upper edge of the last piece.
                    EXPECT_GT(places[i].min.y, places.back().max.y) << i;
                }
                // Leaves out the step from the last soul to the first piece, where the row
                // changes, and the last offer, which has no neighbour.
                if (i + 1 != souls.size() && i + 1 < places.size()) {
                    EXPECT_LE(places[i].max.x, places[i + 1].min.x) << i;
                }
            }
        }
    }
}

// Quick refresh skips the question, except where a refresh would throw away an unsold primordial
// piece.
TEST_F(Shops, QuickRefreshStillAsksWhileAnUnsoldPrimordialPieceIsOnOffer) {
    crystals().ShowShop();
    Step();
    crystals().OnClickChangeYYQuickRefresh();
    EXPECT_TRUE(DataControl::GetYYShopQuickRefresh());
    MaterialBag::Instance()->AddItem(EquipMatItem::GenerateEquipMatByType(YeShuiJing, 100, 0), false);
    auto& piece = dynamic_cast<Equipment&>(*Cell(crystals()._items, IsPiece).GetItem());
    // Changes the item on show itself, so the shop has to look at its current offers when refresh
    // is clicked.
    piece._data._yuangu = EquipmentData::kPrimordial;
    crystals().OnClickRefresh();
    Step();
    EXPECT_TRUE(crystals()._confirm_reset_dlg->active());
    EXPECT_TRUE(crystals()._tip_unsold_taigu->active());
    crystals().OnClickCloseConfirmDlg();

    piece._data._yuangu = 0;
    // The same offer without the mark: the click now pays the first price at once, 100 - 10 = 90.
    crystals().OnClickRefresh();
    EXPECT_FALSE(crystals()._confirm_reset_dlg->active());
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YeShuiJing), 90);
    EXPECT_EQ(DataControl::GetYSJRefreshTime(), 1);

    // A primordial piece already sold is nothing to lose.
    for (const Ref<RewardItemControl>& cell : crystals()._items) {
        if (auto* other = dynamic_cast<Equipment*>(cell->GetItem().get())) other->_data._yuangu = 0;
    }
    RewardItemControl& sold = Cell(crystals()._items, IsPiece);
    dynamic_cast<Equipment&>(*sold.GetItem())._data._yuangu = EquipmentData::kPrimordial;
    sold.SetSoldout(true);
    const auto stocked = crystals()._items.back()->GetItem();
    crystals().OnClickRefresh();
    Step();
    EXPECT_FALSE(crystals()._confirm_reset_dlg->active());
    EXPECT_FALSE(crystals()._tip_unsold_taigu->active());
    EXPECT_NE(crystals()._items.back()->GetItem(), stocked);
    // The second paid refresh costs 15: 90 - 15 = 75.
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YeShuiJing), 75);

    // With quick refresh off the shop asks, priced and without the warning.
    crystals().OnClickChangeYYQuickRefresh();
    // Cleared again for the stock that the last refresh drew, as a primordial piece in it would
    // bring up the warning.
    for (const Ref<RewardItemControl>& cell : crystals()._items) {
        if (auto* other = dynamic_cast<Equipment*>(cell->GetItem().get())) other->_data._yuangu = 0;
    }
    crystals().OnClickRefresh();
    Step();
    EXPECT_TRUE(crystals()._confirm_reset_dlg->active());
    EXPECT_FALSE(crystals()._tip_unsold_taigu->active());
    EXPECT_TRUE(crystals()._cost_diamond_refresh_part->active());
    // Two refreshes have been paid, so the third costs 20. The question is not answered, and the
    // 75 crystals stay.
    EXPECT_EQ(crystals()._reset_cost->text(), "20");
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YeShuiJing), 75);
}

TEST_F(Shops, NightCrystalsOfEveryStackPayForWhatTheyAfford) {
    // The bags are made anew by a restart.
    const auto bag = []() -> MaterialBag& { return *MaterialBag::Instance(); };
    // Lists the count of each crystal stack in bag order, so the checks see how a payment is
    // spread and not just the total.
    const auto crystal_stacks = [&] {
        std::vector<int> counts;
        for (const auto& stack : bag().GetItems()) {
            if (stack->_type == YeShuiJing) counts.push_back(stack->_count);
        }
        return counts;
    };
    crystals().ShowShop();
    Step();
    const int price = MoHun::GetYeShuiJingPrice(Cell(crystals()._items, IsSoul).GetMoHun()->_type);
    // Crystals that an earlier save left in two stacks; one short in all: refused, every stack kept.
    for (const auto& [key, count, pos] : {std::tuple{"mbag_item0", price - 201, 0}, {"mbag_item1", 200, 5}}) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(YeShuiJing, count, 0);
        stack->_bag_pos = pos;
        store::Set(key, StoredText(*stack));
    }
    // Loads the bag from the stacks just stored. The shop's stock comes back from its store as
    // well, so the first soul still has the price read above.
    Restart();
    crystals().ShowShop();
    Step();
    RewardItemControl& soul_cell = Cell(crystals()._items, IsSoul);
    ASSERT_THAT(crystal_stacks(), ElementsAre(price - 201, 200));
    soul_cell.OnClicked();
    Step();
    TakeTips();
    Tap("soul_buy");
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_no_yeshuijing")));
    EXPECT_FALSE(soul_cell.IsSoldout());
    EXPECT_THAT(crystal_stacks(), ElementsAre(price - 201, 200));

    // Enough in all, though not in the first stack: the first is used up and the rest comes from the next.
    bag().GetItems().back()->AddItemCount(101);
    // The pop-up is still open from the refusal, so its button can be tapped again after the shop
    // has refreshed what it shows.
    crystals().RefreshSellInfo();
    Step();
    Tap("soul_buy");
    EXPECT_TRUE(soul_cell.IsSoldout());
    EXPECT_THAT(crystal_stacks(), ElementsAre(100));
    ASSERT_EQ(SoulBag::Instance()->GetMoHunList(eCharType::All).size(), 1u);

    // A paid refresh takes from what is left.
    crystals().OnClickClose();
    crystals().OnClickRefresh();
    Step();
    crystals().OnClickConfirmReset();
    EXPECT_EQ(bag().GetItemCount(YeShuiJing), 90);
    EXPECT_EQ(DataControl::GetYSJRefreshTime(), 1);
    // A second restart reads the bag back from the store, which shows that the payment was saved
    // and not merely taken from the bag in memory.
    Restart();
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(YeShuiJing), 90);
}

// The option belongs to the gold shop and to stacks: pieces keep their pop-up there, and the
// pedlar's stacks ignore it.
TEST_F(Shops, QuickBuyTakesAMaterialAtATapOnlyWhileTheGeneralStoreShows) {
    data().SetGold(1e7);
    gold().ShowShop();
    Step();
    gold().OnClickChangeQuickBuy();
    EXPECT_TRUE(DataControl::GetShopQuickBuy());
    RewardItemControl& stack_cell = Cell(gold()._items, IsStack);
    stack_cell.OnClicked();
    Step();
    EXPECT_TRUE(stack_cell.IsSoldout());
    EXPECT_FALSE(SingleMatShow::Instance()->_dlg->active());
    // A piece still opens its pop-up.
    Cell(gold()._items, IsPiece).OnClicked();
    Step();
    EXPECT_TRUE(Shown("equipment_buy"));
    SingleItemShowControl::Instance()->OnClickClose();

    // Quick buy stays on while the gold shop closes, so the pedlar opening a pop-up shows that the
    // option alone isn't enough.
    gold().OnClickClose();
    pedlar().ShowShop();
    Step();
    RewardItemControl& pedlar_stack = *pedlar()._items[0];
    pedlar_stack.OnClicked();
    Step();
    EXPECT_FALSE(pedlar_stack.IsSoldout());
    EXPECT_TRUE(SingleMatShow::Instance()->_dlg->active());
}

// Two tiers of eight: a rune, potential stones, two gems and four pieces; the first tier for gold, the second for
// diamonds with more of each. Nothing of it is stored.
TEST_F(Shops, ThePedlarsTwoTiersHoldTheirWaresInOrderAndCountsThatGrowWithTheTier) {
    TestBed::Instance()->_force_avg_lv = 30;  // above the quality caps
    std::set<int> qualities;
    for (int round = 0; round < 12; ++round) {
        // Clears the pedlar's offers, as otherwise each round would show the same ones again.
        MapControl::Instance()->_evenice_trader_appeared.Emit();
        pedlar().ShowShop();
        ASSERT_EQ(pedlar()._items.size(), 16u);
        for (int j = 0; j < 16; ++j) {
            SCOPED_TRACE(j);
            // Offer 10, for example, is in tier 1 at place 2, a gem for diamonds.
            const int tier = j / 8, at = j % 8;
            const RewardItemControl& cell = *pedlar()._items[j];
            EXPECT_EQ(cell.coin_type(), tier == 0 ? eShopCoinType::Gold : eShopCoinType::Diamond);
            EXPECT_FALSE(cell._name->object().active()) << "its offers show no names";
            // Null for the pieces at places 4 to 7, which are dealt with before the pointer is
            // checked and used.
            const auto* stack = dynamic_cast<const EquipMatItem*>(cell.GetItem().get());
            if (at >= 4) {
                ASSERT_TRUE(IsPiece(cell));
                qualities.insert(dynamic_cast<const Equipment&>(*cell.GetItem())._data._quality);
                continue;
            }
            ASSERT_TRUE(stack);
            // A rune comes 5 to 7 at a time for gold and, with 2 more for the second tier, 7 to 9
            // for diamonds.
            if (at == 0) {
                EXPECT_GE(ToInt(stack->_type), 309);
                EXPECT_LE(ToInt(stack->_type), 313);
                EXPECT_GE(stack->_count, 5 + 2 * tier);
                EXPECT_LE(stack->_count, 7 + 2 * tier);
            } else if (at == 1) {
                EXPECT_EQ(stack->_type, QianNengShi);
                EXPECT_GE(stack->_count, 2 + 2 * tier);
                EXPECT_LE(stack->_count, 4 + 2 * tier);
            } else {
                EXPECT_TRUE(IsGem(stack->_type));
                EXPECT_GE(stack->_count, 1 + tier);
                EXPECT_LE(stack->_count, 2 + tier);
                EXPECT_GE(stack->_star, 1);
                EXPECT_LE(stack->_star, 2);
            }
        }
        pedlar().OnClickClose();
    }
    // Twelve rounds of eight pieces make 96, enough for both qualities to turn up; any other
    // quality would fail as well.
    EXPECT_EQ(qualities, (std::set{4, 5}));
    EXPECT_EQ(Store("ei_"), "");
    TestBed::Instance()->_force_avg_lv = 0;
}

TEST_F(Shops, ThePedlarBringsNewWaresEachTimeTheRoadBringsHim) {
    pedlar().ShowShop();
    Step();
    const auto first = pedlar()._items[0]->GetItem();
    pedlar().OnClickClose();
    // The signal by itself has to renew the wares: ResetItems() isn't called here, and closing and
    // reopening alone would bring back the same offers.
    MapControl::Instance()->_evenice_trader_appeared.Emit();
    pedlar().ShowShop();
    EXPECT_NE(pedlar()._items[0]->GetItem(), first);
}

}  // namespace
