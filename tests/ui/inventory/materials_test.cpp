/*
 * Plays the material pop-up and the potion bar against a running game and checks what a press does
 * to the bag, the purse, the heroes and the widgets. SingleMatShow and ItemManager are singletons
 * that both work on MaterialBag and DataControl, so a sale or a purchase in the pop-up can be read
 * back from the bag, and a sale also from the bar's slots. A test generally stocks the bag, then
 * shows a stack or sets up the bar, and presses last. Tips pile up until TakeTips collects them,
 * which is why several tests call it just before the press they judge and drop the result.
 */
#include <gmock/gmock.h>

#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/dlg_all.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/widgets/button_state.h"
#include "items/equipment/suit.h"
#include "items/storage/material_bag.h"
#include "platform/base/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "support/battle_setup.h"
#include "support/game_test.h"
#include "support/taps.h"
#include "ui/inventory/materials/item_manager.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/materials/use_item.h"
#include "ui/inventory/tiles/tile_marks.h"
#include "units/char_control.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;
using Role = EquipmentItemBottomBtnType;

// The accessors look the singletons up at each call instead of keeping a reference, so a test that
// goes through Restart() carries nothing over from before it.
class MaterialScreensTest : public GameTest {
protected:
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static SingleMatShow& popup() { return *SingleMatShow::Instance(); }
    // Builds a loose stack that is in no bag until AddItem puts it there. The star is written
    // after the stack has been generated, so the generator does not see it; for YinYangShenShi the
    // same field holds a suit number.
    static auto Stack(eEquipMatItemType type, int count, int star = 0) {
        auto stack = EquipMatItem::GenerateEquipMatByType(type, count);
        stack->_star = star;
        return stack;
    }
};

// Two potions go into the bag without the bar being told. Of the three attempts the first is
// refused by the map and the third by a full hero, so a single potion is spent and one is left.
TEST_F(MaterialScreensTest, APotionGainedSinceTheBarOpenedIsDrunkWhereAllowedAndNeeded) {
    ItemManager& bar = *ItemManager::Instance();
    CharControl& hero = *DataControl::Instance()->_heros[0];
    // With this hero as the whole team on the map, his life alone decides whether the potion is
    // needed.
    MapControl::Instance()->_map_heros = {Ref<CharControl>(&hero)};
    bag().AddItem(Stack(Other_ShengMingYaoShui, 2), false);
    hero._charState._hp = 1;

    bar.SetConsumeItemMapEnable(false);
    EXPECT_FALSE(bar.UseItem(Other_ShengMingYaoShui));
    bar.SetConsumeItemMapEnable(true);
    EXPECT_TRUE(bar.UseItem(Other_ShengMingYaoShui));
    EXPECT_EQ(hero._charState._hp, hero._charAttribute.Life());
    // A potion is still in the bag here; the refusal comes from the hero being at full life after
    // the drink before.
    EXPECT_FALSE(bar.UseItem(Other_ShengMingYaoShui));
    EXPECT_EQ(bag().GetItemCount(Other_ShengMingYaoShui), 1);

    // The bar shows the list it is handed and does not look into the bag: an empty list sets the
    // slot to 0 although one potion remains.
    bar.SetupItem({});
    EXPECT_EQ(bar._bag_items[0]->GetItem()->_count, 0);
}

// The two pickups of anger potions add up to 3 + 2 = 5 in their slot. The four ShouGu have no slot
// of their own, so the life and mana slots must stay at 0.
TEST_F(MaterialScreensTest, APotionPickedUpWhileTheBarIsOpenIsCountedAtOnce) {
    ItemManager& bar = *ItemManager::Instance();
    bar.SetupItem({});
    bag().AddItem(Stack(Other_NuQiYaoShui, 3), true);
    bag().AddItem(Stack(Other_NuQiYaoShui, 2), true);
    bag().AddItem(Stack(ShouGu, 4), true);
    for (const auto& slot : bar._bag_items) {
        EXPECT_EQ(slot->GetItem()->_count, slot->GetItem()->_type == Other_NuQiYaoShui ? 5 : 0);
    }
}

TEST_F(MaterialScreensTest, OnlyWhatTheBagHoldsIsSold) {
    SingleMatShow& popup = *SingleMatShow::Instance();
    const double gold = DataControl::Instance()->GetGold();
    // The stack shown is a loose one of 8, so the sale starts at 4 whatever the bag holds. This
    // separates the count the pop-up offers from the stock that has to cover it.
    const auto sell_four = [&] {
        popup.Show(Stack(Other_FaLiYaoShui, 8), EquipmentItemBottomBtnType::Sell);
        popup.OnClickSell();
        popup.OnClickConfirmSell();
    };
    bag().AddItem(Stack(Other_FaLiYaoShui, 3), false);
    sell_four();
    // Four asked for and three held sells nothing at all, not the three that are there.
    EXPECT_EQ(bag().GetItemCount(Other_FaLiYaoShui), 3);
    EXPECT_EQ(DataControl::Instance()->GetGold(), gold);

    bag().AddItem(Stack(Other_FaLiYaoShui, 2), false);
    sell_four();
    // 3 + 2 = 5 held now covers the four, which leaves one.
    EXPECT_EQ(bag().GetItemCount(Other_FaLiYaoShui), 1);
    EXPECT_GT(DataControl::Instance()->GetGold(), gold);
}

