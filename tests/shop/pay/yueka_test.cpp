/*
 * Checks the monthly card: how long it runs, when its daily reward can be taken, what it pays and
 * what the store shows of it. Dates become seconds, and validity and rewards are compared by day,
 * so the hour plays no part. A test usually sets a trusted time, then grants the card or writes
 * its end and reward stamp into DataControl, runs some frames and reads purse, bag and labels.
 * Without a trusted time a granted card stays pending, and the device's clock serves only readers
 * that ask leniently.
 */
#include "shop/yue_ka_manager.h"

#include <gmock/gmock.h>

#include "core/offline_manager.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "shop/reward/reward_item_control.h"
#include "shop/store/buy_diamond_button.h"
#include "shop/store/buy_diamond_dlg.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "world/drops/map_drop_item.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/things/show_hand_get_hud.h"

namespace {

using catalogue::eGrant;

// Parts left out mean midnight, so At(2024, 3, 10) is the first second of that day.
int64_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime{year, month, day, hour, minute, second}.ToSeconds();
}

// The monthly card on a stepped clock: the trusted time is set as a time server would, and runs on with the frames.
struct YueKaTest : GameTest {
    // The instance is looked up on each call, so no pointer is carried across a Restart.
    static YueKaManager& card() { return *YueKaManager::Instance(); }
    static BuyDiamondDlg& store() { return *BuyDiamondDlg::Instance(); }
    // Restart drops the trusted time, so a test that goes on afterwards has to set it again if it
    // needs one.
    static void TrustedNow(const char* time) { OfflineManager::Instance()->SetCurTime(time); }
    static DateTime End() { return DateTime::FromSeconds(DataControl::GetYueKa()); }
};

// 31 January becomes 29 February in 2024 and 28 February in 2023. The time of day is kept, and
// December runs on into January of the next year.
TEST(YueKaDays, AMonthOnKeepsTheDayOrTakesTheMonthsLast) {
    struct Case {
        int64_t bought, end;
    };
    for (const Case& c :
         {Case{At(2024, 1, 31, 10), At(2024, 2, 29, 10)}, Case{At(2023, 1, 31, 10), At(2023, 2, 28, 10)},
          Case{At(2024, 12, 15, 23, 59), At(2025, 1, 15, 23, 59)}, Case{At(2024, 3, 31), At(2024, 4, 30)},
          Case{At(2024, 5, 5, 5), At(2024, 6, 5, 5)}}) {
        EXPECT_EQ(YueKaManager::AddOneMonth(c.bought), c.end) << DateTime::FromSeconds(c.bought).day;
    }
    // Day keys order days across the turn of a year, whatever the time of day.
    EXPECT_EQ(YueKaManager::DayKey(At(2024, 12, 31, 23, 59, 59)), 2024366);
    // The key is the year times 1000 plus the day of the year, so 5 January 2025 gives 2025005 and
    // sorts after 2024366, the last day of 2024.
    EXPECT_EQ(YueKaManager::DayKey(At(2025, 1, 5)), 2025005);
    EXPECT_EQ(YueKaManager::DayKey(At(2024, 3, 1)), YueKaManager::DayKey(At(2024, 3, 1, 23, 59, 59)));
}

