/*
 * Plays purchases through the store, the payment sandbox and the server, then checks what the hero
 * holds, what was counted and what the screen shows. A purchase runs from a store button or
 * ReadyBuy, through the payment choice where there is one, to the pay route; a paid order comes
 * back through the pay check or, while offline, at once. Most grants are judged by comparing
 * snapshots from Hold(), while other tests replace hooks such as _pay or _grant, or call
 * OnBuySuccess and Grant directly. Limits are written to DataControl, and Restart() followed by
 * Prepare() opens the store anew on them.
 */
#include <gmock/gmock.h>

#include "core/test_bed.h"
#include "core/widgets/button_state.h"
#include "items/equipment/equipment.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/realname/buy_forbid.h"
#include "pay_test.h"
#include "platform/net/http.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "shop/store/buy_diamond_button.h"
#include "shop/store/total_pay_reward_item.h"
#include "support/ground.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/things/show_hand_get_hud.h"

namespace {

using catalogue::eGrant;
using T = eEquipMatItemType;

// One product's expected effect, as the difference between two snapshots. The numbers are gains
// and not totals, so a row holds whatever the hero owned before.
struct Goods {
    eGrant product;
    int diamonds;
    double gold;
    int pieces;
    std::vector<std::tuple<T, int, int>> stacks;  // type, star, count
    // Runs after the grant, so it reads the saved state at that moment. Plain diamond packs have
    // no limit to look up and simply return true.
    std::function<bool()> recorded;               // the limit's store key
};

// One gem of each of the five colours at the given star. Gems(8) therefore stands for five
// separate stacks of one, which is how the snapshots key them: by type and star.
std::vector<std::tuple<T, int, int>> Gems(int star) {
    return {{T::Gem_Red, star, 1},
            {T::Gem_Green, star, 1},
            {T::Gem_Blue, star, 1},
            {T::Gem_Yellow, star, 1},
            {T::Gem_Orange, star, 1}};
}

// The first list has a fixed type, so a call can pass it as a braced literal; the later ones are
// deduced and must already be vectors, as Gems() returns.
template <class... Lists>
std::vector<std::tuple<T, int, int>> Join(std::vector<std::tuple<T, int, int>> first, const Lists&... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    // The first list came in by value, so the appended copy is the function's own and the caller's
    // list is untouched. Join({{T::DaKongQi, 0, 3}}, Gems(8)) yields six entries.
    return first;
}

// What each product hands over, written out again here rather than read from the store's own table.
std::vector<Goods> Catalogue() {
    // Several checks compare a count with exactly 1, such as "328_4" or "HD68_0", so the rows hold
    // for a save in which these products have not been bought yet, with each row granted once. The
    // First68 row also wants at least two cleared fields, because that pack brings a field as well
    // as diamonds.
    return {
        // The card's first daily reward comes with it.
        {eGrant::YueKa,
         300 + 50,
         50000,
         0,
         {{T::MoHuaZhiHe, 0, 1}, {T::YeShuiJing, 0, 200}, {T::YiShiYunTie, 0, 1}},
         [] { return DataControl::GetYueKa() > 0 && DataControl::GetYueKaRewardGot() > 0; }},
        {eGrant::First6, 120, 0, 1, {}, [] { return DataControl::GetBuyFirst("6"); }},
        {eGrant::First68,
         1360,
         0,
         0,
         {},
         [] { return DataControl::GetBuyFirst("68") && DataControl::GetFieldCountClear() >= 2; }},
        {eGrant::First328, 6560, 0, 0, Join({{T::DaKongQi, 0, 3}}, Gems(8)),
         [] { return DataControl::GetBuyFirstTime("328_4") == 1; }},
        {eGrant::Buy328YY, 6560, 0, 0, {{T::YeShuiJing, 0, 5000}}, [] { return DataControl::GetBuyFirst("328_yy"); }},
        {eGrant::HD68_0,
         1360,
         0,
         0,
         {{T::SkillRune_YeHuo, 0, 20},
          {T::SkillRune_HaoBo, 0, 20},
          {T::SkillRune_QingFeng, 0, 20},
          {T::SkillRune_JingLei, 0, 20},
          {T::SkillRune_MianBing, 0, 20},
          {T::Other_ExpBook2, 0, 200}},
         [] { return DataControl::GetBuyHD("HD68_0") == 1; }},
        {eGrant::HD68_1,
         1360,
         0,
         0,
         {{T::YuanGuSuiPian, 0, 120}, {T::HunZhuYuanPei, 0, 30}},
         [] { return DataControl::GetBuyHD("HD68_1") == 1; }},
        {eGrant::HD68_2, 1360, 0, 0, Join({{T::DaKongQi, 0, 1}}, Gems(5)),
         [] { return DataControl::GetBuyHD("HD68_2") == 1; }},
        {eGrant::HD68_3,
         1360,
         0,
         0,
         {{T::ZhiReRongHe, 0, 500}, {T::ZhiHanBinJing, 0, 500}},
         [] { return DataControl::GetBuyHD("HD68_3") == 1; }},
        {eGrant::HD68_4,
         1360,
         0,
         0,
         {{T::MoHuaZhiHe, 0, 25}, {T::XianRenZhangDeCi, 0, 150}, {T::YongYeZhiCi, 0, 150}},
         [] { return DataControl::GetBuyHD("HD68_4") == 1; }},
        {eGrant::HD68_5,
         1360,
         0,
         0,
         {{T::QianNengShi, 0, 100}, {T::YuanGuYuShi, 0, 100}},
         [] { return DataControl::GetBuyHD("HD68_5") == 1; }},
        // content/diamond_store.yaml
        {eGrant::Buy12, 120, 0, 0, {}, [] { return true; }},
        {eGrant::Buy30, 300, 0, 0, {}, [] { return true; }},
        {eGrant::Buy68, 700, 0, 0, {}, [] { return true; }},
        {eGrant::Buy328, 3500, 0, 0, {}, [] { return true; }},
        {eGrant::Buy648, 7000, 0, 0, {}, [] { return true; }},
    };
}

// Compares the whole change between two snapshots with the row, so a missing item fails and so
// does a surplus one. Gold is a double and is compared with a few units of rounding allowed; the
// other amounts must match exactly.
void ExpectGranted(const PayScene::Holdings& before, const PayScene::Holdings& after, const Goods& goods) {
    EXPECT_EQ(after.diamonds - before.diamonds, goods.diamonds);
    EXPECT_DOUBLE_EQ(after.gold - before.gold, goods.gold);
    EXPECT_EQ(after.pieces - before.pieces, goods.pieces);
    std::map<std::pair<T, int>, int> gained;
    // Keeps just the kinds whose count moved. A kind absent before counts as 0: going from no
    // stack to 3 gives 3, from 200 to 400 gives 200, and an unchanged stack is left out so that it
    // does not upset the map comparison below. A kind that disappeared altogether is not visited.
    for (const auto& [kind, count] : after.stacks) {
        const auto was = before.stacks.find(kind);
        if (const int more = count - (was == before.stacks.end() ? 0 : was->second); more != 0) gained[kind] = more;
    }
    std::map<std::pair<T, int>, int> wanted;
    // Adds up instead of assigning, so a row that lists the same type and star twice would expect
    // the sum.
    for (const auto& [type, star, count] : goods.stacks) wanted[{type, star}] += count;
    EXPECT_EQ(gained, wanted);
    EXPECT_TRUE(goods.recorded());
}

// Buys the whole catalogue in one running game. Limits, totals and holdings carry over from
// product to product, which is why goods are compared per purchase but prices as a growing sum.
TEST_F(PayScene, EveryProductGrantsItsGoodsOnceThroughTheServer) {
    ASSERT_GT(server.port(), 0);
    // The route number alternates 0, 1, 0, 1 through the catalogue, so both payment methods are
    // used without buying everything twice. The sum of prices is what the local and the server's
    // totals must reach.
    int route = 0, paid = 0;
    for (const Goods& goods : Catalogue()) {
        const auto& product = catalogue::ProductOf(goods.product);
        SCOPED_TRACE(std::string(product.ready_id));
        // A cooldown left from the previous round would hold back the pay check that fetches this
        // payment.
        cloud()._check_pay_cd = 0;
        const Holdings before = Hold();
        ASSERT_TRUE(PayInSandbox(goods.product, route++ % 2));
        // Diamonds serve as the signal that the grant has come, since every row gives some. The
        // half second after it lets the rest of the goods settle before the second snapshot is
        // taken.
        ASSERT_TRUE(Settle([&] { return Hold().diamonds != before.diamonds; }, 10));
        Idle(0.5f);
        const Holdings after = Hold();
        ExpectGranted(before, after, goods);
        paid += product.price;
        // The local total must rise by the price after each purchase. It is read before the
        // repeats below, and the server's total is compared with the same sum once the loop is
        // done.
        EXPECT_EQ(DataControl::GetTotalBuyPrice(), paid);

        // The answer again, the product named again, and another pay check: nothing more comes.
        plugin().PayResult("cur_item");
        // The plugin accepts both the placeholder "cur_item" and a product's base id as an answer.
        // Neither may grant again, because the payment they would confirm has already been
        // settled.
        plugin().PayResult(std::string(product.base_id));
        cloud()._check_pay_cd = 0;
        PayCheck::Instance()->CheckPay();
        Idle(3);
        EXPECT_EQ(Hold().diamonds, after.diamonds);
        EXPECT_EQ(Hold().stacks, after.stacks);
    }
    // The server counted every yuan once.
    EXPECT_EQ(DataControl::GetTotalPay(), paid);
}

// Covers the gap between paying and being granted. The first snapshot is taken before the payment
// and compared with one after the restart, so the test also depends on earlier grants surviving in
// the save.
TEST_F(PayScene, APaymentWhoseGameWasKilledBeforeThePayCheckIsGrantedOnceAtTheNextStart) {
    ASSERT_GT(server.port(), 0);
    int route = 0;
    for (const Goods& goods : Catalogue()) {
        SCOPED_TRACE(std::string(catalogue::ProductOf(goods.product).ready_id));
        const Holdings before = Hold();
        // The pay check waits out its cooldown, and the game is gone before it asks.
        cloud()._check_pay_cd = 30;
        // With 30 seconds of cooldown the payment succeeds but nothing is granted yet, which the
        // next line confirms. Without that, an early grant would make the restart prove nothing.
        ASSERT_TRUE(PayInSandbox(goods.product, route++ % 2));
        EXPECT_EQ(Hold().diamonds, before.diamonds);
        Restart();
        // Prepare must follow each Restart, and it has to be the adult account: a minor's spending
        // limit would refuse the larger packs of the later rounds.
        Prepare(kAdult);
        // The variants of the last run are gone: the server's final id says which pack it was.
        ASSERT_TRUE(Settle([&] { return Hold().diamonds != before.diamonds; }, 10));
        Idle(0.5f);
        ExpectGranted(before, Hold(), goods);
    }
    // One more start with nothing outstanding. Four idle seconds leave time for a pay check, and
    // neither the diamonds nor the pack's count may move.
    const Holdings granted = Hold();
    Restart();
    Prepare(kAdult);
    Idle(4);
    EXPECT_EQ(Hold().diamonds, granted.diamonds);
    EXPECT_EQ(DataControl::GetBuyHD("HD68_2"), 1);
}

// Three runs of the same entry: a server that answers, two dead addresses, and a dead main address
// with a live backup. The panel stays open in the first and third and closes with the link tip in
// the second.
TEST_F(PayScene, TheStorePurchaseEntryProbesTheServerThreeTimesAtMost) {
    flow().BuyHero("hero_pack");
    ASSERT_TRUE(Settle([] { return flow().PurchasePanelShown(); }, 2));
    // The local server answers {"s":1}: the panel waits for the platform store.
    Idle(2);
    EXPECT_TRUE(flow().PurchasePanelShown());
    // The platform store's own hooks leave the panel to its outcome, which here is a failure.
    flow().PrepareProductData();
    flow().ShowBuyDiamondDlg();
    flow().OnClosePurchase();
    EXPECT_TRUE(flow().PurchasePanelShown());
    // Empties the tips gathered so far, since the check below wants the failure tip and nothing
    // besides it.
    TakeTips();
    flow().OnBuyFailed();
    EXPECT_FALSE(flow().PurchasePanelShown());
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("ui_buy_failed")));
    // Port 1 on the local machine stands in for an unreachable server, so the main and the backup
    // address both fail.
    settings::Set("game_server", "http://127.0.0.1:1");
    settings::Set("game_server_backup", "http://127.0.0.1:1");
    Restart();
    Prepare(kAdult);
    TakeTips();
    flow().BuyHero("hero_pack");
    // Waits for the panel to close and for the last request to end. Checking the panel alone could
    // leave a try still in flight while the settings are changed below.
    ASSERT_TRUE(Settle([] { return !flow().PurchasePanelShown() && !http::Busy(); }, 10));
    Idle(0.5f);
    EXPECT_FALSE(flow().PurchasePanelShown());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("ui_link_failed")));
    // The second try goes to the backup.
    settings::Set("game_server_backup", server.host());
    Restart();
    Prepare(kAdult);
    TakeTips();
    flow().BuyHero("hero_pack");
    ASSERT_TRUE(Settle([] { return flow().PurchasePanelShown(); }, 2));
    Idle(4);
    EXPECT_TRUE(flow().PurchasePanelShown());
    EXPECT_THAT(TakeTips(), testing::Not(testing::Contains(text::Get("ui_link_failed"))));
}