// Buys the same offer in gold and then in diamonds, each time first with one coin too few and then
// with the exact price. The short attempt shows in the list of purchases: it must end with one
// entry for each currency, not two.
TEST_F(MaterialScreensTest, AnOfferIsPaidInItsCurrencyAndArrivesAsAnUnlockedCopy) {
    Play();
    SingleMatShow& popup = *SingleMatShow::Instance();
    DataControl& data = *DataControl::Instance();
    std::vector<eShopCoinType> bought;
    popup._offer_bought.Connect(*this, [&](Component*, eShopCoinType coin) { bought.push_back(coin); });
    for (const eShopCoinType coin : {eShopCoinType::Gold, eShopCoinType::Diamond}) {
        const auto offer = Stack(Gem_Red, 3);
        // The offer is locked on purpose, so that the unlocked stack found in the bag later must
        // be a copy and not the offer itself.
        offer->_locked = true;
        const double price = ItemBase::GetSellValue(offer.get(), coin);
        const auto pay = [&](double amount) {
            coin == eShopCoinType::Gold ? data.SetGold(amount) : data.SetDiamond(static_cast<int>(amount));
        };
        const auto balance = [&] { return coin == eShopCoinType::Gold ? data.GetGold() : data.GetDiamond(); };
        for (const double held : {price - 1, price}) {
            pay(held);
            popup.Show(offer, EquipmentItemBottomBtnType::None);
            popup.ShowAsShopItem(coin, nullptr);
            Step();
            ASSERT_TRUE(Click("material_buy"));
            Step();
            // The pop-up closes after the refused purchase as well as after the paid one, so the
            // next round has to show it again.
            EXPECT_FALSE(popup._dlg->active());
        }
        EXPECT_EQ(balance(), 0);
        // Payment is complete at once, but the goods are waited for, since they need not be in the
        // bag in the step that took the money.
        ASSERT_TRUE(RunUntil([&] { return bag().GetItemCount(Gem_Red) == 3; }, 20)) << EnumName(coin);
        EXPECT_FALSE(bag().GetItemByType(Gem_Red)->_locked);
        EXPECT_NE(bag().GetItemByType(Gem_Red), offer);
        // Takes the three gems out again, so that the count for the next currency starts from zero
        // and the wait cannot be met by the gems of this one.
        bag().RemoveItem(Gem_Red, 3);
    }
    EXPECT_THAT(bought, testing::ElementsAre(eShopCoinType::Gold, eShopCoinType::Diamond));
}

// Using the scroll spends it and closes both the pop-up and the big dialog in the same call; the
// journey home follows over later frames, which is why the map is waited for.
TEST_F(MaterialScreensTest, AReturnScrollTakesTheTeamHomeAndIsSpentOnce) {
    Play();
    MapControl& map = *MapControl::Instance();
    map.MoveToMap("0_1", false);
    Step();
    const auto scrolls = Stack(Other_HuiChengJuanZhou, 1);
    bag().AddItem(scrolls, false);
    // Opens the big dialog behind the pop-up, so that the check further down has something that
    // must be closed.
    DlgAll::Instance()->OnClickOpenDlg(0);
    SingleMatShow::Instance()->Show(scrolls, EquipmentItemBottomBtnType::Sell);
    Step();
    ASSERT_TRUE(Click("material_use"));
    EXPECT_EQ(bag().GetItemCount(Other_HuiChengJuanZhou), 0);
    EXPECT_FALSE(SingleMatShow::Instance()->_dlg->active());
    EXPECT_FALSE(DlgAll::Instance()->_dlg->active());
    ASSERT_TRUE(RunUntil([&] { return map._cur_map_index == "0_0"; }, 20));

    // The pop-up of a stack that has been spent meanwhile goes nowhere.
    map.MoveToMap("0_1", false);
    SingleMatShow::Instance()->Show(scrolls, EquipmentItemBottomBtnType::Sell);
    SingleMatShow::Instance()->OnClickUse();
    // The first journey took time, so reading the map straight after the press would prove
    // nothing. The game runs on for a while before the team is found still in place.
    RunFor(3);
    EXPECT_EQ(map._cur_map_index, "0_1");
}

TEST_F(MaterialScreensTest, TheSellCountStartsAtHalfTheStackAndStaysWithinIt) {
    // The start is half the stack rounded down, but at least one: 7 gives 3, and 1 gives 1 where
    // plain halving would give 0.
    for (const auto& [count, start] : {std::pair{1, "1/1"}, {7, "3/7"}, {8, "4/8"}, {2, "1/2"}}) {
        popup().Show(Stack(Other_ShengMingYaoShui, count), Role::Sell);
        popup().OnClickSell();
        EXPECT_EQ(popup()._lb_sell_count->text(), start) << count;
    }
    popup().Show(Stack(Other_ShengMingYaoShui, 7), Role::Sell);
    popup().OnClickSell();
    // The presses run one after another on the same count, so their order matters: from 3 down to
    // 1, held at 1, up to 7, held at 7, then 6, then 1. The last has to leave 1, because the price
    // checked below is that of a single potion: 60 / 4 = 15.
    const std::pair<void (SingleMatShow::*)(), const char*> presses[] = {
        {&SingleMatShow::OnClickMinCount, "1/7"}, {&SingleMatShow::OnClickSubCount, "1/7"},
        {&SingleMatShow::OnClickMaxCount, "7/7"}, {&SingleMatShow::OnClickAddCount, "7/7"},
        {&SingleMatShow::OnClickSubCount, "6/7"}, {&SingleMatShow::OnClickMinCount, "1/7"}};
    for (const auto& [press, shown] : presses) {
        (popup().*press)();
        EXPECT_EQ(popup()._lb_sell_count->text(), shown);
    }
    // The merchant pays a quarter of the stack's worth: life potions are worth 60 gold apiece.
    EXPECT_EQ(popup()._lb_sell_gold->text(), "15");
    popup().OnClickCancelSell();
    EXPECT_FALSE(popup()._sell_count_dlg->active());
}