TEST_F(YueKaTest, ACardBoughtAtTheEndOfJanuaryRunsThroughTheLeapDay) {
    TrustedNow("2024-01-31 10:00:00");
    store().Grant(eGrant::YueKa);
    // The grant finishes over the following frames, so its results are read only after a short
    // run.
    RunFor(0.5f);
    EXPECT_EQ(End(), (DateTime{2024, 2, 29, 10}));
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
    // The store names the card's last day, and that today's reward is taken.
    EXPECT_EQ(store()._yueka_tip->text(),
              text::Format("ui_tip_yueka_got", 2024, 2, 29) + text::Get("ui_tip_yueka_gottoday"));
    // Under its button the card reads as owned, not as a pack sold out.
    const auto mark = [&] {
        // The sign may lack a label, so the pointer is tested before its text is read.
        const Object& soldout = *store()._yueka_buy->_soldout;
        const Label* label = soldout.Get<Label>();
        return soldout.active() && label ? label->text() : std::string();
    };
    EXPECT_EQ(mark(), text::Get("ui_store_card_owned"));
    TrustedNow("2024-02-29 23:59:50");
    // The card ends at 10:00 on this day, yet it holds until the day is over.
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
    // The card runs out at midnight, and the store offers it again.
    RunFor(15);
    // 23:59:50 and 15 seconds make 00:00:05 on 1 March. Its day key 2024061 is past the card's
    // 2024060.
    EXPECT_FALSE(YueKaManager::YueKaValid(true));
    store().RefreshYueKaBuyState();
    EXPECT_TRUE(store()._yueka_buy->valid());
    EXPECT_EQ(store()._yueka_tip->text(), text::Get("ui_tip_yueka"));
    EXPECT_EQ(mark(), "");
    // Taken just before the try, so that an expired card paying anything would show.
    const int diamonds = data().GetDiamond();
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds);
}

TEST_F(YueKaTest, TheRewardComesOncePerTrustedDayAndAgainAfterMidnight) {
    TrustedNow("2024-12-31 23:59:00");
    const int diamonds = data().GetDiamond();
    store().Grant(eGrant::YueKa);
    RunFor(0.5f);
    // 300 come with the card itself and 50 with the first day's reward, which is paid without a
    // separate call.
    EXPECT_EQ(data().GetDiamond(), diamonds + 300 + 50);
    EXPECT_TRUE(YueKaManager::TodayRewardGot());
    EXPECT_FALSE(store()._yueka_buy->valid());
    EXPECT_THAT(store()._yueka_tip->text(), testing::HasSubstr(text::Get("ui_tip_yueka_gottoday")));
    // A second try on the same day must leave the purse as it is.
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 350);
    // The turn of the year is a new day.
    RunFor(65);
    // The clock has gone from 23:59:00 to a few seconds past midnight, and the day key from
    // 2024366 to 2025001.
    EXPECT_FALSE(YueKaManager::TodayRewardGot());
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 400);
    // The end still counts from the purchase on 31 December; taking rewards does not move it.
    EXPECT_EQ(End(), (DateTime{2025, 1, 31, 23, 59}));
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
}

// The reward is stamped on 6 March and the clock then goes back to the 5th. A stamp later than
// today also counts as taken, so the key 2024066 against 2024065 blocks a second payment.
TEST_F(YueKaTest, AClockSetBackGrantsNoSecondReward) {
    TrustedNow("2024-03-06 08:00:00");
    store().Grant(eGrant::YueKa);
    RunFor(0.5f);
    const int diamonds = data().GetDiamond();
    TrustedNow("2024-03-05 08:00:00");
    EXPECT_TRUE(YueKaManager::TodayRewardGot());
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds);
}

TEST_F(YueKaTest, WithoutTrustedTimeThePaidCardWaitsEvenAcrossARestart) {
    // The rest depends on starting without a trusted time, so the test stops here if there is one.
    ASSERT_FALSE(OfflineManager::Instance()->ServerValid());
    // The buy button needs a trusted time.
    TakeTips();
    store().OnClickBuyYueKa();
    EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("tip_network_invalid")));
    // A gift of the check-in pays the diamonds now, and the card once a time is known.
    const int diamonds = data().GetDiamond();
    store().Grant(eGrant::YueKa);
    RunFor(1);
    EXPECT_EQ(data().GetDiamond(), diamonds + 300);
    // An end of 0 means that no card is running; the pending flag alone records that one is owed.
    EXPECT_EQ(DataControl::GetYueKa(), 0);
    EXPECT_TRUE(DataControl::IsYueKaPending());
    // Quit meanwhile: the card is not lost, nor paid twice.
    Restart();
    // Time to pay again, if the pending card were wrongly taken for a new grant.
    RunFor(1);
    EXPECT_EQ(data().GetDiamond(), diamonds + 300);
    EXPECT_EQ(DataControl::GetYueKa(), 0);
    TrustedNow("2024-06-10 12:00:00");
    RunFor(1);
    // The month counts from the moment the time became known, not from the grant before the
    // restart.
    EXPECT_EQ(End(), (DateTime{2024, 7, 10, 12}));
    EXPECT_FALSE(DataControl::IsYueKaPending());
    // The 300 were paid at the grant, so only the first day's 50 are added now.
    EXPECT_EQ(data().GetDiamond(), diamonds + 300 + 50);
    Restart();
    TrustedNow("2024-06-10 12:00:05");
    RunFor(1);
    // Neither the card nor the day's reward is paid again after another restart on the same day.
    EXPECT_EQ(data().GetDiamond(), diamonds + 350);
}

