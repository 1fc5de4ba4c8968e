#pragma once

#include "core/data/player_store.h"
#include "platform/base/named_enum.h"
#include "platform/base/signal.h"

// A day on the sign-in calendar. A day that is "Bu" can still be made up.
NAMED_ENUM(eQianDaoState, PassGot = 0, PassNotGotOver = 1, PassNotGotBu = 2, CurrentNotGot = 3, CurrentGot = 4,
           Future = 5);

// The stamps and counters of whatever comes round with time. Each system runs its own day test; times are seconds of
// the trusted clock.
class DailyRecords : protected PlayerStore {
public:
    static constexpr int kDailyQuestCount = 5;

    // QianDao: the monthly sign-in. The month is fixed once a run, when the clock is first trusted.
    void InitQianDaoState();
    // What `InitQianDaoState` hands to the calendar: 1 or 0 for each day of the month.
    Signal<const std::vector<int>&> _qiandao_ready;
    const std::vector<int>& GetQianDaoState() const { return _qiandao_state; }
    static std::string GetLastQdYearMonth() { return ReadString("qd_yearmonth_last"); }
    void SetQianDaoDay(int day_index);
    // 1 or 0 for each of the month's four milestone rewards.
    const std::vector<int>& GetQianDaoTotalState();
    void SetQianDaoTotalState(int index, bool is_get_reward);
    // The month as the cloud carries it: "qd_202003-J#3". The setters take its pieces.
    std::string GetQianDaoStateStr() const;
    static void SetQianDaoState(std::string_view year_month, std::string_view qiandao_str);
    static void SetQianDaoTotalStr(std::string_view year_month, std::string_view qiandao_str);

    static int64_t GetLastDayEnemyTime() { return ReadLong("lastdayenemytime"); }
    static void SetLastDayEnemyTime(int64_t time) { WriteLong("lastdayenemytime", time); }
    static int GetDayEnemyIndex() { return ReadInt("dayenemy_index", -1); }
    static void SetDayEnemyIndex(int index) { WriteInt("dayenemy_index", index); }

    static int64_t GetLastDailyChestTime() { return ReadLong("lastdailychesttime"); }
    static void SetLastDailyChestTime(int64_t time) { WriteLong("lastdailychesttime", time); }
    static int GetDailyChestType() { return ReadInt("daily_chest_type"); }
    static void SetDailyChestType(int type) { WriteInt("daily_chest_type", type); }
    static int GetDailyChestProgress() { return ReadInt("daily_chest_progress"); }
    static void SetDailyChestProgress(int progress) { WriteInt("daily_chest_progress", progress); }
    static int GetDailyChestCount() { return ReadInt("daily_chest_count"); }
    static void SetDailyChestCount(int count) { WriteInt("daily_chest_count", count); }

    // Whether the reward was taken, and the progress: "1_15". The cloud carries all five, joined by '|'.
    static std::string GetDailyQuestState(int index) { return ReadString(Key("dq_", index), "0_0"); }
    static void SetDailyQuestState(int index, bool is_get_reward, int progress_count);
    static std::string GetDailyQuestStateStr();
    static void SetDailyQuestStateStr(std::string_view all_str);

    // The timed reward.
    static int64_t GetLastRewardTime();
    static void SetLastRewardTime(int64_t time) { WriteLong("lastrewardtime", time); }
    static int GetRewardSegment() { return ReadInt("rewardseg"); }
    static void SetRewardSegment(int segment) { WriteLong("rewardseg", segment); }
    static int GetTimeRewardLv() { return ReadInt("reward_lv", 1); }
    static void SetTimeRewardLv(int lv) { WriteInt("reward_lv", lv); }

    // XianRenZhang: the cactus fields. 0 to 2 are the ordinary ones, 3 and 4 those of the night.
    static int64_t GetLastXianRenZhangTime(int index) { return ReadLong(Key("lastxrztime", index)); }
    static void SetLastXianRenZhangTime(int index, int64_t time) { WriteLong(Key("lastxrztime", index), time); }
    // The ordinary fields owned, without the one that the monthly card lends.
    static int GetFieldCountClear();
    static void SetFieldCount(int count) { WriteInt("fieldcount", count); }
    static int GetCurXianRenZhangIndex() { return 0; }
    static void SetCurXianRenZhangIndex(int index) { WriteInt("curxianrenzhang", index); }

    // Play time. The getter gives the time with which this run began, whatever has been set since.
    int64_t GetLastPlayTime() const { return _last_play_time; }
    static void SetLastPlayTime(int64_t time) { WriteLong("lastplaytime", time); }
    // By the device's clock, in ticks of 100 ns since 1601 UTC.
    static int64_t GetLastCheckTime() { return ReadLong("last_check_time"); }
    static void SaveLastCheckTime();
    static double GetTotalTime() { return ReadDouble("game_total_time"); }
    static void SaveTotalTime(double time) { WriteDouble("game_total_time", time); }
    static std::string GetLastOfflineTime() { return ReadString("lastofflinetime"); }
    static void SetLastOfflineTime(std::string_view time) { WriteString("lastofflinetime", time); }
    static double GetOfflineGold() { return ReadDouble("offlinegold"); }
    static void SetOfflineGold(double gold) { WriteDouble("offlinegold", gold); }

    static int GetAdShowCount() { return ReadInt("adshowcount"); }
    static void AddAdShowCount() { AddToInt("adshowcount", 1); }
    static void ResetAdShowCount() { WriteInt("adshowcount", 0); }
    static int GetLastAdDay() { return ReadInt("lastad"); }
    static void SetLastAdDay(int day) { WriteInt("lastad", day); }
    static int GetLastShareDay() { return ReadInt("lastshare"); }
    static void SetLastShareDay(int day) { WriteInt("lastshare", day); }
    static int GetLastFreeHLDay() { return ReadInt("last_freehl"); }
    static void SetLastFreeHLDay(int day) { WriteInt("last_freehl", day); }

protected:
    void LoadLastPlayTime() { _last_play_time = ReadLong("lastplaytime"); }

private:
    std::string _qiandao_year_month;  // "qd_202003": also the key of that month's days
    std::vector<int> _qiandao_state;
    std::vector<int> _qdt_state_list;
    int64_t _last_play_time = 0;
};
