#include "shop/yue_ka_manager.h"

#include <gmock/gmock.h>

#include "core/offline_manager.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "shop/store/buy_diamond_button.h"
#include "shop/store/buy_diamond_dlg.h"
#include "support/game_test.h"
#include "support/ground.h"
#include "world/drops/map_drop_item.h"

namespace {

using catalogue::eGrant;

int64_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime{year, month, day, hour, minute, second}.ToSeconds();
}

// The monthly card on a stepped clock: the trusted time is set as a time server would, and runs on with the frames.
struct YueKaTest : GameTest {
    static YueKaManager& card() { return *YueKaManager::Instance(); }
    static BuyDiamondDlg& store() { return *BuyDiamondDlg::Instance(); }
    static void TrustedNow(const char* time) { OfflineManager::Instance()->SetCurTime(time); }
    static DateTime End() { return DateTime::FromSeconds(DataControl::GetYueKa()); }
};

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
    EXPECT_EQ(YueKaManager::DayKey(At(2025, 1, 5)), 2025005);
    EXPECT_EQ(YueKaManager::DayKey(At(2024, 3, 1)), YueKaManager::DayKey(At(2024, 3, 1, 23, 59, 59)));
}

TEST_F(YueKaTest, ACardBoughtAtTheEndOfJanuaryRunsThroughTheLeapDay) {
    TrustedNow("2024-01-31 10:00:00");
    store().Grant(eGrant::YueKa);
    RunFor(0.5f);
    EXPECT_EQ(End(), (DateTime{2024, 2, 29, 10}));
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
    // The store names the card's last day, and that today's reward is taken.
    EXPECT_EQ(store()._yueka_tip->text(),
              text::Format("ui_tip_yueka_got", 2024, 2, 29) + text::Get("ui_tip_yueka_gottoday"));
    // Under its button the card reads as owned, not as a pack sold out.
    const auto mark = [&] {
        const Object& soldout = *store()._yueka_buy->_soldout;
        const Label* label = soldout.Get<Label>();
        return soldout.active() && label ? label->text() : std::string();
    };
    EXPECT_EQ(mark(), text::Get("ui_store_card_owned"));
    TrustedNow("2024-02-29 23:59:50");
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
    // The card runs out at midnight, and the store offers it again.
    RunFor(15);
    EXPECT_FALSE(YueKaManager::YueKaValid(true));
    store().RefreshYueKaBuyState();
    EXPECT_TRUE(store()._yueka_buy->valid());
    EXPECT_EQ(store()._yueka_tip->text(), text::Get("ui_tip_yueka"));
    EXPECT_EQ(mark(), "");
    const int diamonds = data().GetDiamond();
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds);
}

TEST_F(YueKaTest, TheRewardComesOncePerTrustedDayAndAgainAfterMidnight) {
    TrustedNow("2024-12-31 23:59:00");
    const int diamonds = data().GetDiamond();
    store().Grant(eGrant::YueKa);
    RunFor(0.5f);
    EXPECT_EQ(data().GetDiamond(), diamonds + 300 + 50);
    EXPECT_TRUE(YueKaManager::TodayRewardGot());
    EXPECT_FALSE(store()._yueka_buy->valid());
    EXPECT_THAT(store()._yueka_tip->text(), testing::HasSubstr(text::Get("ui_tip_yueka_gottoday")));
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 350);
    // The turn of the year is a new day.
    RunFor(65);
    EXPECT_FALSE(YueKaManager::TodayRewardGot());
    card().GetYueKaReward();
    EXPECT_EQ(data().GetDiamond(), diamonds + 400);
    EXPECT_EQ(End(), (DateTime{2025, 1, 31, 23, 59}));
    EXPECT_TRUE(YueKaManager::YueKaValid(true));
}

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
    EXPECT_EQ(DataControl::GetYueKa(), 0);
    EXPECT_TRUE(DataControl::IsYueKaPending());
    // Quit meanwhile: the card is not lost, nor paid twice.
    Restart();
    RunFor(1);
    EXPECT_EQ(data().GetDiamond(), diamonds + 300);
    EXPECT_EQ(DataControl::GetYueKa(), 0);
    TrustedNow("2024-06-10 12:00:00");
    RunFor(1);
    EXPECT_EQ(End(), (DateTime{2024, 7, 10, 12}));
    EXPECT_FALSE(DataControl::IsYueKaPending());
    EXPECT_EQ(data().GetDiamond(), diamonds + 300 + 50);
    Restart();
    TrustedNow("2024-06-10 12:00:05");
    RunFor(1);
    EXPECT_EQ(data().GetDiamond(), diamonds + 350);
}

TEST_F(YueKaTest, WithoutTrustedTimeOnlyTheLenientReadersSeeTheCardByTheDevicesClock) {
    device_clock::Replace({2024, 3, 5, 9});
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
    EXPECT_EQ(End(), (DateTime{2024, 4, 5, 8}));
}

TEST_F(YueKaTest, AFullMaterialBagLeavesTheRewardsStacksAtTheHerosFeet) {
    Play();
    for (int star = 0; !MaterialBag::Instance()->IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(MaterialBag::Instance()->AddItem(stack, false));
    }
    TrustedNow("2024-03-05 08:00:00");
    DataControl::SetYueKa(At(2024, 3, 20));
    card().GetYueKaReward();
    EXPECT_TRUE(YueKaManager::TodayRewardGot());
    int stacks = 0;
    for (MapDropItem* drop : GroundDrops()) {
        stacks += std::dynamic_pointer_cast<EquipMatItem>(drop->_item) != nullptr;
    }
    EXPECT_EQ(stacks, 3);
    EXPECT_EQ(card()._cells.size(), 5u);
}

}  // namespace
