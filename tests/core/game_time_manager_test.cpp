#include "core/game_time_manager.h"

#include "core/data_control.h"
#include "platform/base/date_time.h"
#include "support/game_test.h"

namespace {

using PlayTime = GameTest;

TEST_F(PlayTime, CountsRealSecondsInTheForegroundOverAllRuns) {
    device_clock::Replace({2024, 3, 5, 12});
    Restart();
    timing::SetScale(2);
    RunFor(70);
    EXPECT_NEAR(DataControl::GetTotalTime(), 60, 1.5);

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

}  // namespace