TEST_F(YueKaTest, WithoutTrustedTimeOnlyTheLenientReadersSeeTheCardByTheDevicesClock) {
    device_clock::Replace({2024, 3, 5, 9});
    // This end lies eight hours before the device's 09:00 but on the same day, so the lenient
    // reader still accepts it. The end set further down is on the day before and fails.
    DataControl::SetYueKa(At(2024, 3, 5, 1));
    EXPECT_TRUE(YueKaManager::YueKaValid(false));
    EXPECT_FALSE(YueKaManager::YueKaValid(true));
    DataControl::SetYueKa(At(2024, 3, 4, 23));
    EXPECT_FALSE(YueKaManager::YueKaValid(false));
    device_clock::Restore();
}

TEST_F(YueKaTest, AGiftCardRestartsAValidCardFromNow) {
    TrustedNow("2024-03-05 08:00:00");
    DataControl::SetYueKa(At(2024, 5, 1));
    store().Grant(eGrant::YueKa);
    RunFor(0.5f);
    // The old end of 1 May is replaced by an earlier one, 5 April: the time left is neither kept
    // nor added.
    EXPECT_EQ(End(), (DateTime{2024, 4, 5, 8}));
}

TEST_F(YueKaTest, AFullMaterialBagLeavesTheRewardsStacksAtTheHerosFeet) {
    Play();
    // Each stack gets a star of its own, so no two are alike and each new one takes up room until
    // the bag is full.
    for (int star = 0; !MaterialBag::Instance()->IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(MaterialBag::Instance()->AddItem(stack, false));
    }
    TrustedNow("2024-03-05 08:00:00");
    DataControl::SetYueKa(At(2024, 3, 20));
    card().GetYueKaReward();
    // The reward counts as taken although none of its materials fitted into the bag.
    EXPECT_TRUE(YueKaManager::TodayRewardGot());
    int stacks = 0;
    for (MapDropItem* drop : GroundDrops()) {
        // Only drops that hold a material are counted; the cast gives null for anything else.
        stacks += std::dynamic_pointer_cast<EquipMatItem>(drop->_item) != nullptr;
    }
    // Of the five rewards, diamonds and gold need no room in the bag, which leaves three stacks
    // for the ground.
    EXPECT_EQ(stacks, 3);
    EXPECT_EQ(card()._cells.size(), 5u);
}

// The card's rules against the store, a trusted now of 2024-03-10 10:00:00 and a card valid to 2024-04-10.
struct YueKaRules : YueKaTest {
    // The two are 2678400 seconds apart, exactly 31 days, so kEnd is also where a card bought at
    // kNow must end.
    static constexpr int64_t kNow = 63845661600, kEnd = 63848340000;

