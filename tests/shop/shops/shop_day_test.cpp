/*
 * Tests turning seconds into a day key, telling whether a stored stamp belongs to an earlier day,
 * and counting down to midnight. Trust sets the time that NewDay, Stamp and Countdown then read,
 * so it has to come before the calls that depend on it.
 */
#include <gmock/gmock.h>

#include "core/offline_manager.h"
#include "platform/base/date_time.h"
#include "shop/shops/shop_day.h"
#include "support/game_test.h"

namespace {

struct ShopDay : GameTest {
    static void Trust(const std::string& time) { OfflineManager::Instance()->SetCurTime(time); }
    static int64_t At(int year, int month, int day, int hour = 0) {
        return DateTime{year, month, day, hour}.ToSeconds();
    }
};

TEST_F(ShopDay, DayKeysCountTheDayOfTheYearAndTheFarFutureLiesAheadOfAnyRealDay) {
    struct Case {
        int64_t seconds;
        int key;
    };
    // A key is year * 1000 + day of the year: 2024 is a leap year, so its last day gives 2024366.
    // Zero seconds is day 1 of year 1, hence 1001.
    for (const auto [seconds, key] : {Case{At(2024, 1, 1), 2024001}, Case{At(2024, 12, 31, 23), 2024366},
                                      Case{At(2023, 12, 31, 23), 2023365}, Case{0, 1001}}) {
        EXPECT_EQ(shop_day::DayKey(seconds), key) << seconds;
    }
    EXPECT_EQ(shop_day::DayKey(shop_day::FarFuture()), 2999335);
}

TEST_F(ShopDay, ANewDayNeedsTrustedTimeAndAStampAheadOfTodayIsOnlyRestamped) {
    int64_t restamped = -1;
    const auto restamp = [&](int64_t now) { restamped = now; };
    EXPECT_FALSE(shop_day::NewDay(0, restamp));
    EXPECT_EQ(shop_day::Stamp(), shop_day::FarFuture());

    Trust("2024-03-05 07:08:09");
    EXPECT_TRUE(shop_day::NewDay(0, restamp));
    EXPECT_TRUE(shop_day::NewDay(At(2024, 3, 4, 23), restamp));
    EXPECT_FALSE(shop_day::NewDay(At(2024, 3, 5), restamp));
    // Still -1: old, current and untrusted days leave the callback alone.
    EXPECT_EQ(restamped, -1);
    EXPECT_FALSE(shop_day::NewDay(shop_day::FarFuture(), restamp));
    EXPECT_EQ(restamped, shop_day::Now());
    EXPECT_EQ(shop_day::Stamp(), shop_day::Now());
}

TEST_F(ShopDay, TheCountdownRunsToTheDaysEndAndADayOfFixedStepsLastsADay) {
    shop_day::Countdown countdown;
    countdown.Start();
    EXPECT_EQ(countdown.left(), shop_day::kDaySeconds);
    EXPECT_EQ(countdown.Text(), "24:00:00");

    // A countdown starts at kDaySeconds - 1 less the seconds since midnight, here 86399 - 86399 =
    // 0. Due() then reports the end and also winds the countdown back to a whole day.
    Trust("2024-03-05 23:59:59");
    countdown.Start();
    EXPECT_EQ(countdown.left(), 0);
    EXPECT_TRUE(countdown.Due());
    EXPECT_EQ(countdown.left(), shop_day::kDaySeconds);

    // 4,320,000 fixed steps of 0.02 s: kept as a float, the count would be off by hours.
    Trust("2024-03-05 00:00:00");
    countdown.Start();
    EXPECT_EQ(countdown.left(), shop_day::kDaySeconds - 1);
    const float step = 0.02f;
    long steps = 0;
    while (!countdown.Due()) {
        countdown.Step(step);
        ++steps;
    }
    EXPECT_NEAR(steps * 0.02, shop_day::kDaySeconds - 1, 1.0);
}

}  // namespace
