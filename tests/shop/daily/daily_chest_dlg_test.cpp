/*
 * Drives the daily chest dialog through its singleton: a time passed to OnTimeRefresh hands out
 * three chests, AddProgress fills the current one, and OnClickGetReward or a timer opens it.
 * Chests left, kind, progress and the time of the last refresh are read back through DataControl
 * and the store, so one step's result is the next step's starting state. The second test checks
 * the reward lists and the order of kinds without opening a chest.
 */
#include <gmock/gmock.h>

#include "core/widgets/button_state.h"
#include "platform/text/text.h"
#include "shop/daily/daily_chest_dlg.h"
#include "shop/daily/daily_test.h"
#include "shop/reward/reward_item_control.h"

namespace {

using testing::ElementsAre;
using enum eEquipMatItemType;

class DailyChestDlgTest : public DailyTest {
protected:
    static DailyChestDlg& chests() { return *DailyChestDlg::Instance(); }
    // Passes the time straight to the dialog, so a test can choose the moment of a refresh without
    // the fixture's Trust.
    static void NewDay(const std::string& time) { chests().OnTimeRefresh(Seconds(time)); }
    static int Left() { return DataControl::GetDailyChestCount(); }
    static int Kind() { return DataControl::GetDailyChestType(); }
    static int Progress() { return DataControl::GetDailyChestProgress(); }
};

TEST_F(DailyChestDlgTest, ThreeChestsADayEachFilledThenOpenedAndEachRicherThanTheLast) {
    Play();
    NewDay("2024-03-05 10:00:00");
    EXPECT_EQ(Left(), 0) << "locked until the story opens the daily chests";
    // Progress made while the chests are locked is dropped, not saved up for the first chest.
    chests().AddProgress(100);
    EXPECT_EQ(Progress(), 0);

    DataControl::SetEventState("DailyChest", 1);
    NewDay("2024-03-05 10:00:00");
    EXPECT_EQ(Left(), 3);
    EXPECT_EQ(Kind(), 0);
    chests().OnClickOpenDlg();
    Step();
    EXPECT_TRUE(chests()._dlg->active());
    EXPECT_FALSE(chests()._get_btn->available());

    TakeTips();
    chests().AddProgress(40);
    EXPECT_FALSE(chests().OnClickGetReward());
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_dailychest_not_finish")));
    EXPECT_EQ(Left(), 3);
    // 40 + 90 would be 130; the count is held at 100.
    chests().AddProgress(90);  // no further than full
    EXPECT_EQ(Progress(), 100);
    EXPECT_TRUE(chests()._get_btn->available());

    EXPECT_TRUE(chests().OnClickGetReward());
    EXPECT_FALSE(chests().OnClickGetReward()) << "one chest opens once";
    EXPECT_EQ(Left(), 2);
    EXPECT_EQ(Kind(), 1);
    EXPECT_EQ(Progress(), 0);
    for (const auto& cell : chests()._rewards) EXPECT_TRUE(cell->GetItem());
    RunFor(1.2f);
    EXPECT_EQ(GroundDrops().size(), 4u);

    // Full, it opens by itself three seconds later, and a tap in the meantime does not open a second chest.
    chests().AddProgress(100);
    // 2.5 s falls short of the three seconds and 2.5 + 0.7 = 3.2 s lies past them, so the two
    // checks bracket the automatic opening.
    RunFor(2.5f);
    EXPECT_EQ(Left(), 2);
    RunFor(0.7f);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(Kind(), 2);
    chests().AddProgress(100);
    EXPECT_TRUE(chests().OnClickGetReward());
    TakeTips();
    // The tap came before the automatic opening was due. Running past that moment shows that it
    // neither takes another chest nor complains of an unfinished one.
    RunFor(3.5f);
    for (const std::string& tip : TakeTips()) EXPECT_NE(tip, text::Get("tip_dailychest_not_finish"));
    EXPECT_EQ(Left(), 0);
    EXPECT_EQ(Kind(), 0);
    EXPECT_TRUE(chests()._done_tip->active());
    EXPECT_FALSE(chests()._get_btn->object().active());
    chests().AddProgress(100);
    EXPECT_EQ(Progress(), 0);
    EXPECT_FALSE(chests().OnClickGetReward());

    struct DayStep {
        const char* now;
        int left;
        const char* stored;
    };
    // The order matters, since each row is compared with the time left by the rows before it.
    // After the step back to 4 March, 5 March counts as a new day again and gives three more
    // chests.
    const DayStep steps[] = {
        {"2024-03-05 23:59:59", 0, "2024-03-05 10:00:00"},  // the same day
        {"2024-03-04 08:00:00", 0, "2024-03-04 08:00:00"},  // a clock set back only takes the time
        {"2024-03-04 09:00:00", 0, "2024-03-04 08:00:00"},
        {"2024-03-05 00:00:01", 3, "2024-03-05 00:00:01"},  // the next day after the earlier time
        {"2025-01-01 00:00:00", 3, "2025-01-01 00:00:00"},  // a new year
    };
    for (const auto& [now, left, stored] : steps) {
        SCOPED_TRACE(now);
        NewDay(now);
        EXPECT_EQ(Left(), left);
        EXPECT_EQ(ReadLong("lastdailychesttime"), Seconds(stored));
    }
    chests().OnClickCloseDlg();
    EXPECT_FALSE(chests()._dlg->active());
}

TEST_F(DailyChestDlgTest, EachKindHoldsItsOwnGoods) {
    // Counts are drawn at random within a range, so one draw would prove little.
    for (int round = 0; round < 20; ++round) {
        const auto bronze = DailyChestDlg::RewardsOf(0, 37);
        ASSERT_EQ(bronze.size(), 4u);
        const auto& gold = dynamic_cast<const EquipMatItem&>(*bronze[0]);
        EXPECT_EQ(gold._type, Other_MoneyBag);
        // Level 37 has three full tens: 3 * 1500 + 2000 = 6500. Level 5 has none, which leaves the
        // 2000 checked below.
        EXPECT_EQ(gold._count, 3 * 1500 + 2000);
        const auto& scrolls = dynamic_cast<const EquipMatItem&>(*bronze[3]);
        EXPECT_EQ(scrolls._type, Other_HuiChengJuanZhou);
        EXPECT_GE(scrolls._count, 5);
        EXPECT_LE(scrolls._count, 7);
        const auto silver = DailyChestDlg::RewardsOf(1, 37);
        ASSERT_EQ(silver.size(), 4u);
        for (const auto& item : silver) {
            const auto& stack = dynamic_cast<const EquipMatItem&>(*item);
            EXPECT_GE(stack._star, 1);
            EXPECT_GE(stack._count, 4);
            EXPECT_LE(stack._count, 7);
        }
        const auto golden = DailyChestDlg::RewardsOf(2, 37);
        ASSERT_EQ(golden.size(), 4u);
        EXPECT_EQ(dynamic_cast<const EquipMatItem&>(*golden[0])._type, Other_DiamondBag);
        EXPECT_EQ(dynamic_cast<const EquipMatItem&>(*golden[0])._count, 30);
    }
    EXPECT_EQ(dynamic_cast<const EquipMatItem&>(*DailyChestDlg::RewardsOf(0, 5).front())._count, 2000);
    // The argument is the number of chests left: two left gives kind 1, one left gives kind 2, and
    // none left returns to kind 0.
    EXPECT_THAT((std::vector{DailyChestDlg::KindAfter(2), DailyChestDlg::KindAfter(1), DailyChestDlg::KindAfter(0)}),
                ElementsAre(1, 2, 0));
}

}  // namespace