// While offline the sandbox's own success is enough for a grant, with no pay check in between. The
// plugin's pending item is what guards it: it is used up by the grant, and later answers find it
// empty.
TEST_F(PayScene, WhileOfflineOnlyThePendingPaymentIsGrantedAndNothingIsQueued) {
    cloud()._svr_offline = true;
    const Holdings before = Hold();
    ASSERT_TRUE(PayInSandbox(eGrant::Buy12, 0));
    EXPECT_EQ(Hold().diamonds, before.diamonds + 120);
    EXPECT_TRUE(plugin()._cur_payitem.empty());
    // Repeated, or naming anything else with nothing pending: no grant and no empty record.
    for (const char* stray : {"Vellmoor_Buy12", "cur_item", "Vellmoor_Buy648", ""}) plugin().PayResult(stray);
    Idle(3);
    EXPECT_EQ(Hold().diamonds, before.diamonds + 120);
    // The total stays at the single 12 yuan purchase. A stray answer that was taken for a sale
    // would have raised it even if it granted no diamonds.
    EXPECT_EQ(DataControl::GetTotalBuyPrice(), 12);
    // The sandbox told the server nothing: once it is back, the pay check brings nothing.
    cloud()._svr_offline = false;
    cloud()._check_pay_cd = 0;
    PayCheck::Instance()->CheckPay();
    Idle(3);
    EXPECT_EQ(Hold().diamonds, before.diamonds + 120);

    // WeChat Pay needs the server.
    cloud()._svr_offline = true;
    TakeTips();
    // The choice of payment still opens while offline; the refusal comes when WeChat Pay is
    // picked, with a tip of its own and neither the panel nor the payment sheet left open.
    store().OnClickBuy(eGrant::Buy30);
    Step();
    store().OnClickChooseWXPay();
    EXPECT_FALSE(flow().PurchasePanelShown());
    EXPECT_FALSE(sandbox()._pay_sheet->active());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_wechat_unavailable")));
}