TEST_F(MaterialScreensTest, ASaleTellsTheBarWhatIsLeftAndACancelSellsNothing) {
    ItemManager& bar = *ItemManager::Instance();
    // Sets the slots to 0 beforehand, so the 4 read at the end cannot be left over from an earlier
    // setup.
    bar.SetupItem({});
    bag().AddItem(Stack(Other_ShengMingYaoShui, 7), false);
    const double gold = data().GetGold();
    popup().Show(bag().GetItemByType(Other_ShengMingYaoShui), Role::Sell);
    Step();
    popup().OnClickSell();
    // Cancelling leaves the pop-up itself open with bag and gold untouched, so the sale can be
    // started again without another Show.
    popup().OnClickCancelSell();
    EXPECT_TRUE(popup()._dlg->active());
    EXPECT_EQ(data().GetGold(), gold);
    EXPECT_EQ(bag().GetItemCount(Other_ShengMingYaoShui), 7);

    popup().OnClickSell();
    popup().OnClickConfirmSell();
    // Half of 7 rounded down is 3, so 4 remain and the gold grows by 3 * 60 / 4 = 45. The bar's
    // life slot has to show the same 4 without being set up again.
    EXPECT_EQ(bag().GetItemCount(Other_ShengMingYaoShui), 4);
    EXPECT_EQ(data().GetGold(), gold + 3 * 60 / 4);
    EXPECT_EQ(bar._bag_items[0]->GetItem()->_count, 4);
    EXPECT_FALSE(popup()._dlg->active());
}

TEST_F(MaterialScreensTest, AGemChosenForRefiningIsHandedOverAndThePopUpCloses) {
    std::vector<std::shared_ptr<EquipMatItem>> chosen;
    popup()._hunzhu_chosen.Connect(*this, [&](const auto& stack) { chosen.push_back(stack); });
    // The gem is not put into the bag: the pop-up hands on the stack it was given, and ElementsAre
    // compares the shared pointers, so a copy would fail.
    const auto gem = Stack(HunZhu5, 1, 2);
    popup().Show(gem, Role::ChooseHunZhu);
    Step();
    popup().OnClickChooseUpHunZhu();
    EXPECT_THAT(chosen, testing::ElementsAre(gem));
    EXPECT_FALSE(popup()._dlg->active());
}