    void SetUp() override {
        YueKaTest::SetUp();
        TrustedNow("2024-03-10 10:00:00");
        // The step lets the new time take effect, and the assertion after it makes sure that
        // stamps can be compared with kNow to the second.
        Step();
        ASSERT_EQ(OfflineManager::Instance()->GetTime(), kNow);
        DataControl::SetYueKa(kEnd);
        // With an empty purse the tests can compare totals instead of differences.
        data().SetGold(0);
        data().SetDiamond(0);
        TakeTips();
    }
    // Gives the number of pieces, not of stacks: one daily reward makes it 200 for YeShuiJing.
    static int Stacks(eEquipMatItemType type) { return MaterialBag::Instance()->GetItemCount(type); }
    // Lists type number and amount for the first cells, with -1 and 0 for one that holds no such
    // item. The caller must not ask for more cells than the card has.
    static std::vector<std::pair<int, int>> Shown(size_t cells) {
        std::vector<std::pair<int, int>> shown;
        for (size_t i = 0; i < cells; ++i) {
            const auto& item = std::dynamic_pointer_cast<EquipMatItem>(card()._cells[i]->GetItem());
            shown.emplace_back(item ? ToInt(item->_type) : -1, item ? item->_count : 0);
        }
        return shown;
    }
};

TEST_F(YueKaRules, ValidThroughTheWholeOfItsEndDayByDayKeysAcrossTheYear) {
    // An end of 0 or -1 is no card. Midnight on 10 March still covers 23:00 that day, while noon
    // on the 9th does not reach the 10th. Over the new year 2025005 is compared with 2024366; the
    // day of the year alone would put 5 January before 31 December.
    const struct {
        int64_t end;
        const char* now;
        bool valid;
    } cases[] = {{0, "2024-03-10 10:00:00", false},
                 {-1, "2024-03-10 10:00:00", false},
                 {At(2024, 3, 10), "2024-03-10 23:00:00", true},
                 {At(2024, 3, 9, 12), "2024-03-10 10:00:00", false},
                 {At(2025, 1, 5), "2024-12-31 12:00:00", true},
                 {At(2024, 12, 31), "2025-01-01 09:00:00", false}};
    for (const auto& [end, now, valid] : cases) {
        TrustedNow(now);
        DataControl::SetYueKa(end);
        EXPECT_EQ(YueKaManager::YueKaValid(true), valid) << now << " " << end;
        // With a trusted time set, strict and lenient readers must agree.
        EXPECT_EQ(YueKaManager::YueKaValid(false), valid) << now << " " << end;
    }
    // A trusted time outweighs the device's clock, for the lenient readers too.
    device_clock::Replace({2024, 4, 20, 10});
    // The device says 20 April, a month past the card's end on 20 March; going by the trusted 10
    // March the card still holds.
    TrustedNow("2024-03-10 10:00:00");
    DataControl::SetYueKa(At(2024, 3, 20, 12));
    EXPECT_TRUE(YueKaManager::YueKaValid(false));
    device_clock::Restore();
}

TEST_F(YueKaRules, TodaysRewardIsTakenOnlyOnAValidCardWithAStampOfTodayOrLater) {
    // The first row has a stamp of today on a card that ended yesterday, which does not count as
    // taken. A stamp one second before midnight belongs to yesterday, midnight itself to today,
    // and one of tomorrow counts as taken as well.
    const struct {
        int64_t end, got;
        bool got_today;
    } cases[] = {{At(2024, 3, 9, 12), At(2024, 3, 10, 8), false},
                 {kEnd, 0, false},
                 {kEnd, -1, false},
                 {kEnd, At(2024, 3, 9, 23, 59, 59), false},
                 {kEnd, At(2024, 3, 10), true},
                 {kEnd, At(2024, 3, 11, 9), true}};
    for (const auto& [end, got, got_today] : cases) {
        DataControl::SetYueKa(end);
        DataControl::SetYueKaRewardGot(got);
        EXPECT_EQ(YueKaManager::TodayRewardGot(), got_today) << end << " " << got;
    }
}