TEST_F(PayScene, FailedAndCancelledPaymentsCloseThePanelAndGrantNothing) {
    const Holdings before = Hold();
    // The first round fails the payment and the second cancels it. Both end in the same tip and a
    // closed panel.
    for (bool cancel : {false, true}) {
        store().OnClickBuy(eGrant::Buy68);
        Step();
        store().OnClickChooseAliPay();
        ASSERT_TRUE(Settle([] { return sandbox()._pay_sheet->active(); }, 5));
        EXPECT_TRUE(flow().PurchasePanelShown());
        TakeTips();
        cancel ? sandbox().OnClickCancel() : sandbox().OnClickFail();
        EXPECT_FALSE(flow().PurchasePanelShown());
        EXPECT_THAT(TakeTips(), testing::Contains(text::Get("ui_buy_failed")));
    }
    // The pay check runs with no cooldown after both rounds, so a payment that the server had
    // wrongly taken as made would show up here as diamonds.
    cloud()._check_pay_cd = 0;
    PayCheck::Instance()->CheckPay();
    Idle(3);
    EXPECT_EQ(Hold().diamonds, before.diamonds);
    EXPECT_EQ(DataControl::GetTotalBuyPrice(), 0);
}

// The providers are handed Chinese titles, but the sheet speaks the game's language, by either route.
TEST_F(PayScene, TheSheetNamesTheProductInTheGamesLanguage) {
    // The language is set per case, and each case runs once per payment method. YueKa appears in
    // both languages, which shows that the title follows the setting and not the product alone.
    const struct {
        eGrant product;
        Language language;
        const char* name;
    } kCases[] = {{eGrant::YueKa, Language::English, "Monthly card"},
                  {eGrant::HD68_2, Language::English, "Limited pack 3"},
                  {eGrant::First68, Language::English, "First purchase · Cactus field"},
                  {eGrant::Buy328YY, Language::English, "Gift of the Eternal Night"},
                  {eGrant::YueKa, Language::Chinese, "月卡"}};
    for (const auto& [product, language, name] : kCases) {
        text::SetLanguage(language);
        for (bool wechat : {false, true}) {
            SCOPED_TRACE(name);
            store().OnClickBuy(product);
            Step();
            // The sheet can be reached without a choice of method when the dialog does not open,
            // so the method is picked only if it is there to be picked.
            if (store()._choose_pay_dlg->active())
                wechat ? store().OnClickChooseWXPay() : store().OnClickChooseAliPay();
            ASSERT_TRUE(Settle([] { return sandbox()._pay_sheet->active(); }, 5));
            EXPECT_EQ(sandbox()._title_label->text(), name);
            // The sheet has to be closed before the next round; otherwise that round's wait would
            // be met by this one, still showing the old title.
            sandbox().OnClickCancel();
            Idle(0.5f);
        }
    }
    // The last case leaves the game in Chinese, and the language is set through a global call, so
    // it is put back for whatever runs next.
    text::SetLanguage(Language::English);
}

// Without the sandbox no sheet opens and nothing answers later, so the panel must be closed and
// the tip shown by the time the click returns. That is why nothing is waited for between the click
// and the checks.
TEST_F(PayScene, WithoutAPaymentAppThePaymentEndsAsFailedAtOnce) {
    PaySandbox::Install(false);
    TakeTips();
    store().OnClickBuy(eGrant::Buy12);
    Step();
    store().OnClickChooseAliPay();
    EXPECT_FALSE(flow().PurchasePanelShown());
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("ui_buy_failed")));
    // A prepay answer that lacks its order ends the same way.
    plugin().FinishPrepay("Vellmoor_Buy12", "app", "", "", "", "", "", "");
    EXPECT_FALSE(flow().PurchasePanelShown());
    // The sandbox is installed by a static call and not by this test's own object, so it is put
    // back by hand.
    PaySandbox::Install(true);
}

TEST_F(PayScene, TheStoreHandsOnlyItsOwnProductsToThePayRouteAndTheChoiceKeepsTheReadyId) {
    std::vector<std::tuple<std::string, std::string, int, int>> routed;
    // Takes the place of the real payment and keeps the arguments. An empty list then proves that
    // no payment was started.
    flow()._pay = [&](const std::string& id, const std::string& title, int cost, int type) {
        routed.emplace_back(id, title, cost, type);
    };
    // The choice shows the catalogue's price; closing it pays nothing and keeps the ready id.
    store().ReadyBuy("Vellmoor_Buy328");
    Step();
    EXPECT_EQ(store()._choose_pay_tip_price->text(), text::Format("ui_choose_pay_tip_price", 328));
    store().OnClickCloseChoosePayDlg();
    EXPECT_FALSE(store()._choose_pay_dlg->active());
    EXPECT_EQ(store()._ready_buy_id, "Vellmoor_Buy328");
    // An id that no button sells, or none, starts nothing.
    for (const char* ready : {"Vellmoor_FirstBuy68_6", "Vellmoor_FirstBuy68_9", ""}) {
        // Written straight into the field to test RealBuy alone, without the checks that ReadyBuy
        // makes first.
        store()._ready_buy_id = ready;
        store().RealBuy();
    }
    EXPECT_TRUE(routed.empty());
    // A refused purchase leaves the last ready id.
    store()._ready_buy_id = "Vellmoor_Buy12";
    Prepare(kMinor);
    store().ReadyBuy("Vellmoor_Buy648");
    Step();
    EXPECT_EQ(store()._ready_buy_id, "Vellmoor_Buy12");
    EXPECT_TRUE(routed.empty());
}