TEST_F(MaterialScreensTest, TheRoleAndTheKindDecideWhatThePopUpOffers) {
    // One row names a stack and a role and then the parts expected to be active. auto_use chooses
    // between two captions of the use button, exactly one of which is active even where the use
    // part as a whole is hidden.
    struct Case {
        eEquipMatItemType type;
        int star;
        Role role;
        bool sell_to, use, auto_use, choose, hero_suit, stars;
    };
    // Selling hangs on the role and using on the kind: the life potion can be used under both Sell
    // and Select, while ShouGu under Sell can be sold but not used. The thorns, XianRenZhangDeCi,
    // are the one row with the automatic caption. For YinYangShenShi the star is a suit number, so
    // it brings up no stars; 105 brings up the suit's name, 100 and 12 do not.
    const Case cases[] = {
        {Other_ShengMingYaoShui, 0, Role::Sell, true, true, false, false, false, false},
        {Other_ShengMingYaoShui, 0, Role::Select, false, true, false, false, false, false},
        {XianRenZhangDeCi, 0, Role::Select, false, true, true, false, false, false},
        {YongYeFuShi, 0, Role::Select, false, true, false, false, false, false},
        {ShouGu, 0, Role::Sell, true, false, false, false, false, false},
        {YeShuiJing, 0, Role::Select, false, false, false, false, false, false},
        {HunZhu5, 3, Role::ChooseHunZhu, false, false, false, true, false, true},
        {YinYangShenShi, 105, Role::None, false, false, false, false, true, false},
        {YinYangShenShi, 100, Role::None, false, false, false, false, false, false},
        {YinYangShenShi, 12, Role::None, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // All rows use a stack of 12, which is the number the count label is compared with below.
        popup().Show(Stack(c.type, 12, c.star), c.role);
        const std::string kind = std::string(EnumName(c.type)) + " " + std::string(EnumName(c.role));
        EXPECT_EQ(popup()._sellto_part->active(), c.sell_to) << kind;
        EXPECT_EQ(popup()._use_part->active(), c.use) << kind;
        EXPECT_EQ(popup()._use_btn_autouse_part->active(), c.auto_use) << kind;
        EXPECT_EQ(popup()._use_btn_use_part->active(), !c.auto_use) << kind;
        EXPECT_EQ(popup()._choose_up_hunzhu_part->active(), c.choose) << kind;
        // This part belongs to shop offers. Show has to leave it hidden for every role in the
        // table; ShowAsShopItem is what turns it on.
        EXPECT_FALSE(popup()._sell_part->active()) << kind;
        EXPECT_EQ(popup()._suit_zhuanshu->object().active(), c.hero_suit) << kind;
        EXPECT_EQ(popup()._hunzhu_ui->object().active(), c.stars) << kind;
        EXPECT_EQ(popup()._count->text(), text::Get("ui_count") + ": 12") << kind;
    }
    popup().Show(Stack(YinYangShenShi, 1, 105), Role::None);
    // The star goes straight into the suit enumeration, so the label must carry the name of suit
    // 105.
    EXPECT_EQ(popup()._suit_zhuanshu->text(), Suit::GetZName(static_cast<eSuitType>(105)));
    // Five life potions are worth 300 gold, of which the merchant pays a quarter.
    popup().Show(Stack(Other_ShengMingYaoShui, 5), Role::Sell);
    EXPECT_EQ(popup()._sellto_value->text(), "75");
}

TEST_F(MaterialScreensTest, OnlyAGemSitsAtHalfSizeOnTheFramelessGround) {
    const GlobalThings& things = *GlobalThings::Instance();
    // HunZhu3 is the near miss in this table: it is no gem in the sense of this rule and keeps the
    // full size and the framed ground. All four stacks carry the same star, so the star cannot be
    // what makes the difference.
    const std::pair<eEquipMatItemType, bool> stacks[] = {
        {Gem_Orange, true}, {Gem_Red, true}, {HunZhu3, false}, {ShouGu, false}};
    for (const auto& [type, gem] : stacks) {
        popup().Show(Stack(type, 1, 2), Role::None);
        const float scale = gem ? 0.5f : 1;
        EXPECT_EQ(popup()._icon->object().scale, Vec3(scale, scale, 1)) << EnumName(type);
        EXPECT_EQ(popup()._icon_frame->picture(), gem ? things._general_bg_no_frame : things._general_bg_frame)
            << EnumName(type);
    }
}

TEST_F(MaterialScreensTest, ASellableDrinkSetsItsUseButtonBesideTheSaleAndASaleAloneIsCentred) {
    // Measures from the middle of the dialog, so the sign tells left from right wherever the
    // dialog stands on the screen.
    const auto x = [](const Object& part) { return part.WorldPosition().x - popup()._dlg->WorldPosition().x; };
    popup().Show(Stack(Other_ShengMingYaoShui, 4), Role::Sell);
    Step(2);
    EXPECT_LT(x(*popup()._sellto_btn), 0);
    EXPECT_GT(x(*popup()._use_btn), 0);
    // ShouGu cannot be used, so the sale part stands alone and must sit on the middle line, within
    // one unit.
    popup().Show(Stack(ShouGu, 8, 1), Role::Sell);
    Step(2);
    EXPECT_NEAR(x(*popup()._sellto_part), 0, 1);
}

TEST_F(MaterialScreensTest, ANightCrystalOfferIsJudgedAgainstTheCrystalsInTheBagAndPaidFromThem) {
    // Nothing is offered before a stack is shown.
    popup()._sell_part->SetActive(false);
    popup().ShowAsShopItem(eShopCoinType::YeShuiJing, nullptr);
    EXPECT_FALSE(popup()._sell_part->active());

    // A charm of the eternal night costs 60 night crystals.
    for (const int held : {59, 60}) {
        // The refused round leaves its 59 crystals in the bag. Without this emptying the second
        // round would hold 59 + 60 = 119, and the exact price would not be tested.
        bag().RemoveItem(YeShuiJing, bag().GetItemCount(YeShuiJing));
        bag().AddItem(Stack(YeShuiJing, held), false);
        popup().Show(Stack(YongYeFuShi, 1), Role::None);
        popup().ShowAsShopItem(eShopCoinType::YeShuiJing, nullptr);
        // Having exactly the price is enough; one crystal less greys out the button and turns the
        // price red.
        const bool affordable = held == 60;
        EXPECT_TRUE(popup()._sell_part->active());
        EXPECT_FALSE(popup()._use_part->active());
        EXPECT_EQ(popup()._sell_value->text(), "60");
        EXPECT_EQ(popup()._buy_btn->available(), affordable) << held;
        EXPECT_EQ(popup()._sell_value->color(), affordable ? Color(0.8f, 0.8f, 0.8f) : Color(1, 0, 0)) << held;
        TakeTips();
        // Calls the handler directly, so the purchase is tried even when the button is
        // unavailable. The handler has to refuse by itself: one tip, no crystal taken, and the
        // pop-up closed as after a purchase.
        popup().OnClickBuy();
        EXPECT_EQ(TakeTips(), affordable ? std::vector<std::string>{} : std::vector{text::Get("tip_no_yeshuijing")});
        EXPECT_EQ(bag().GetItemCount(YeShuiJing), affordable ? 0 : 59);
        EXPECT_FALSE(popup()._dlg->active());
    }
}

// The tick and the stored flag are opposites: a ticked box means that GetForbidAutoUse gives
// false. With nothing stored yet the box is ticked, so automatic use is on by default.
TEST_F(MaterialScreensTest, TheAutoUseSwitchIsStoredAsAForbiddingFlag) {
    int recomputed = 0;
    popup()._auto_use_changed.Connect(*this, [&] { ++recomputed; });
    const auto thorns = Stack(XianRenZhangDeCi, 3);
    popup().Show(thorns, Role::Select);
    EXPECT_TRUE(popup()._auto_use_check->active());
    popup().OnClickSwitchAutoUse();
    EXPECT_TRUE(DataControl::GetForbidAutoUse(307));
    EXPECT_FALSE(popup()._auto_use_check->active());
    // The signal must fire once for one switch, since listeners recompute on it.
    EXPECT_EQ(recomputed, 1);
    popup().OnClickSwitchAutoUse();
    EXPECT_FALSE(DataControl::GetForbidAutoUse(307));
    EXPECT_TRUE(popup()._auto_use_check->active());

    // Two switches have brought the flag back to its default. A third one leaves it on the other
    // value, because a default found after the restart would not show that anything was stored.
    popup().OnClickSwitchAutoUse();
    Restart();
    popup().Show(Stack(XianRenZhangDeCi, 3), Role::Select);
    EXPECT_FALSE(popup()._auto_use_check->active());
}

TEST_F(MaterialScreensTest, ThornsAreNotBoughtBeyondTheirCapNorAnythingIntoAFullBag) {
    data().SetGold(1e9);
    // Four below the cap, a purchase of five would end one above it and is refused whole, with no
    // gold taken and no partial delivery.
    bag().AddItem(Stack(XianRenZhangDeCi, DataControl::Instance()->_maxXianRenZhangCiCount - 4), false);
    SingleMatShow::BuyItem(*Stack(XianRenZhangDeCi, 5), eShopCoinType::Gold, nullptr);
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_item_max")));
    EXPECT_EQ(data().GetGold(), 1e9);
    // With one thorn fewer the same five end exactly on the cap, which is allowed.
    bag().RemoveItem(XianRenZhangDeCi, 1);
    SingleMatShow::BuyItem(*Stack(XianRenZhangDeCi, 5), eShopCoinType::Gold, nullptr);
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_LT(data().GetGold(), 1e9);

    // A new star for every stack keeps them from merging, so each takes a place of its own. With
    // equal stars they would pile up in one place and the loop would not reach a full bag.
    for (int star = 0; !bag().IsFull(); ++star) ASSERT_TRUE(bag().AddItem(Stack(ShouGu, 1, star), false));
    const double gold = data().GetGold();
    SingleMatShow::BuyItem(*Stack(Gem_Red, 1), eShopCoinType::Gold, nullptr);
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_max_itembag")));
    EXPECT_EQ(data().GetGold(), gold);
}

TEST_F(MaterialScreensTest, ADrunkPotionNamesTheGaugeItFilledAndARefusalKeepsThePopUp) {
    Play();
    CharControl& hero = *data()._heros[0];
    MapControl::Instance()->_map_heros = {Ref<CharControl>(&hero)};
    const std::pair<eEquipMatItemType, const char*> potions[] = {{Other_ShengMingYaoShui, "tip_hp_getfull"},
                                                                 {Other_FaLiYaoShui, "tip_mp_getfull"},
                                                                 {Other_NuQiYaoShui, "tip_anger_getfull"}};
    // All three gauges are drained in every round, so whichever potion is drunk is needed, and the
    // single tip must name the gauge belonging to that potion. The pop-up closes although the
    // stack shown held two.
    for (const auto& [type, tip] : potions) {
        hero._charState._hp = 1;
        hero._charState._mp = 0;
        hero._charState._anger = 0;
        const auto stack = Stack(type, 2);
        bag().AddItem(stack, false);
        popup().Show(bag().GetItemByType(type), Role::Select);
        Step();
        TakeTips();
        popup().OnClickUse();
        EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get(tip))) << EnumName(type);
        EXPECT_FALSE(popup()._dlg->active()) << EnumName(type);
    }
    bag().AddItem(Stack(YongYeFuShi, 1), false);
    popup().Show(bag().GetItemByType(YongYeFuShi), Role::Select);
    Step();
    TakeTips();
    // A charm that cannot be used at this point is refused without a tip: it stays in the bag, and
    // the pop-up stays open.
    popup().OnClickUse();
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
    EXPECT_TRUE(popup()._dlg->active());
    EXPECT_EQ(bag().GetItemCount(YongYeFuShi), 1);

    int asked = 0;
    // The scroll's press merely asks, through the signal. Nothing is spent by it and the pop-up
    // stays, so taking the scroll is left to whoever answers.
    popup()._skill_reset_asked.Connect(*this, [&] { ++asked; });
    bag().AddItem(Stack(Other_ChongXiuJuanZhou, 1), false);
    popup().Show(bag().GetItemByType(Other_ChongXiuJuanZhou), Role::Select);
    Step();
    popup().OnClickUse();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(popup()._dlg->active());
    EXPECT_EQ(bag().GetItemCount(Other_ChongXiuJuanZhou), 1);
}