TEST_F(YueKaRules, TheDailyRewardPaysAllFiveShowsThemAndStampsNow) {
    DataControl::SetYueKaRewardGot(At(2024, 3, 9, 12));
    data().SetDiamond(100);
    data().SetGold(1000);
    card().GetYueKaReward();
    Step();
    EXPECT_TRUE(card()._dlg->active());
    EXPECT_EQ(data().GetDiamond(), 150);
    // The 1000 from before and 50000 from the reward.
    EXPECT_EQ(data().GetGold(), 51000);
    EXPECT_EQ(std::tuple(Stacks(eEquipMatItemType::MoHuaZhiHe), Stacks(eEquipMatItemType::YeShuiJing),
                         Stacks(eEquipMatItemType::YiShiYunTie)),
              std::tuple(1, 200, 1));
    const auto shown = Shown(5);
    // The first two cells show diamonds and gold, and only their amounts are compared; the three
    // materials follow with type number and amount.
    EXPECT_EQ(std::tuple(shown[0].second, shown[1].second), std::tuple(50, 50000));
    EXPECT_THAT(std::vector(shown.begin() + 2, shown.end()),
                testing::ElementsAre(std::pair(308, 1), std::pair(314, 200), std::pair(317, 1)));
    // The stamp is the trusted time itself, to the second, not the start of the day.
    EXPECT_EQ(DataControl::GetYueKaRewardGot(), kNow);
    EXPECT_TRUE(YueKaManager::TodayRewardGot());
    EXPECT_FALSE(store()._yueka_buy->valid());
    EXPECT_EQ(store()._yueka_tip->text(),
              text::Format("ui_tip_yueka_got", 2024, 4, 10) + text::Get("ui_tip_yueka_gottoday"));
}

// First the time is trusted but the card ended the day before; after the restart no time is
// trusted. The checks come after both tries.
TEST_F(YueKaRules, NoRewardWithoutATrustedTimeOrOnAnExpiredCard) {
    DataControl::SetYueKa(At(2024, 3, 9, 12));
    card().GetYueKaReward();
    Restart();
    ASSERT_FALSE(OfflineManager::Instance()->ServerValid());
    DataControl::SetYueKa(At(2025, 1, 5));
    card().GetYueKaReward();
    Step();
    EXPECT_FALSE(card()._dlg->active());
    EXPECT_EQ(std::tuple(data().GetDiamond(), data().GetGold(), MaterialBag::Instance()->GetBagItemCount()),
              std::tuple(0, 0.0, 0));
    // A refused try leaves no stamp, so it does not use up the day's reward.
    EXPECT_EQ(DataControl::GetYueKaRewardGot(), 0);
}

TEST_F(YueKaRules, FewerCellsShowFewerItemsButAllFiveArePaid) {
    // The same card is first cut down to four cells and then filled up to six, one more than there
    // are rewards.
    for (const size_t cells : {4u, 6u}) {
        SCOPED_TRACE(cells);
        while (card()._cells.size() > cells) card()._cells.pop_back();
        while (card()._cells.size() < cells) {
            card()._cells.push_back(&card()._rewards->AddChild("extra_cell").Add<RewardItemControl>());
        }
        Step();
        // Clears the stamp, or the second round would find today's reward already taken.
        DataControl::SetYueKaRewardGot(0);
        const int diamonds = data().GetDiamond();
        card().GetYueKaReward();
        EXPECT_EQ(data().GetDiamond(), diamonds + 50);
        // The fifth reward has no cell in the first round and is still paid; the second round adds
        // another to the same bag.
        EXPECT_EQ(Stacks(eEquipMatItemType::YiShiYunTie), cells == 4 ? 1 : 2);
        const auto shown = Shown(cells);
        EXPECT_EQ(shown[3], std::pair(314, 200));
        if (cells == 6) {
            EXPECT_EQ(shown[4], std::pair(317, 1));
            // The cell beyond the five rewards stays empty.
            EXPECT_EQ(shown[5], std::pair(-1, 0));
        }
    }
}