// The dot depends on a saved mark, "v3", which the first visit writes. Hiding and showing the
// limited packs must not bring the dot back once that mark exists.
TEST_F(PayScene, TheDiamondTabsDotGoesAtTheFirstVisitAndReviewModeHidesTheLimitedPacks) {
    ASSERT_TRUE(store()._tip_point);
    EXPECT_TRUE(store()._tip_point->active());
    store().ClickedDiamondTab();
    EXPECT_FALSE(store()._tip_point->active());
    EXPECT_TRUE(DataControl::IsClickedBuyDiamond("v3"));
    store().SetShenHe(true);
    EXPECT_FALSE(store()._buy_hd->active());
    EXPECT_FALSE(store()._buy_yongye->active());
    EXPECT_TRUE(store()._buy_normal->active());
    EXPECT_TRUE(store()._buy_yueka->active());
    store().SetShenHe(false);
    EXPECT_TRUE(store()._buy_hd->active());
    EXPECT_TRUE(store()._buy_yongye->active());
    EXPECT_FALSE(store()._tip_point->active());
}

// Two separate effects of one grant: the field count is 2 at once, while the tip is held back.
// Taking the tips beforehand keeps older ones out of both checks, and 2.5 seconds of idling clears
// the delay with some room.
TEST_F(PayScene, TheSecondFieldIsToldTwoSecondsAfterItsPack) {
    TakeTips();
    store().Grant(eGrant::First68);
    EXPECT_EQ(DataControl::GetFieldCountClear(), 2);
    EXPECT_THAT(TakeTips(), testing::Not(testing::Contains(text::Get("tip_get_field"))));
    Idle(2.5f);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_get_field")));
}

// The refusal has to come before the choice dialog and the purchase panel. The same account can
// still buy the 6 yuan pack, so it is the amount that is refused and not the account.
TEST_F(PayScene, AMinorsLimitRefusesBeforeAnyPayment) {
    Prepare(kMinor);
    store().OnClickBuy(eGrant::Buy648);
    Step();
    ASSERT_TRUE(BuyForbidTip::Instance()->showing());
    EXPECT_EQ(BuyForbidTip::Instance()->shown_index(), 1);
    EXPECT_FALSE(store()._choose_pay_dlg->active());
    EXPECT_FALSE(flow().PurchasePanelShown());
    // The notice shows the limit's text alone, and only its plain close.
    const auto& tips = BuyForbidTip::Instance()->tip_content();
    // The notice holds three texts and shows the one matching its index, here 1. The size is
    // asserted first because the next check reads the elements without a bounds check.
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_THAT(std::vector<bool>({tips[0]->active(), tips[1]->active(), tips[2]->active()}),
                testing::ElementsAre(false, true, false));
    EXPECT_FALSE(BuyForbidTip::Instance()->login_close_shown());
    // Closing it leads on to binding an account.
    ASSERT_FALSE(AccountManager::Instance()->_regist_bind_dlg->active());
    BuyForbidTip::Instance()->OnClickClose();
    Step();
    EXPECT_FALSE(BuyForbidTip::Instance()->showing());
    EXPECT_TRUE(AccountManager::Instance()->_regist_bind_dlg->active());
    AccountManager::Instance()->CancelBind();
    // A small pack is within the limit.
    store().OnClickBuy(eGrant::First6);
    Step();
    EXPECT_TRUE(store()._choose_pay_dlg->active());
}

TEST_F(PayScene, LimitedProductsStopAtTheirLimitAndAGiftGoesPastIt) {
    // One short of each limit: 9 of 10 for HD68_3 and 2 of 3 for the first-buy 328 pack. The
    // restart makes the buttons read these counts as the store opens.
    DataControl::SetBuyHD("HD68_3", 9);
    DataControl::SetBuyFirstTime("328_4", 2);
    Restart();
    Prepare(kAdult);
    EXPECT_EQ(store()._buy_hds[3]->_lb_lefttime->text(), text::Format("ui_left_time", 1)) << "one of ten left";
    store().OnClickBuy(eGrant::HD68_3);
    Step();
    EXPECT_TRUE(store()._choose_pay_dlg->active());
    store().OnClickCloseChoosePayDlg();
    // Grant raises the count from 9 to 10 and the button closes. It does not look at the limit
    // itself; that is the button's task, which is what lets the gift below go past it.
    store().Grant(eGrant::HD68_3);
    EXPECT_FALSE(store()._buy_hds[3]->valid());
    store().OnClickBuy(eGrant::HD68_3);
    Step();
    EXPECT_FALSE(store()._choose_pay_dlg->active());
    store().Grant(eGrant::First328);
    EXPECT_FALSE(store()._first_buys[2]->valid());
    store().OnClickBuy(eGrant::First328);
    Step();
    EXPECT_FALSE(store()._choose_pay_dlg->active());
    // The check-in's gift grants whatever the count says.
    CheckInCall::Instance()->_grant_purchase.Emit("FirstBuy68_4");
    EXPECT_EQ(DataControl::GetBuyHD("HD68_3"), 11);
}

TEST_F(PayScene, AFullBagLeavesTheGrantsGoodsAtTheHerosFeet) {
    Play();
    while (!equipment().IsFull()) ASSERT_TRUE(equipment().AddItem(BuyDiamondDlg::MakeFirst6Weapon(), false));
    // A different star for each stack keeps them from merging, so each takes a place of its own
    // and the loop ends with a full bag.
    for (int star = 0; !materials().IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(T::ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(materials().AddItem(stack, false));
    }
    // A full equipment bag refuses the button of the weapon pack, but a gift still gives it.
    TakeTips();
    store().OnClickBuy(eGrant::First6);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_max_bag")));
    store().Grant(eGrant::First6);
    store().Grant(eGrant::HD68_2);
    std::map<std::pair<T, int>, int> dropped;
    int weapons = 0;
    // A freshly made weapon of the same pack, used just to compare its unique id with what lies on
    // the ground.
    const auto pike = std::dynamic_pointer_cast<Equipment>(BuyDiamondDlg::MakeFirst6Weapon());
    for (MapDropItem* drop : GroundDrops()) {
        if (const auto stack = std::dynamic_pointer_cast<EquipMatItem>(drop->_item)) {
            // Gems are told apart by star; other materials are filed under 0, so the tool is found
            // under {DaKongQi, 0} whatever star the stack carries.
            dropped[{stack->_type, IsGem(stack->_type) ? stack->_star : 0}] += stack->_count;
        } else if (const auto piece = std::dynamic_pointer_cast<Equipment>(drop->_item)) {
            weapons +=
                piece->_data._type == eEquipmentType::Weapon_Pike && piece->_data._unique_id == pike->_data._unique_id;
        }
    }
    EXPECT_EQ(weapons, 1);
    // Six kinds: DaKongQi and five gem colours at star 5. The size is checked first because the
    // subscripts below would insert a missing kind and change it.
    EXPECT_EQ(dropped.size(), 6u);
    EXPECT_EQ((dropped[{T::DaKongQi, 0}]), 1);
    EXPECT_EQ((dropped[{T::Gem_Orange, 5}]), 1);
    // The purchases count as made although the goods did not fit in the bags.
    EXPECT_TRUE(DataControl::GetBuyFirst("6"));
    EXPECT_EQ(DataControl::GetBuyHD("HD68_2"), 1);
}

TEST_F(PayScene, ARecordAndAnUploadFollowEveryConfirmation) {
    std::vector<std::string> receipts;
    std::vector<int> uploads;
    flow()._receipt_due.Connect(*this, [&](const std::string& r) { receipts.push_back(r); });
    flow()._upload_due.Connect(*this, [&](int type) { uploads.push_back(type); });
    // A confirmation lifts the save version by 1000, so 7 becomes 1007.
    data().SetSaveVersion(7);
    flow().OnBuySuccess("Vellmoor_Buy30");
    EXPECT_EQ(data().GetSaveVersion(), 1007);
    // The first number selects the limited pack behind the shared 68 yuan id. With 3,
    // "Vellmoor_FirstBuy68" is granted as HD68_2 and recorded as "Vellmoor_FirstBuy68_3".
    flow()._variants = {3, 0};
    flow().OnBuySuccess("Vellmoor_FirstBuy68");
    flow().OnBuySuccess("Vellmoor_Unknown");
    Idle(2.5f);
    EXPECT_THAT(receipts, testing::ElementsAre("Vellmoor_Buy30", "Vellmoor_FirstBuy68_3", "Vellmoor_Unknown"));
    EXPECT_THAT(uploads, testing::ElementsAre(1, 1, 1));
    // An id outside the catalogue still gets its record and its upload, and adds 999 to the total:
    // 30 + 68 + 999 = 1097.
    EXPECT_EQ(DataControl::GetTotalBuyPrice(), 30 + 68 + 999);
    EXPECT_EQ(DataControl::GetBuyHD("HD68_2"), 1);
}

}  // namespace