// Counted from the opening, the shine is still full after 0.25, is fading by 0.45 and has been
// switched off by 1.45. The pause therefore ends somewhere between the first two readings.
TEST_F(MaterialScreensTest, TheShineOpensAtOnceAndFadesAfterAPause) {
    popup().Show(Stack(HunZhu5, 1, 2), Role::ShowShine);
    Step();
    EXPECT_TRUE(popup()._dlg->active());
    EXPECT_EQ(popup()._dlg->alpha, 1);
    EXPECT_TRUE(popup()._shine->active());
    EXPECT_EQ(popup()._shine->alpha, 1);
    RunFor(0.25f);
    EXPECT_EQ(popup()._shine->alpha, 1);
    RunFor(0.2f);
    EXPECT_LT(popup()._shine->alpha, 1);
    RunFor(1);
    EXPECT_FALSE(popup()._shine->active());
}

}  // namespace

namespace {

// One situation for the bar. All heroes are filled up first and `before` then takes away what the
// case needs; a null tip means that no tip may appear.
struct Drink {
    const char* what;
    eEquipMatItemType type;
    std::function<void(CharControl& member, CharControl& other, CharControl& benched)> before;
    bool drunk;
    const char* tip;
};

TEST_F(MaterialScreensTest, APotionServesTheWholeRosterOnlyWhenAnUnlockedMemberOfTheTeamNeedsIt) {
    std::vector<std::string>& sounds = Sounds();
    ItemManager& bar = *ItemManager::Instance();
    CharControl &member = *data()._heros[0], &other = *data()._heros[1], &benched = *data()._heros[2];
    CharControl& stranger = *data()._heros[3];
    // Brings a hero to the top of all three gauges. Mana is cut to a whole number because the
    // state holds it as one, while the attribute may have a fraction.
    const auto full = [](CharControl& hero) {
        hero._charState._unlocked = true;
        hero._charState._hp = hero._charAttribute.Life();
        hero._charState._mp = Truncate<int>(hero._charAttribute.Mana());
        hero._charState._anger = 100;
    };
    // Need is judged by the team on the map: a bench hero at 1 life does not justify a drink, yet
    // he is healed when a team member does. A dead member neither prevents the drink nor gains
    // from it.
    const Drink drinks[] = {
        {"one member short of life", Other_ShengMingYaoShui,
         [](CharControl& m, CharControl&, CharControl& b) {
             m._charState._hp -= 10;
             b._charState._hp = 1;
         },
         true, nullptr},
        {"only the bench wounded", Other_ShengMingYaoShui,
         [](CharControl&, CharControl&, CharControl& b) { b._charState._hp = 1; }, false, "tip_hp_full"},
        {"a dead member and a wounded one", Other_ShengMingYaoShui,
         [](CharControl& m, CharControl& o, CharControl&) {
             m._charState._hp -= 50;
             o._charState._hp = 0;
         },
         true, nullptr},
        {"all angry", Other_NuQiYaoShui, [](CharControl&, CharControl&, CharControl&) {}, false, "tip_anger_full"},
        {"one at 90 anger", Other_NuQiYaoShui,
         [](CharControl& m, CharControl&, CharControl&) { m._charState._anger = 90; }, true, nullptr},
        {"all full of mana", Other_FaLiYaoShui, [](CharControl&, CharControl&, CharControl&) {}, false, "tip_mp_full"},
        {"one short of mana", Other_FaLiYaoShui,
         [](CharControl& m, CharControl&, CharControl&) { m._charState._mp = 0; }, true, nullptr},
    };
    for (const Drink& d : drinks) {
        SCOPED_TRACE(d.what);
        for (CharControl* hero : {&member, &other, &benched}) full(*hero);
        // A locked member of the team needs nothing, however wounded.
        stranger._charState._unlocked = false;
        stranger._charState._hp = 1;
        MapControl::Instance()->_map_heros = {Ref(&member), Ref(&other), Ref(&stranger)};
        d.before(member, other, benched);
        // Read before the drink, so that the check afterwards compares with the state the potion
        // met and not with its result.
        const bool dead = other._charState._hp == 0;
        bag().AddItem(Stack(d.type, 3), false);
        bar.SetupItem(bag().GetConsumeList());
        TakeTips();
        sounds.clear();

        EXPECT_EQ(bar.UseItem(d.type), d.drunk);
        EXPECT_EQ(bag().GetItemCount(d.type), d.drunk ? 2 : 3);
        // The vector is built as a number of equal strings, and the condition serves as that
        // number: 1 gives a list with the tip, 0 gives an empty list.
        EXPECT_EQ(TakeTips(), std::vector<std::string>(d.tip != nullptr, d.tip ? text::Get(d.tip) : ""));
        EXPECT_EQ(std::ranges::count(sounds, "DrinkPotion"), d.drunk ? 1 : 0);
        if (d.type == Other_ShengMingYaoShui) {
            // Both sides are truth values: the bench hero is at full life exactly when the potion
            // was drunk. If he alone was wounded he stays at 1.
            EXPECT_EQ(benched._charState._hp == benched._charAttribute.Life(), d.drunk);
            EXPECT_EQ(other._charState._hp, dead ? 0 : other._charAttribute.Life());
        }
        for (const auto& slot : bar._bag_items) {
            if (slot->GetItem()->_type == d.type) {
                EXPECT_EQ(slot->_name->text(), d.drunk ? "x2" : "x3");
            }
        }
        if (d.drunk && d.type == Other_NuQiYaoShui) {
            // Starting from 90, the anger must stop at its top of 100.
            EXPECT_EQ(member._charState._anger, 100);
        }
        EXPECT_EQ(stranger._charState._hp, 1);
        // Asks for more than the two or three that are left, so the kind is cleared out and the
        // next round starts from its own three.
        bag().RemoveItem(d.type, 10);
    }
}

// An empty slot keeps its place, with a grey picture and "x0". Using it fails without a tip,
// unlike a refusal because the team is full, and so does using a kind that has no slot, such as
// Other_ExpBook.
TEST_F(MaterialScreensTest, AnEmptySlotIsGreyAndOnlyThePotionsHaveSlots) {
    ItemManager& bar = *ItemManager::Instance();
    bar.SetupItem(bag().GetConsumeList());
    const UIItemControl& life = *bar._bag_items[0];
    EXPECT_EQ(life._icon->picture(),
              Picture("EquipMat/" + EquipMatItem::GetIconName(Other_ShengMingYaoShui, 0) + "_Gray"));
    EXPECT_EQ(life._name->text(), "x0");
    EXPECT_FALSE(bar.UseItem(Other_ShengMingYaoShui));
    EXPECT_FALSE(bar.UseItem(Other_ExpBook));
    EXPECT_TRUE(TakeTips().empty());
    for (const auto type : {Other_ShengMingYaoShui, Other_FaLiYaoShui, Other_NuQiYaoShui})
        EXPECT_TRUE(bar.HaveItem(type)) << EnumName(type);
    EXPECT_FALSE(bar.HaveItem(YeShuiJing));
}

// The bar holds a life, a mana and an anger slot in that order, each with a copy of the bag's stack of its kind, and
// one count set from outside redraws its own slot alone.
TEST_F(MaterialScreensTest, TheSlotsHoldLifeManaAndAngerAsCopiesAndEachRedrawsAlone) {
    ItemManager& bar = *ItemManager::Instance();
    const eEquipMatItemType kinds[] = {Other_ShengMingYaoShui, Other_FaLiYaoShui, Other_NuQiYaoShui};
    ASSERT_EQ(std::ssize(bar._bag_items), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar._bag_items[i]->GetItem()->_type, kinds[i]) << i;
        EXPECT_EQ(bar._bag_items[i]->GetItem()->_count, 0) << i;
    }

