#pragma once

#include "core/singleton.h"

// Adds up, by the device's clock, how long the game has been in the foreground over all its runs.
class GameTimeManager : public Singleton<GameTimeManager> {
public:
    // Counts the interval that is open, and opens the next.
    void RefreshTotalTime();

private:
    static constexpr float kCheckPeriod = 60;

    void OnStart() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void SetInForeground(bool in_foreground);

    float _checktime_cd = kCheckPeriod;
    bool _in_foreground = true;
};