namespace {

TEST_F(PayScene, ASpendingRewardGoesByTheServersTotalAndAFullBagDropsItsGems) {
    Play();
    Idle(2);
    for (int star = 0; !materials().IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(T::ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(materials().AddItem(stack, false));
    }
    // content/diamond_store.yaml: row 3 wants 500 yuan and gives 500000 gold and a star-8 gem of each colour.
    TotalPayRewardItem& row = *store()._total_pay_reward_items.at(3);
    // One yuan below the row's 500. The click must give the refusal tip and leave the row
    // unclaimed.
    DataControl::SetTotalPay(499);
    store().RefreshTotalPayRewards();
    TakeTips();
    row.OnClickGet();
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_cannot_get")));
    EXPECT_FALSE(DataControl::IsTotalPayRewardGot(3));
    // The badge counts the three rows below 499; the local total plays no part.
    DataControl::AddTotalBuyPrice(10000);
    store().RefreshTotalPayRewards();
    EXPECT_EQ(store()._total_pay_valid_count->text(), "3");

    DataControl::SetTotalPay(500);
    store().RefreshTotalPayRewards();
    EXPECT_EQ(store()._total_pay_valid_count->text(), "4");
    const double gold = data().GetGold();
    EXPECT_EQ(row._get_btn_text->text(), text::Get("ui_total_pay_get"));
    EXPECT_FALSE(row._already_got->active());
    // Clicked twice on purpose: the gold below may have grown by 500000 once, not twice.
    row.OnClickGet();
    row.OnClickGet();
    EXPECT_TRUE(DataControl::IsTotalPayRewardGot(3));
    // A claimed row keeps its button, spent, and says so.
    EXPECT_TRUE(row._get_btn->object().active());
    EXPECT_FALSE(row._get_btn->available());
    EXPECT_EQ(row._get_btn_text->text(), text::Get("ui_already_got"));
    EXPECT_TRUE(row._already_got->active());
    EXPECT_DOUBLE_EQ(data().GetGold(), gold + 500000);
    int gems = 0;
    for (MapDropItem* drop : GroundDrops()) {
        if (const auto stack = std::dynamic_pointer_cast<EquipMatItem>(drop->_item)) {
            // The condition covers the whole conjunction, so a drop adds its count if it is a gem
            // at star 8 and 0 otherwise. The ShouGu stacks used as filler are not gems and stay
            // out of the sum.
            gems += IsGem(stack->_type) && stack->_star == 8 ? stack->_count : 0;
        }
    }
    EXPECT_EQ(gems, 5);
}

}  // namespace

namespace {

using catalogue::eGrant;
using Routed = std::tuple<std::string, std::string, int, int>;

// The store's start of a purchase, with what reaches the pay route kept instead of paid.
struct StoreRoute : PayScene {
    std::vector<Routed> routed;
    // The base set-up has to run first, since it prepares the scene whose flow is hooked here. The
    // hook writes to the fixture's own list, so tests clear that list between steps.
    void SetUp() override {
        PayScene::SetUp();
        flow()._pay = [this](const std::string& id, const std::string& title, int cost, int type) {
            routed.emplace_back(id, title, cost, type);
        };
    }
    // These three values live outside the fixture and stay as they were last set, so they are set
    // together for each case and none is inherited from the one before.
    static void Build(const char* platform, bool android_editor, eAndroidPlatform store_app) {
        settings::Set("platform", platform);
        TestBed::Instance()->_android_editor = android_editor;
        TestBed::Instance()->_android_platform = store_app;
    }
};

// Only Android outside the channels, or the editor standing in for it, asks how to pay; elsewhere the route gets the
// method last chosen in this run.
TEST_F(StoreRoute, OnlyThePlainAndroidBuildAsksHowToPay) {
    const struct {
        const char* platform;
        bool android_editor;
        eAndroidPlatform store_app;
        int chosen_before;
        bool asks;
    } kCases[] = {
        {"Editor", true, eAndroidPlatform::Tap, 0, true},       {"Editor", false, eAndroidPlatform::Tap, 0, false},
        {"IPhone", false, eAndroidPlatform::Tap, 0, false},     {"Android", false, eAndroidPlatform::HuaWei, 0, false},
        {"Android", false, eAndroidPlatform::HuaWei, 1, false}, {"Android", false, eAndroidPlatform::Tap, 0, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.platform) + (c.android_editor ? " as Android" : ""));
        Build(c.platform, c.android_editor, c.store_app);
        // The method is set before the purchase because builds that do not ask pass it on as it
        // is: the second HuaWei case sets 1 and expects 1 as the route's last value.
        flow().SetAndroidPayType(c.chosen_before);
        routed.clear();
        store().ReadyBuy("Vellmoor_Buy12");
        Step();
        EXPECT_EQ(store()._ready_buy_id, "Vellmoor_Buy12");
        EXPECT_EQ(store()._choose_pay_dlg->active(), c.asks);
        if (c.asks) {
            EXPECT_TRUE(routed.empty());
            EXPECT_EQ(store()._choose_pay_tip_price->text(), text::Format("ui_choose_pay_tip_price", 12));
            store().OnClickCloseChoosePayDlg();
        } else {
            EXPECT_THAT(routed, testing::ElementsAre(Routed{"Vellmoor_Buy12", "紫晶：12元", 12, c.chosen_before}));
        }
    }
    // A closed choice pays nothing and keeps the method; Alipay after WeChat Pay pays with Alipay.
    Build("Android", false, eAndroidPlatform::Tap);
    flow().SetAndroidPayType(1);
    routed.clear();
    store().ReadyBuy("Vellmoor_Buy30");
    Step();
    store().OnClickCloseChoosePayDlg();
    EXPECT_TRUE(routed.empty());
    EXPECT_EQ(flow()._android_pay_type, 1);
    EXPECT_EQ(store()._ready_buy_id, "Vellmoor_Buy30");
    // Works without a new ReadyBuy because the closed dialog left "Vellmoor_Buy30" as the ready
    // id. Picking Alipay changes the method from 1 to 0 before the route is called.
    store().OnClickChooseAliPay();
    EXPECT_EQ(flow()._android_pay_type, 0);
    EXPECT_THAT(routed, testing::ElementsAre(Routed{"Vellmoor_Buy30", "紫晶：30元", 30, 0}));
}

// Each pay operation sets its own variant and leaves the other; the ready id stays for a second payment.
TEST_F(StoreRoute, EachProductSetsOnlyItsOwnVariant) {
    Build("IPhone", false, eAndroidPlatform::Tap);
    flow()._variants = {4, 0};
    // The rows form a chain and must run in this order, each expecting what the previous one left
    // plus its own change. From {4, 0}, the eternal-night pack sets the 328 variant to 1,
    // FirstBuy68 sets the 68 variant to 0, First328 returns the other to 0, and "FirstBuy68_5"
    // sets 6. Plain diamonds and the 6 yuan pack change neither.
    const struct {
        const char* ready;
        Routed paid;
        int buy68, buy328;
    } kSteps[] = {
        {"Vellmoor_First328_YY", {"Vellmoor_First328", "永夜礼遇", 328, 0}, 4, 1},
        {"Vellmoor_Buy68", {"Vellmoor_Buy68", "紫晶：68元", 68, 0}, 4, 1},
        {"Vellmoor_FirstBuy68", {"Vellmoor_FirstBuy68", "紫晶：首充68元", 68, 0}, 0, 1},
        {"Vellmoor_First328", {"Vellmoor_First328", "紫晶：首充328元", 328, 0}, 0, 0},
        {"Vellmoor_FirstBuy68_5", {"Vellmoor_FirstBuy68", "特惠活动（6）", 68, 0}, 6, 0},
        {"Vellmoor_FirstBuy6", {"Vellmoor_FirstBuy6", "紫晶：首充6元", 6, 0}, 6, 0},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.ready);
        routed.clear();
        store().ReadyBuy(step.ready);
        EXPECT_THAT(routed, testing::ElementsAre(step.paid));
        EXPECT_EQ(flow()._variants.buy68_type, step.buy68);
        EXPECT_EQ(flow()._variants.buy328_type, step.buy328);
    }
    // Store ids count the limited packs from 0 and final ids from 1. Ready id "_5" set the variant
    // to 6, and the final id carries that 6.
    EXPECT_EQ(flow().GetFinalPayItem("Vellmoor_FirstBuy68"), "Vellmoor_FirstBuy68_6");
    store().RealBuy();
    EXPECT_EQ(store()._ready_buy_id, "Vellmoor_FirstBuy6");
    // Two equal entries, because the list was not cleared after the last step: one from that
    // step's ReadyBuy and one from calling RealBuy again with the id it kept.
    EXPECT_THAT(routed, testing::ElementsAre(kSteps[5].paid, kSteps[5].paid));
    // What no button sells passes the spending gate and is kept, but starts no payment and no tip.
    routed.clear();
    TakeTips();
    for (const char* ready : {"Vellmoor_FirstBuy68_6", "Vellmoor_FirstBuy68_9", "Foo"}) store().ReadyBuy(ready);
    EXPECT_EQ(store()._ready_buy_id, "Foo");
    EXPECT_TRUE(routed.empty());
    EXPECT_TRUE(TakeTips().empty());
    EXPECT_EQ(flow()._variants.buy68_type, 6);
}