    const auto life = Stack(Other_ShengMingYaoShui, 4);
    bar.SetupItem({life});
    // Changes the stack after it was handed over; a slot that shared it instead of copying it
    // would now count 9.
    life->_count = 9;
    EXPECT_EQ(bar._bag_items[0]->GetItem()->_count, 4);
    EXPECT_EQ(bar._bag_items[0]->_name->text(), "x4");

    UIItemControl& anger = *bar._bag_items[2];
    const std::string icon = "EquipMat/" + anger.GetItem()->_iconName;
    // Runs from none to one to many on the same slot, so the picture has to come back from grey as
    // soon as the count leaves 0.
    for (const auto& [count, picture, label] :
         {std::tuple{0, icon + "_Gray", "x0"}, {1, icon, "x1"}, {12, icon, "x12"}}) {
        bar.RefreshUIItemCount(Other_NuQiYaoShui, count);
        EXPECT_EQ(anger._icon->picture(), Picture(picture)) << count;
        EXPECT_EQ(anger._name->text(), label);
    }
    bar.RefreshUIItemCount(Other_FaLiYaoShui, 5);
    EXPECT_EQ(bar._bag_items[1]->_name->text(), "x5");
    EXPECT_EQ(bar._bag_items[0]->_name->text(), "x4");
    EXPECT_EQ(anger._name->text(), "x12");
}

