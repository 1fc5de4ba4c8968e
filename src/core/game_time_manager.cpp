/*
 * Measures foreground time as a chain of intervals between saved check times and adds each to the
 * stored total. An interval closes once a minute and when the game leaves the foreground; coming
 * back only opens a new one, so time away is not counted.
 */
#include "core/game_time_manager.h"

#include "core/data_control.h"
#include "platform/base/log.h"

namespace {

constexpr double kFileTimeUnitsPerSecond = 1e7;

}  // namespace

void GameTimeManager::OnStart() {
    DataControl::Instance()->SaveLastCheckTime();
}

void GameTimeManager::OnFrame() {
    // A window goes on drawing after it has lost the focus.
    if (!_in_foreground) return;
    _checktime_cd -= timing::RealDelta();
    if (_checktime_cd > 0) return;
    RefreshTotalTime();
    _checktime_cd = kCheckPeriod;
}

void GameTimeManager::RefreshTotalTime() {
    DataControl& data = *DataControl::Instance();
    const int64_t start = data.GetLastCheckTime();
    // The new stamp is saved and then read back, so this interval ends exactly where the next
    // begins.
    data.SaveLastCheckTime();
    data.SaveTotalTime((data.GetLastCheckTime() - start) / kFileTimeUnitsPerSecond + data.GetTotalTime());
}

void GameTimeManager::OnFocus(bool focused) {
    LogDebug("play time: focus {}", focused);
    SetInForeground(focused);
}

void GameTimeManager::OnPause(bool paused) {
    LogDebug("play time: pause {}", paused);
    SetInForeground(!paused);
}

void GameTimeManager::OnQuit() {
    LogDebug("play time: quit");
}

void GameTimeManager::SetInForeground(bool in_foreground) {
    _checktime_cd = kCheckPeriod;
    if (in_foreground) {
        DataControl::Instance()->SaveLastCheckTime();
    } else if (_in_foreground) {
        RefreshTotalTime();
    }
    _in_foreground = in_foreground;
}