TEST_F(YueKaRules, WithoutAValidCardTheBlockOffersItInGrey) {
    // Refreshes first, since writing to DataControl is not relied on to redraw the block.
    const auto grey = [] {
        store().RefreshYueKaBuyState();
        EXPECT_TRUE(store()._yueka_buy->valid());
        EXPECT_EQ(store()._yueka_tip->color(), Color::Bytes(210, 210, 210));
        EXPECT_EQ(store()._yueka_tip->text(), text::Get("ui_tip_yueka"));
    };
    DataControl::SetYueKa(0);
    grey();
    DataControl::SetYueKa(At(2024, 3, 9, 12));
    grey();
    // A valid card whose reward is still to be taken: the tip turns green and names the end date,
    // without the words about today.
    DataControl::SetYueKa(kEnd);
    DataControl::SetYueKaRewardGot(0);
    store().RefreshYueKaBuyState();
    EXPECT_EQ(store()._yueka_tip->color(), Color(0, 1, 0));
    EXPECT_EQ(store()._yueka_tip->text(), text::Format("ui_tip_yueka_got", 2024, 4, 10));
    Restart();
    // After the restart no time is trusted, so the block offers the card again even with this end
    // stored.
    DataControl::SetYueKa(At(2025, 1, 5));
    grey();
}

TEST_F(YueKaRules, APurchasePaysThreeHundredThenTheFirstDayAndSetsTheQuestsAgain) {
    DataControl::SetYueKa(0);
    int quests = 0;
    // Counts the signal, so that a purchase announced twice would be noticed.
    store()._yueka_bought.Connect(*this, [&quests] { ++quests; });
    // Goes straight to what follows a successful payment, without the payment itself.
    store().SuccessBuyYueKa();
    RunFor(0.5f);
    // 300 for the purchase and 50 for the first day, which comes along with it.
    EXPECT_EQ(data().GetDiamond(), 350);
    EXPECT_EQ(data().GetGold(), 50000);
    EXPECT_EQ(Stacks(eEquipMatItemType::YeShuiJing), 200);
    EXPECT_EQ(DataControl::GetYueKa(), kEnd);
    EXPECT_EQ(DataControl::GetYueKaRewardGot(), kNow);
    EXPECT_EQ(quests, 1);
}

// A gift of the card on a day whose reward is taken restarts the card from now, and pays no second reward.
TEST_F(YueKaRules, AGiftOnARewardedDayPaysOnlyTheDiamonds) {
    // A card with more than two months left, whose reward was taken at 08:00 today.
    DataControl::SetYueKa(At(2024, 5, 20, 12));
    DataControl::SetYueKaRewardGot(At(2024, 3, 10, 8));
    int quests = 0;
    store()._yueka_bought.Connect(*this, [&quests] { ++quests; });
    store().SuccessBuyYueKa();
    RunFor(0.5f);
    EXPECT_EQ(data().GetDiamond(), 300);
    EXPECT_EQ(data().GetGold(), 0);
    EXPECT_EQ(MaterialBag::Instance()->GetBagItemCount(), 0);
    EXPECT_FALSE(card()._dlg->active());
    // The end moves back from 20 May to 10 April, one month from now.
    EXPECT_EQ(DataControl::GetYueKa(), kEnd);
    // The stamp still says 08:00 and not 10:00, so the reward was not run again.
    EXPECT_EQ(DataControl::GetYueKaRewardGot(), At(2024, 3, 10, 8));
    EXPECT_EQ(quests, 1);
}

// At the home base the card's field shows as soon as the card is granted.
TEST_F(YueKaRules, AtHomeTheGrantShowsTheCardsField) {
    Play();
    MapControl& map = *MapControl::Instance();
    map.MoveToMap("0_0", true);
    Step();
    DataControl::SetYueKa(0);
    DataControl::SetFieldCount(1);
    // The data was changed directly, so the map is told to draw its fields anew; one field without
    // a card is the state to start from.
    map.RefreshField();
    ASSERT_EQ(FieldsShown(), 1);
    store().SuccessBuyYueKa();
    RunFor(0.5f);
    // The stored count was set to 1, and the valid card adds one to what is read.
    EXPECT_EQ(data().GetFieldCount(), 2);
    // No refresh is called after the purchase, so the grant itself has to bring the field up.
    EXPECT_EQ(FieldsShown(), 2);
}

}  // namespace