// The button opens the bar counted afresh from the bag, and a second tap or the close shuts it without a word; where
// potions are forbidden a tap only says so, and counts nothing.
TEST_F(MaterialScreensTest, ThePotionButtonOpensTheBarCountedAfreshAndShutsItAgain) {
    ItemManager& bar = *ItemManager::Instance();
    // Plants a count that disagrees with the bag. If the forbidden tap counted anyway, the slot
    // would read "x5" instead of "x2".
    bar.RefreshUIItemCount(Other_ShengMingYaoShui, 2);
    bag().AddItem(Stack(Other_ShengMingYaoShui, 5), false);
    bag().AddItem(Stack(Other_FaLiYaoShui, 1), false);
    bar.SetConsumeItemMapEnable(false);
    bar.OnClickOpenDlg();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_cannot_use_item")));
    EXPECT_FALSE(bar._item_dlg->active());
    EXPECT_EQ(bar._bag_items[0]->_name->text(), "x2");

    bar.SetConsumeItemMapEnable(true);
    // Allowing potions again does not open the bar by itself; it takes a new tap.
    EXPECT_FALSE(bar._item_dlg->active());
    bar.OnClickOpenDlg();
    EXPECT_TRUE(bar._item_dlg->active());
    EXPECT_EQ(bar._bag_items[0]->_name->text(), "x5");
    const UIItemControl& mana = *bar._bag_items[1];
    EXPECT_EQ(mana._name->text(), "x1");
    EXPECT_EQ(mana._icon->picture(), Picture("EquipMat/" + mana.GetItem()->_iconName));
    EXPECT_EQ(bar._bag_items[2]->_name->text(), "x0");
    bar.OnClickOpenDlg();
    EXPECT_FALSE(bar._item_dlg->active());
    // Opens the bar once more, so that the close has something to shut.
    bar.OnClickOpenDlg();
    bar.OnClickClose();
    EXPECT_FALSE(bar._item_dlg->active());
    EXPECT_TRUE(TakeTips().empty());
}

// One potion fills every unlocked hero, on the bench too, but a fallen hero gains nothing of it and a locked one is
// left out.
TEST_F(MaterialScreensTest, OnePotionFillsEveryUnlockedLivingHeroAndNoFallenOne) {
    std::vector<std::string>& sounds = Sounds();
    SetTeam({0, 1, 2, 3}, 10);
    CharControl &member = *data()._heros[0], &benched = *data()._heros[1], &fallen = *data()._heros[2];
    CharControl& locked = *data()._heros[3];
    locked._charState._unlocked = false;
    // The team on the map is one hero, which makes the other two unlocked heroes the bench, one
    // living and one fallen.
    MapControl::Instance()->_map_heros = {Ref(&member)};
    ItemManager& bar = *ItemManager::Instance();
    for (const auto type : {Other_ShengMingYaoShui, Other_FaLiYaoShui, Other_NuQiYaoShui}) {
        SCOPED_TRACE(EnumName(type));
        for (CharControl* hero : {&member, &benched, &fallen, &locked}) {
            // Zero life is what marks a hero as fallen. The living ones start at 1, so that they
            // count as alive and still need the life potion.
            hero->_charState._hp = hero == &fallen ? 0 : 1;
            hero->_charState._mp = 0;
            hero->_charState._anger = 0;
        }
        bag().AddItem(Stack(type, 3), false);
        bar.SetupItem(bag().GetConsumeList());
        sounds.clear();

        ASSERT_TRUE(bar.UseItem(type));
        // The gauge that the potion fills, and its top.
        const auto gauge = [type](const CharControl& hero) -> std::pair<int64_t, int64_t> {
            const CharState& state = hero._charState;
            if (type == Other_ShengMingYaoShui) return {state._hp, hero._charAttribute.Life()};
            if (type == Other_FaLiYaoShui) return {state._mp, Truncate<int>(hero._charAttribute.Mana())};
            return {state._anger, 100};
        };
        for (CharControl* hero : {&member, &benched}) EXPECT_EQ(gauge(*hero).first, gauge(*hero).second);
        // Holds for all three kinds: the fallen hero does not even gain mana or anger, and the
        // life potion does not revive him.
        EXPECT_EQ(std::tuple(fallen._charState._hp, fallen._charState._mp, fallen._charState._anger),
                  std::tuple(int64_t{0}, 0, 0));
        EXPECT_EQ(std::tuple(locked._charState._hp, locked._charState._mp, locked._charState._anger),
                  std::tuple(int64_t{1}, 0, 0));
        EXPECT_EQ(bag().GetItemCount(type), 2);
        EXPECT_EQ(std::ranges::count(sounds, "DrinkPotion"), 1);
        bag().RemoveItem(type, 10);
    }
}