// A confirmation closes the panel before anything is granted, and the upload goes with the new total and version; the
// record follows 2 s later, with the variants of that moment.
TEST_F(PayScene, AConfirmationGrantsBehindAClosedPanelAndRecordsTwoSecondsLater) {
    std::vector<std::pair<eGrant, bool>> grants;  // with the panel shown then
    std::vector<std::string> receipts;
    std::vector<std::tuple<int, int, int64_t>> uploads;  // type, save version, paid total
    // Records the grant instead of carrying it out, together with whether the panel was still open
    // at that moment.
    flow()._grant = [&](eGrant grant) { grants.emplace_back(grant, flow().PurchasePanelShown()); };
    flow()._receipt_due.Connect(*this, [&](const std::string& r) { receipts.push_back(r); });
    flow()._upload_due.Connect(
        *this, [&](int type) { uploads.emplace_back(type, data().GetSaveVersion(), DataControl::GetTotalBuyPrice()); });
    DataControl::AddTotalBuyPrice(100);
    data().SetSaveVersion(7);
    flow().ShowPurchasePanel(true);
    flow().OnBuySuccess("Vellmoor_Buy648");
    EXPECT_FALSE(flow().PurchasePanelShown());
    EXPECT_THAT(grants, testing::ElementsAre(std::pair{eGrant::Buy648, false}));
    // The upload sees values already brought up to date: total 100 + 648 = 748 and version 7 +
    // 1000 = 1007. Counting or saving after the upload signal would send the old ones.
    EXPECT_THAT(uploads, testing::ElementsAre(std::tuple{1, 1007, 748}));
    // The two waits straddle the delay: nothing at 1.8 seconds, the record by 2.2.
    Idle(1.8f);
    EXPECT_TRUE(receipts.empty());
    Idle(0.4f);
    EXPECT_THAT(receipts, testing::ElementsAre("Vellmoor_Buy648"));

    receipts.clear();
    grants.clear();
    flow()._variants = {3, 0};
    flow().OnBuySuccess("Vellmoor_FirstBuy68");
    Idle(1);
    // Starting another limited pack one second after the confirmation changes the variant from 3
    // to 5 before the record is due. The grant was already decided as HD68_2, while the record
    // written afterwards carries "_5".
    flow().OnBuyDiamond(*catalogue::FindStoreProduct("Vellmoor_FirstBuy68_4"));
    Idle(1.2f);
    EXPECT_THAT(grants, testing::ElementsAre(std::pair{eGrant::HD68_2, false}));
    EXPECT_THAT(receipts, testing::ElementsAre("Vellmoor_FirstBuy68_5"));
}

