/*
 * Keeps a clock from outside answers and runs the daily systems when a time is accepted. A refresh
 * asks a time host in the background and watches for up to ten seconds for a new text; a valid one
 * sets the clock, and otherwise the game server is called for. Every source leaves its text
 * through HandIn, and OnGetTimeReturnAsyc is where a text becomes the time. Between answers the
 * clock advances by real frame time.
 */
#include "core/offline_manager.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/time_protocol.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/net/background.h"
#include "platform/net/http.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"

namespace {

constexpr float kMaxAddedTime = 600;
constexpr float kRefreshPeriod = 180;
constexpr float kRefreshAfterReturn = 60;
constexpr int kChecksPerRefresh = 10;
constexpr int kMaxTitleWaits = 60;
constexpr int kFirstCredibleYear = 2020;

}  // namespace

void OfflineManager::OnCreate() {
    _ntpSeverUrl = settings::GetList("time_hosts");
    _timeSeverUrl = settings::GetList("time_page");
}

void OfflineManager::OnStart() {
    Start(RefreshTime());
}

void OfflineManager::OnFixedStep() {
    _added_time += timing::RealDelta();
    _checktime_cd -= timing::RealDelta();
    // RefreshNow also resets the countdown; otherwise a refresh would start at every step from
    // here on.
    if (_checktime_cd <= 0) RefreshNow(kRefreshPeriod);
}

void OfflineManager::OnFocus(bool focused) {
    if (application::Platform() == RunningPlatform::Editor) return;
    LogDebug("trusted clock: focus {}", focused);
    // The shorter countdown brings the next periodic refresh after 60 seconds instead of 180.
    RefreshNow(kRefreshAfterReturn);
}

void OfflineManager::OnPause(bool paused) {
    LogDebug("trusted clock: pause {}", paused);
    RefreshNow(kRefreshAfterReturn);
}

void OfflineManager::OnQuit() {
    LogDebug("trusted clock: quit");
}

int64_t OfflineManager::GetTime() {
    // With 605.5 seconds gone since the last accepted time, the reading is that time plus 600.
    _added_time = std::min(_added_time, kMaxAddedTime);
    return _confirmed_time + Truncate(_added_time);
}

void OfflineManager::SetCurTime(const std::string& cur_time) {
    // The check comes first so that a bad text does not replace the newest stored one.
    if (Utils::IsValidTimeString(cur_time)) ExternalGetTime(cur_time);
}

void OfflineManager::ExternalGetTime(const std::string& time_str) {
    HandIn(time_str);
    OnGetTimeReturn();
}

void OfflineManager::ForceRefreshTime() {
    Start(RefreshTime());
}

void OfflineManager::OnGetTimeReturn() {
    Start(OnGetTimeReturnAsyc(_get_datetime_str));
}

void OfflineManager::SetGetRewardTime1() {
    DataControl::Instance()->SetLastRewardTime(GetTime() - 3600);
}

void OfflineManager::RefreshNow(float next_in) {
    _checktime_cd = next_in;
    Start(RefreshTime());
}

Routine OfflineManager::RefreshTime() {
    // An older text would set the clock back.
    const int texts_before = _texts_handed_in;
    StartGetNTPTask();
    for (int check = 0; check < kChecksPerRefresh; ++check) {
        co_await Seconds(1);
        // The count shows that something new came in; comparing texts would miss an answer equal
        // to the last.
        if (_texts_handed_in != texts_before && Utils::IsValidTimeString(_get_datetime_str)) {
            OnGetTimeReturn();
            co_return;
        }
    }
    _server_time_wanted.Emit();
}