TEST_F(MaterialScreensTest, PotionsAreForbiddenInTheEternalNightUntilTheTeamIsBackBelowIt) {
    Play();
    ItemManager& bar = *ItemManager::Instance();
    MapControl& map = *MapControl::Instance();
    bag().AddItem(Stack(Other_ShengMingYaoShui, 3), false);
    // Gives the potion a use, so that a refusal below is the map's doing and not that of a full
    // hero.
    data()._heros[0]->_charState._hp = 1;
    // Besides returning the flag it checks that the widgets agree with it: a light shade and no
    // mask while potions are allowed, a darker shade under the mask while they are forbidden.
    const auto allowed = [&] {
        const Color shade = bar._map_enable ? Color(200 / 255.f, 200 / 255.f, 200 / 255.f) : Color(0.5f, 0.5f, 0.5f);
        EXPECT_EQ(bar._quick_item_bg->color(), shade);
        EXPECT_EQ(bar._quick_item_icon->color(), shade);
        EXPECT_EQ(bar._cannot_use_mask->active(), !bar._map_enable);
        return bar._map_enable;
    };
    map.MoveToMap("3_2", true);
    map.MoveToMap("60_0", true);
    EXPECT_TRUE(allowed());
    // Opens the bar while it is still allowed, because the next move has to shut a bar that is
    // open.
    bar.OnClickOpenDlg();
    EXPECT_TRUE(bar._item_dlg->active());

    map.MoveToMap("50_1", true);
    EXPECT_FALSE(allowed());
    EXPECT_FALSE(bar._item_dlg->active());
    TakeTips();
    bar.OnClickOpenDlg();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_cannot_use_item")));
    EXPECT_FALSE(bar._item_dlg->active());
    // A tap on the button explains itself with a tip, whereas UseItem called directly refuses in
    // silence. In both cases the three potions stay in the bag.
    EXPECT_FALSE(bar.UseItem(Other_ShengMingYaoShui));
    EXPECT_TRUE(TakeTips().empty());
    map.MoveToMap("80_0", true);
    EXPECT_FALSE(allowed());
    map.MoveToMap("0_0", true);
    EXPECT_TRUE(allowed());
    EXPECT_EQ(bag().GetItemCount(Other_ShengMingYaoShui), 3);
}

TEST_F(MaterialScreensTest, ADrunkPotionFallsBesideEachHerosHudAndIsGoneInLessThanASecond) {
    Play();
    bag().AddItem(Stack(Other_ShengMingYaoShui, 1), false);
    data()._heros[0]->_charState._hp = 1;
    ASSERT_TRUE(ItemManager::Instance()->UseItem(Other_ShengMingYaoShui));
    std::vector<UseItem*> icons = scene::Root().GetAllBelow<UseItem>();
    int huds = 0;
    // Each term is true or false and adds 1 or 0. This counts the unlocked heroes that have a HUD
    // on the map, which is how many icons must have appeared.
    for (const auto& hero : data()._heros) huds += hero->_charState._unlocked && hero->GetMapHud();
    ASSERT_EQ(std::ssize(icons), huds);
    // Has to stop the test here: with no HUD there would be no first icon and no drinker to
    // dereference below.
    ASSERT_GT(huds, 0);
    const UseItem& icon = *icons.front();
    EXPECT_EQ(icon._icon->picture(), Picture("EquipMat/" + EquipMatItem::GetIconName(Other_ShengMingYaoShui, 0)));
    const CharControl& drinker =
        **std::ranges::find_if(data()._heros, [](const auto& hero) { return hero->GetMapHud(); });
    // The icon hangs under the same parent as the HUD and not under the HUD itself, so the two are
    // siblings.
    EXPECT_EQ(icon.object().parent(), drinker.GetMapHud()->object().parent());
    const float start = icon.object().position.y;
    // The icon is still opaque at 0.45, has fallen by 100 and begun to fade at 0.55, and is gone
    // by 0.85.
    RunFor(0.45f);
    EXPECT_EQ(icon.object().alpha, 1);
    RunFor(0.1f);
    EXPECT_NEAR(icon.object().position.y, start - 100, 0.01f);
    EXPECT_LT(icon.object().alpha, 1);
    RunFor(0.3f);
    // Searches the scene afresh, because the earlier pointers and the reference to the first icon
    // must not be used once the icons have been removed.
    EXPECT_TRUE(scene::Root().GetAllBelow<UseItem>().empty());
}

}  // namespace
