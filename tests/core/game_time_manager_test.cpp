/*
 * Follows the total play time through ticks, loss of focus, pauses, restarts and clock changes.
 * The store holds the total in seconds and the start of the open interval in units of 100
 * nanoseconds. A count adds the device clock's distance from that start to the total and moves the
 * start to now. Tests therefore set the clock first and then open an interval by a Restart, a
 * return to the game or SaveLastCheckTime.
 */
#include "core/game_time_manager.h"

#include "core/data_control.h"
#include "platform/base/date_time.h"
#include "platform/store/store.h"
#include "support/game_test.h"

namespace {

using PlayTime = GameTest;

TEST_F(PlayTime, CountsRealSecondsInTheForegroundOverAllRuns) {
    device_clock::Replace({2024, 3, 5, 12});
    Restart();
    // At double speed the game's own time would reach 140 seconds. The total shows 60: one real
    // minute has been counted and the last 10 seconds are still open.
    timing::SetScale(2);
    RunFor(70);
    EXPECT_NEAR(DataControl::GetTotalTime(), 60, 1.5);

    // Losing focus counts the open 10 seconds, 60 + 10 = 70. The pause that arrives while the game
    // is already away must not count the 130 seconds as well.
    _engine->SetFocus(false);
    RunFor(130);
    _engine->SetPaused(true);
    _engine->SetPaused(false);
    _engine->SetFocus(true);
    EXPECT_NEAR(DataControl::GetTotalTime(), 70, 1.5);

    Restart();
    RunFor(5);
    GameTimeManager::Instance()->RefreshTotalTime();
    EXPECT_NEAR(DataControl::GetTotalTime(), 75, 2);
}

TEST_F(PlayTime, KeepsTheFractionsOfEverySpanAndItsStartInHundredsOfNanoseconds) {
    device_clock::Replace({2024, 3, 5, 12});
    Restart();
    // 2024-03-05 04:00 UTC is 154,561 days and 4 hours after 1601-01-01.
    const int64_t opened = (154'561 * int64_t{86'400} + 4 * 3600) * 10'000'000;
    // The 64-bit factor matters, since the days alone make over 13 billion seconds. The tolerance
    // is 20 milliseconds.
    EXPECT_NEAR(DataControl::GetLastCheckTime(), opened, 200'000);
    store::Set("game_total_time", 3599.5);
    DataControl::Instance()->SaveLastCheckTime();
    const int64_t start = DataControl::GetLastCheckTime();
    RunFor(0.5f);
    GameTimeManager::Instance()->RefreshTotalTime();
    // Half a second is 5,000,000 units. The start moves with each count, so the same span is not
    // added twice.
    EXPECT_NEAR(DataControl::GetLastCheckTime() - start, 5'000'000, 1'000);
    EXPECT_NEAR(DataControl::GetTotalTime(), 3600.0, 1e-4);
    RunFor(0.24f);
    GameTimeManager::Instance()->RefreshTotalTime();
    EXPECT_NEAR(DataControl::GetTotalTime(), 3600.24, 1e-4);
}

// The interval is counted when the game goes to the background and a new one opens when it returns, so the time away
// adds nothing.
TEST_F(PlayTime, LosingFocusOrPausingCountsTheIntervalAndComingBackOpensANewOne) {
    const DateTime start{2027, 1, 1, 8};
    // The clock is set outright instead of running the engine, so the sums are exact and can be
    // compared with EXPECT_EQ.
    const auto at = [&](int seconds) { device_clock::Replace(DateTime::FromSeconds(start.ToSeconds() + seconds)); };
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "focus");
        const auto away = [&](bool gone) { pause ? _engine->SetPaused(gone) : _engine->SetFocus(!gone); };
        at(0);
        DataControl::Instance()->SaveLastCheckTime();
        const int64_t opened = DataControl::GetLastCheckTime();
        store::Set("game_total_time", 100.0);
        at(30);
        away(true);
        EXPECT_EQ(DataControl::GetTotalTime(), 130);
        at(630);
        away(false);
        EXPECT_EQ(DataControl::GetTotalTime(), 130);
        EXPECT_EQ(DataControl::GetLastCheckTime() - opened, 630 * int64_t{10'000'000});
        // Only the 10 seconds since the return at 630 are added: 130 + 10 = 140.
        at(640);
        away(true);
        EXPECT_EQ(DataControl::GetTotalTime(), 140);
        away(false);
    }
}

// Each coming back starts the minute to the next count afresh; quitting counts nothing.
TEST_F(PlayTime, ComingBackStartsTheMinuteAfreshAndQuittingCountsNothing) {
    device_clock::Replace({2027, 1, 1, 8});
    _engine->SetFocus(false);
    // The total is cleared after focus is lost, because that loss itself counts the interval open
    // until then.
    store::Set("game_total_time", 0.0);
    _engine->SetFocus(true);
    // 239 steps of a quarter second make 59.75 seconds, just short of the minute; the next step
    // completes it.
    for (int i = 0; i < 239; ++i) _engine->Step(0.25f, false);
    EXPECT_EQ(DataControl::GetTotalTime(), 0);
    _engine->Step(0.25f, false);
    EXPECT_NEAR(DataControl::GetTotalTime(), 60, 1e-6);
    RunFor(40);
    Restart();
    EXPECT_NEAR(DataControl::GetTotalTime(), 60, 1e-6);
}

TEST_F(PlayTime, ADeviceClockSetBackLowersTheTotal) {
    device_clock::Replace({2024, 3, 5, 12});
    Restart();
    store::Set("game_total_time", 100.0);
    RunFor(1);
    device_clock::Replace({2024, 3, 5, 11, 55});
    GameTimeManager::Instance()->RefreshTotalTime();
    // The clock now stands 300 seconds before the start, so the count is negative and 100 becomes
    // -200.
    EXPECT_NEAR(DataControl::GetTotalTime(), -200, 1.5);
}

TEST_F(PlayTime, AStartStoredInWholeSecondsStillCounts) {
    device_clock::Replace({2024, 3, 5, 12});
    Restart();
    const int64_t now = DataControl::GetLastCheckTime();
    // Dividing and multiplying cuts the start to a whole second, 90 seconds back. The fraction cut
    // off therefore comes on top of the 90.
    store::Set("last_check_time", now / 10'000'000 * 10'000'000 - 90 * int64_t{10'000'000});
    GameTimeManager::Instance()->RefreshTotalTime();
    EXPECT_NEAR(DataControl::GetTotalTime(), 90 + (now % 10'000'000) / 1e7, 1e-4);
}

}  // namespace