// Each button reads only its own limit: a one-time flag, the count of three or of ten; the plain diamonds have none.
TEST_F(StoreRoute, EachStoreButtonStopsAtItsOwnLimit) {
    Build("IPhone", false, eAndroidPlatform::Tap);
    // What a case writes stays for the cases after it, so the order matters: First68 and Buy328YY
    // are tried first with their flags unset and then with them set. Counts beyond the limit, such
    // as 5 of 3, must stop the button just as the exact limit does.
    const struct {
        eGrant product;
        std::function<void()> given;
        bool buys;
    } kCases[] = {
        {eGrant::First328, [] { DataControl::SetBuyFirstTime("328_4", 0); }, true},
        {eGrant::First328, [] { DataControl::SetBuyFirstTime("328_4", 2); }, true},
        {eGrant::First328, [] { DataControl::SetBuyFirstTime("328_4", 3); }, false},
        {eGrant::First328, [] { DataControl::SetBuyFirstTime("328_4", 5); }, false},
        {eGrant::HD68_3, [] { DataControl::SetBuyHD("HD68_2", 10), DataControl::SetBuyHD("HD68_4", 10); }, true},
        {eGrant::HD68_3, [] { DataControl::SetBuyHD("HD68_3", 9); }, true},
        {eGrant::HD68_3, [] { DataControl::SetBuyHD("HD68_3", 10); }, false},
        {eGrant::First68, [] {}, true},
        {eGrant::First68, [] { DataControl::SetBuyFirst("68", true); }, false},
        {eGrant::Buy328YY, [] {}, true},
        {eGrant::Buy328YY, [] { DataControl::SetBuyFirst("328_yy", true); }, false},
        {eGrant::Buy12, [] {}, true},
        {eGrant::Buy648, [] {}, true},
    };
    for (const auto& c : kCases) {
        const std::string ready(catalogue::ProductOf(c.product).ready_id);
        SCOPED_TRACE(ready);
        c.given();
        // Cleared so that an id left by the previous case cannot pass for this one's. A button at
        // its limit leaves it empty and gives no tip.
        store()._ready_buy_id.clear();
        TakeTips();
        store().OnClickBuy(c.product);
        EXPECT_EQ(store()._ready_buy_id, c.buys ? ready : "");
        EXPECT_TRUE(TakeTips().empty());
    }
    // With every limit reached, the plain diamonds still sell.
    DataControl::SetBuyFirst("6", true);
    // The table above has already left "328_4" at 5 and the "68" and "328_yy" flags set; this adds
    // the 6 yuan flag and the six limited packs.
    for (int k = 0; k < 6; ++k) DataControl::SetBuyHD("HD68_" + std::to_string(k), 10);
    for (eGrant product : {eGrant::Buy12, eGrant::Buy648}) {
        store()._ready_buy_id.clear();
        store().OnClickBuy(product);
        EXPECT_EQ(store()._ready_buy_id, catalogue::ProductOf(product).ready_id);
    }
    // The weapon pack's flag stops it before the bag is looked at.
    Play();
    while (!equipment().IsFull()) ASSERT_TRUE(equipment().AddItem(BuyDiamondDlg::MakeFirst6Weapon(), false));
    store()._ready_buy_id.clear();
    TakeTips();
    store().OnClickBuy(eGrant::First6);
    EXPECT_EQ(store()._ready_buy_id, "");
    // A full bag alone would have given the tip_max_bag tip. No tip here means the click ended at
    // the sold-out check.
    EXPECT_TRUE(TakeTips().empty());
}

// A button shows every part of its state together: sold out, unavailable and "bought", or buyable with what is left.
void ExpectButton(const BuyDiamondButton& button, std::optional<int> left) {
    // No value means sold out. A value means buyable, and its number matters just for buttons with
    // a count label; for the others 0 serves as well as 3, since the function returns before
    // comparing it.
    const bool valid = left.has_value();
    EXPECT_EQ(button._soldout->active(), !valid);
    EXPECT_EQ(button._btn->available(), valid);
    EXPECT_EQ(button._btn_text->text(), text::Get(valid ? "ui_buy" : "ui_bought"));
    if (!button._lb_lefttime) return;
    EXPECT_EQ(button._lb_lefttime->object().active(), valid);
    if (left) {
        EXPECT_EQ(button._lb_lefttime->text(), text::Format("ui_left_time", *left));
    }
}

TEST_F(PayScene, TheStoreOpensWithWhatIsLeftOfEachProduct) {
    DataControl::SetBuyFirst("6", true);
    DataControl::SetBuyFirstTime("328_4", 1);
    // Ten may be bought of each pack, so 0, 9, 3 and 1 leave 10, 1, 7 and 9. Both 10 and 12 mean
    // sold out; going past the limit must not show a negative number.
    const int counts[6] = {0, 9, 10, 12, 3, 1};
    for (int k = 0; k < 6; ++k) DataControl::SetBuyHD("HD68_" + std::to_string(k), counts[k]);
    Restart();
    Prepare(kAdult);
    // The three first-buy buttons stand in the order 6, 68 and 328 yuan. The last has 1 of 3 used,
    // hence 2 left.
    ExpectButton(*store()._first_buys[0], std::nullopt);
    EXPECT_FALSE(store()._first_buys[0]->_lb_lefttime);
    EXPECT_FALSE(store()._first_buys[1]->_soldout->active());
    EXPECT_TRUE(store()._first_buys[1]->_btn->available());
    ExpectButton(*store()._first_buys[2], 2);
    const std::optional<int> left[6] = {10, 1, std::nullopt, std::nullopt, 7, 9};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        ExpectButton(*store()._buy_hds[k], left[k]);
    }
    // Sold out keeps the last count written; a button without a count is buyable again as a whole.
    BuyDiamondButton& limited = *store()._buy_hds[1];
    // Zero left turns the button to sold out and hides its label without rewriting it, so the text
    // still reads 1 from the opening.
    limited.SetBuyTime(0);
    ExpectButton(limited, std::nullopt);
    EXPECT_EQ(limited._lb_lefttime->text(), text::Format("ui_left_time", 1));
    store()._first_buys[0]->SetValid(true);
    ExpectButton(*store()._first_buys[0], 0);
    store()._first_buys[0]->SetBuyTime(3);
    ExpectButton(*store()._first_buys[0], 3);
    // Two first-buy 328 grants use up the last two; the button then does nothing.
    store().SuccessBuyFirst328();
    ExpectButton(*store()._first_buys[2], 1);
    store().SuccessBuyFirst328();
    ExpectButton(*store()._first_buys[2], std::nullopt);
    EXPECT_EQ(DataControl::GetBuyFirstTime("328_4"), 3);
}

// The eternal-night block offers the pack in grey until it is granted, then says so in green.
TEST_F(PayScene, TheEternalNightBlockTurnsGreenWhenItsPackIsGranted) {
    // Held by reference, so the colour and text read after the grant are the label's new ones.
    const Label& tip = *store()._yongye_tip;
    ExpectButton(*store()._yongye_buy, 0);
    EXPECT_EQ(tip.color(), Color::Bytes(210, 210, 210));
    // 210 of 255 is 0.8235, which shows that the byte values are scaled to the range 0 to 1.
    EXPECT_NEAR(tip.color().r, 0.8235f, 1e-4f);
    EXPECT_EQ(tip.text(), text::Get("ui_tip_buy_yongye"));
    store().SuccessBuy328_YY();
    EXPECT_TRUE(DataControl::GetBuyFirst("328_yy"));
    ExpectButton(*store()._yongye_buy, std::nullopt);
    EXPECT_EQ(tip.color(), (Color{0, 1, 0}));
    EXPECT_EQ(tip.text(), text::Get("ui_tip_yongyeliyu_got"));
}