void OfflineManager::StartGetNTPTask() {
    // Without hosts the page is asked directly, and the index below needs a list that is not
    // empty.
    if (_ntpSeverUrl.empty()) {
        Start(RefreshTimeOld());
        return;
    }
    const std::string host = _ntpSeverUrl[_ntpServer_index];
    LogDebug("try ntp: {}", host);
    // The task works on copies, and its answer is dropped if the scene has been reloaded meanwhile.
    background::Run([self = Ref(this), host, port = settings::GetInt("time_port")] {
        // The query runs in the outer function, away from the game's objects. Only the function it
        // returns touches this one, after testing that it still exists.
        return [self, host, time = time_protocol::GetNTPNetworkTime(host, port)] {
            if (self) self->OnNtpAnswer(host, time);
        };
    });
}

void OfflineManager::OnNtpAnswer(const std::string& host, std::optional<DateTime> time) {
    if (time && time->year >= kFirstCredibleYear) {
        HandIn(Utils::GetStringFromDateTime(*time));
        LogDebug("{} Time: {}", host, _get_datetime_str);
        return;
    }
    // A host that answers well keeps its place and is asked first next time; any other passes the
    // turn on.
    _ntpServer_index = (_ntpServer_index + 1) % _ntpSeverUrl.size();
    // After silence the next host waits for the next refresh; after a wrong date it is asked at once.
    if (!time) return;
    // Index 0 means the list has wrapped round. With three hosts and the turn at 1, wrong dates
    // lead to host 2 and then to the page.
    if (_ntpServer_index != 0) {
        StartGetNTPTask();
    } else {
        Start(RefreshTimeOld());
    }
}

Routine OfflineManager::RefreshTimeOld() {
    if (_timeSeverUrl.empty()) co_return;
    LogDebug("try server: {}", _timeSeverUrl[_timeServer_index]);
    const http::Reply reply = co_await http::Get(_timeSeverUrl[_timeServer_index]);
    if (reply.ok()) {
        // The body is stored unchecked; the waiting RefreshTime tests whether it is a valid time.
        HandIn(reply.body);
    } else {
        LogDebug("try server failed: {}   {}", reply.body, reply.error);
    }
}

void OfflineManager::HandIn(std::string time_str) {
    // This only stores and counts. A text that arrives when no refresh is waiting does not set the
    // clock by itself.
    _get_datetime_str = std::move(time_str);
    ++_texts_handed_in;
}

// The text is taken by value because the routine can outlive the call that started it.
Routine OfflineManager::OnGetTimeReturnAsyc(std::string time_str) {
    if (!Utils::IsValidTimeString(time_str)) co_return;
    _update_check_due.Emit(3);
    DataControl::Instance()->SetLastOfflineTime(time_str);

    const TestBed& switches = *TestBed::Instance();
    // The added seconds restart together with the confirmed time, or they would be counted twice.
    _added_time = 0;
    _confirmed_time = Utils::GetTimeFromString(time_str).ToSeconds() + switches._offline_time_add * int64_t{3600} +
                      switches._offline_time_m_add * int64_t{60};
    _network_state.Emit(true);
    _server_valid = true;

    // The clock is already set here, so readings work while the title shows. If the title stays
    // for more than a minute, this routine ends without running the daily systems.
    for (int waits = 1; Utils::Instance()->_showing_title(); ++waits) {
        co_await Seconds(1);
        if (waits > kMaxTitleWaits) co_return;
    }
    RunDailyHooks();
}

void OfflineManager::RunDailyHooks() {
    DataControl& data = *DataControl::Instance();
    // The field is read after the wait, so a newer time accepted meanwhile is the one used.
    data.SetLastPlayTime(_confirmed_time);
    data.CheckFuBenItemState(0);
    _day_enemy_refresh(_confirmed_time);
    _cactus_refresh(_confirmed_time);
    _daily_quests_refresh(_confirmed_time);
    _yueka_buy_state_refresh();
    _yueka_reward();
    _yueka_quest_refresh();
    // Everything above runs again for each accepted time that gets this far, so those systems must
    // bear repeated calls. The exchange returns the old flag, which lets only the first pass
    // through.
    if (std::exchange(_first_hooks_run, true)) return;
    data.InitQianDaoState();
    _quest_tip_refresh();
}
