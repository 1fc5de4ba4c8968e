/*
 * Keeps time-bound records in the player store and turns the sign-in calendar and daily quests
 * into short texts and back. A month's days are the bits of one stored integer, unpacked into a
 * list of 1 and 0 that is changed in memory and written back whole. InitQianDaoState has to run
 * with a valid server clock before days or milestones are set, because it supplies the month key
 * they are stored under.
 */
#include "core/data/daily_records.h"

#include <fmt/core.h>

#include <algorithm>

#include "core/data/any_radix_convert.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "platform/base/date_time.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"

namespace {

constexpr int kMilestones = 4;

std::vector<int> FlagsOf(int64_t mask, int count) {
    std::vector<int> flags;
    // Bit 0 is the first entry: a mask of 19, binary 10011, sets entries 0, 1 and 4.
    for (int bit = 0; bit < count; ++bit) flags.push_back(static_cast<int>(mask >> bit & 1));
    return flags;
}

// Sets a flag, unless the index is outside the list, and gives the mask of them all.
int64_t ChangeFlag(std::vector<int>& flags, int index, bool set) {
    // An index outside the list changes nothing, yet the mask is still built from the flags as
    // they are.
    if (index >= 0 && index < std::ssize(flags)) flags[index] = set;
    int64_t mask = 0;
    for (size_t bit = 0; bit < flags.size(); ++bit) mask |= int64_t{flags[bit]} << bit;
    return mask;
}

// A month's name is used as a key, and one from the cloud must not be able to name any other record.
bool IsMonthKey(std::string_view key) {
    return key.size() == 9 && key.starts_with("qd_") && key.find_first_not_of("0123456789", 3) == key.npos;
}

}  // namespace

void DailyRecords::InitQianDaoState() {
    OfflineManager* clock = OfflineManager::Instance();
    // Once the list is filled, later calls just emit it again, so the month stays fixed even past
    // midnight on its last day.
    if (_qiandao_state.empty() && clock->ServerValid()) {
        const DateTime today = clock->GetCurDay();
        _qiandao_year_month = fmt::format("qd_{:04}{:02}", today.year, today.month);
        WriteString("qd_yearmonth_last", _qiandao_year_month);
        _qiandao_state = FlagsOf(ReadLong(_qiandao_year_month), DateTime::DaysInMonth(today.year, today.month));
    }
    // Emitted without a valid clock too, so listeners must accept an empty list.
    _qiandao_ready.Emit(_qiandao_state);
}

void DailyRecords::SetQianDaoDay(int day_index) {
    WriteLong(_qiandao_year_month, ChangeFlag(_qiandao_state, day_index, true));
}

const std::vector<int>& DailyRecords::GetQianDaoTotalState() {
    // Read afresh on each call, which replaces the contents of the list that earlier callers hold
    // by reference.
    _qdt_state_list = FlagsOf(ReadInt(Key("qdt_", _qiandao_year_month)), kMilestones);
    return _qdt_state_list;
}

void DailyRecords::SetQianDaoTotalState(int index, bool is_get_reward) {
    // An unread list would wipe the rewards already taken.
    if (_qdt_state_list.empty()) GetQianDaoTotalState();
    WriteInt(Key("qdt_", _qiandao_year_month), static_cast<int>(ChangeFlag(_qdt_state_list, index, is_get_reward)));
}

std::string DailyRecords::GetQianDaoStateStr() const {
    const std::string month = _qiandao_year_month.empty() ? GetLastQdYearMonth() : _qiandao_year_month;
    // In "qd_202003-J#3", J is 19, so days 1, 2 and 5 are signed, and 3 marks the first two
    // milestones. A month without sign-ins has nothing between '-' and '#', as h2x writes zero as
    // an empty text.
    return fmt::format("{}-{}#{}", month, AnyRadixConvert::h2x(ReadLong(month), 36), ReadInt(Key("qdt_", month)));
}

void DailyRecords::SetQianDaoState(std::string_view year_month, std::string_view qiandao_str) {
    if (IsMonthKey(year_month)) WriteLong(year_month, AnyRadixConvert::x2h(qiandao_str, 36));
}

void DailyRecords::SetQianDaoTotalStr(std::string_view year_month, std::string_view qiandao_str) {
    if (IsMonthKey(year_month)) WriteInt(Key("qdt_", year_month), ParseNumber<int>(qiandao_str).value_or(0));
}

void DailyRecords::SetDailyQuestState(int index, bool is_get_reward, int progress_count) {
    // The d format writes the bool as 1 or 0 instead of true or false.
    WriteString(Key("dq_", index), fmt::format("{:d}_{}", is_get_reward, progress_count));
}

std::string DailyRecords::GetDailyQuestStateStr() {
    std::vector<std::string> quests;
    for (int i = 0; i < kDailyQuestCount; ++i) quests.push_back(GetDailyQuestState(i));
    return Join(quests, "|");
}

void DailyRecords::SetDailyQuestStateStr(std::string_view all_str) {
    const auto quests = Split(all_str, '|');
    // Pieces beyond the fifth are ignored, and quests without a piece keep their record.
    for (int i = 0; i < kDailyQuestCount && i < std::ssize(quests); ++i) {
        const size_t divide = quests[i].find('_');
        // Something must stand before the '_'. The npos test is needed as well, since npos is a
        // large unsigned number and passes the first one.
        if (divide > 0 && divide != std::string::npos) WriteString(Key("dq_", i), quests[i]);
    }
}

int64_t DailyRecords::GetLastRewardTime() {
    return TestBed::Instance()->_debug_reset_reward_time ? 1 : ReadLong("lastrewardtime");
}

int DailyRecords::GetFieldCountClear() {
    // The minimum holds the result to 2 even if the record is higher.
    return std::min(ReadInt("fieldcount", 1), 2);
}

void DailyRecords::SaveLastCheckTime() {
    WriteLong("last_check_time", device_clock::FileTime());
}