// At the home base the second field of the first-buy 68 pack shows at once.
TEST_F(PayScene, AtHomeTheFirstBuy68FieldShowsAtOnce) {
    Play();
    MapControl& map = *MapControl::Instance();
    map.MoveToMap("0_0", true);
    Step();
    // Starts from a single visible field, asserted below, so the second can come only from the
    // pack. The field is not refreshed again by the test; the grant has to do it.
    DataControl::SetFieldCount(1);
    map.RefreshField();
    ASSERT_EQ(FieldsShown(), 1);
    store().SuccessBuyFirst68();
    EXPECT_EQ(FieldsShown(), 2);
}

// Selecting the tab with its dot already gone writes nothing, and still reads the server's total.
TEST_F(PayScene, TheDiamondTabReadsTheServersTotalEveryTime) {
    DataControl::SetTotalPay(120);
    // Hides the dot without writing the mark that a first visit leaves. The click then finds no
    // dot to dismiss and leaves the mark unwritten, which is why the dot can return at the end.
    store()._tip_point->SetActive(false);
    store().ClickedDiamondTab();
    EXPECT_FALSE(DataControl::IsClickedBuyDiamond("v3"));
    EXPECT_EQ(store().GetCurTotalPay(), 120);
    EXPECT_EQ(store()._total_pay_already_pay->text(), "120");
    // Out of review mode the dot comes back while it has not been dismissed.
    store().SetShenHe(false);
    EXPECT_TRUE(store()._tip_point->active());
}

// The reachability probe against a server of the test's own that answers each try as it is told: main, backup, main,
// and only a number 1 under "s" counts.
TEST_F(PayScene, TheProbeTriesTheMainTheBackupAndTheMainBaseAndTakesOnlyAnSOfOne) {
    // Guards the three lists below, since the handler does not run on the test's own thread. They
    // are declared ahead of the server and of Serving, so they are destroyed after both.
    std::mutex mutex;
    std::vector<std::string> asked, bodies;
    std::vector<std::string> answers;  // empty: a failed transfer
    httplib::Server http_server;
    http_server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        // Failure is the default: requests other than the probe, and tries with no answer
        // prepared, end with 500.
        response.status = 500;
        const std::string probe = "receipt/GetSvrValid";
        if (!request.path.ends_with(probe)) return;
        // The base, main or backup, without the server's own path.
        asked.push_back(request.path.substr(0, request.path.find('/', 1) + 1) + probe);
        bodies.push_back(request.body);
        const std::string answer = answers.size() >= asked.size() ? answers[asked.size() - 1] : "";
        if (!answer.empty()) {
            response.status = 200;
            response.set_content(answer, "application/json");
        }
    });
    const Serving serving(http_server);
    settings::Set("game_server", serving.Url("/main/"));
    settings::Set("game_server_backup", serving.Url("/backup/"));
    // In the first round a failed try and an "s" of 0 are passed over until the third try brings
    // 1. In the second no try brings it, so the panel closes with the link tip.
    for (const auto& [replies, valid] : {std::pair{std::vector<std::string>{"", R"({"s":0})", R"({"s":1})"}, true},
                                         std::pair{std::vector<std::string>{"", R"({"x":1})", ""}, false}}) {
        SCOPED_TRACE(valid);
        Restart();
        Prepare(kAdult);
        {
            // Reset after Restart and Prepare, so that the count starts with the purchase and a
            // request made during start-up cannot use up an answer.
            const std::lock_guard lock(mutex);
            answers = replies;
            asked.clear();
            bodies.clear();
        }
        TakeTips();
        flow().BuyHero("p");
        ASSERT_TRUE(Settle(
            [&] {
                const std::lock_guard lock(mutex);
                return asked.size() >= 3 && !http::Busy();
            },
            10));
        // A fourth try would have time to arrive and break the exact list below. The wait comes
        // before the lock is taken, because the handler needs the same lock to answer.
        Idle(1);
        const std::lock_guard lock(mutex);
        EXPECT_THAT(asked, testing::ElementsAre("/main/receipt/GetSvrValid", "/backup/receipt/GetSvrValid",
                                                "/main/receipt/GetSvrValid"));
        EXPECT_THAT(bodies, testing::Each(""));
        EXPECT_EQ(flow().PurchasePanelShown(), valid);
        EXPECT_EQ(TakeTips(),
                  valid ? std::vector<std::string>{} : std::vector<std::string>{text::Get("ui_link_failed")});
    }
}

// A claimed gem bag is one gem of each colour at star 8 for each of its count; any other material comes as it is.
TEST_F(PayScene, AClaimedRewardGivesItsGoldAndItsMaterialByTheRowsCount) {
    auto& rows = store()._total_pay_reward_items;
    // Cut down to two rows with values set here, so the test does not depend on the content's
    // numbers. The references are taken after the resize, which could otherwise leave them
    // dangling.
    rows.resize(2);
    TotalPayRewardItem& dakongqi = *rows[0];
    TotalPayRewardItem& gems = *rows[1];
    dakongqi._require_pay = 300, dakongqi._reward_gold = 1000;
    dakongqi._reward_item_type = T::DaKongQi, dakongqi._reward_item_count = 4;
    gems._require_pay = 500, gems._reward_gold = 500000;
    gems._reward_item_type = T::GemIXBag, gems._reward_item_count = 2;
    // 600 covers both requirements, 300 and 500, so the badge starts at 2. It drops to 1 after the
    // first claim and its whole part is hidden after the second.
    DataControl::SetTotalPay(600);
    store().RefreshTotalPayRewards();
    EXPECT_EQ(store()._total_pay_valid_count->text(), "2");

    Holdings before = Hold();
    gems.OnClickGet();
    Holdings after = Hold();
    EXPECT_TRUE(DataControl::IsTotalPayRewardGot(1));
    EXPECT_FALSE(DataControl::IsTotalPayRewardGot(0));
    EXPECT_DOUBLE_EQ(after.gold - before.gold, 500000);
    for (T gem : {T::Gem_Red, T::Gem_Green, T::Gem_Blue, T::Gem_Yellow, T::Gem_Orange}) {
        // The subscripts insert a missing kind as 0, so a colour not held before still compares;
        // this is why the snapshots are not const. A count of 2 bags gives 2 gems of each colour.
        EXPECT_EQ((after.stacks[{gem, 8}] - before.stacks[{gem, 8}]), 2) << ToInt(gem);
    }
    // The bag is opened as it is given, so no stack of bags may remain among the materials.
    EXPECT_EQ((after.stacks[{T::GemIXBag, 0}]), 0);
    EXPECT_EQ(gems._get_btn_text->text(), text::Get("ui_already_got"));
    EXPECT_FALSE(gems._get_btn->available());
    EXPECT_TRUE(store()._total_pay_valid_part->active());
    EXPECT_EQ(store()._total_pay_valid_count->text(), "1");

    before = Hold();
    dakongqi.OnClickGet();
    after = Hold();
    EXPECT_DOUBLE_EQ(after.gold - before.gold, 1000);
    EXPECT_EQ((after.stacks[{T::DaKongQi, 0}] - before.stacks[{T::DaKongQi, 0}]), 4);
    EXPECT_FALSE(store()._total_pay_valid_part->active());
}

}  // namespace
