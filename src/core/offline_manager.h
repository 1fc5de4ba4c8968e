#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/base/date_time.h"
#include "platform/base/signal.h"

// The daily systems that an accepted time reaches, once the title screen has gone and the store's own daily reset is
// done. They run in the order of the fields, whatever the order in which the application fills them in; a system
// that is not there is skipped.
struct ClockLinks {
    std::function<void(int64_t)> _day_enemy_refresh = [](int64_t) {};
    std::function<void(int64_t)> _cactus_refresh = [](int64_t) {};
    std::function<void(int64_t)> _daily_quests_refresh = [](int64_t) {};
    std::function<void()> _yueka_buy_state_refresh = [] {};
    std::function<void()> _yueka_reward = [] {};
    std::function<void()> _yueka_quest_refresh = [] {};
    // Once in a run, after the sign-in calendar is set up.
    std::function<void()> _quest_tip_refresh = [] {};
};

// The trusted clock. Every daily and timed system reads the time here, never from the device, whose clock the player
// can set. It asks the time servers, then a time page, then the game server. Its civil time is UTC+8.
class OfflineManager : public Singleton<OfflineManager>, public ClockLinks {
public:
    bool _force_offline = false;

    // Whether a time has been accepted in this run. Until then the two readings below mean nothing.
    bool ServerValid() const { return _server_valid && !_force_offline; }
    // Seconds since 0001-01-01. It stops ten minutes after the last accepted time.
    int64_t GetTime();
    DateTime GetCurDay() { return DateTime::FromSeconds(GetTime()); }

    // Times from the game server, as "2024-03-05 07:08:09". A valid one is accepted at once.
    void SetCurTime(const std::string& cur_time);
    void ExternalGetTime(const std::string& time_str);

    // No time server answered: the game server should be asked.
    Signal<> _server_time_wanted;
    // A time arrived, so the network works: the check-in is due within the seconds given.
    Signal<float> _update_check_due;
    Signal<bool> _network_state;

    // Developer aids.
    void ForceRefreshTime();
    void OnGetTimeReturn();
    void GetNTPNetworkTimeTest() { StartGetNTPTask(); }
    void SetGetRewardTime1();
    void GetOnedayRewardForTest() {}

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    void RefreshNow(float next_in);
    Routine RefreshTime();
    void StartGetNTPTask();
    void OnNtpAnswer(const std::string& host, std::optional<DateTime> time);
    Routine RefreshTimeOld();
    void HandIn(std::string time_str);
    Routine OnGetTimeReturnAsyc(std::string time_str);
    void RunDailyHooks();

    std::vector<std::string> _ntpSeverUrl;
    size_t _ntpServer_index = 0;
    std::vector<std::string> _timeSeverUrl;
    size_t _timeServer_index = 0;

    std::string _get_datetime_str;  // the newest text from any source
    int _texts_handed_in = 0;
    float _checktime_cd = 60;
    int64_t _confirmed_time = 0;
    float _added_time = 0;  // real seconds since then
    bool _server_valid = false;
    bool _first_hooks_run = false;
};
