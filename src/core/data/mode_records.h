#pragma once

#include "core/data/player_store.h"

// Difficulties, per-day counters and run state of the special modes.
class ModeRecords : protected PlayerStore {
public:
    // When the daily reset last ran.
    static int64_t GetLastRefreshFuBenTime();
    static void SetLastRefreshFuBenTime(int64_t time) { WriteLong("lastfubentime", time); }

    // FuBen: a dungeon, named by its map index. The valid difficulty is the highest one unlocked.
    static int GetFuBenDifficulty(std::string_view map_index) {
        return ReadDifficulty(Key("fb_difficulty", map_index));
    }
    static void SetFuBenDifficulty(std::string_view map_index, int diff) {
        WriteInt(Key("fb_difficulty", map_index), diff);
    }
    static int GetFuBenValidDifficulty(std::string_view map_index) {
        return ReadDifficulty(Key("fb_valid_diff", map_index));
    }
    static void SetFuBenValidDifficulty(std::string_view map_index, int diff) {
        WriteInt(Key("fb_valid_diff", map_index), diff);
    }

    // The mine and the fire land. A "reset time" counts the resets bought today.
    static int GetMineDifficulty() { return ReadDifficulty("mine_difficulty"); }
    static void SetMineDifficulty(int diff) { WriteInt("mine_difficulty", diff); }
    static int GetResetMineTime() { return ReadInt("resetmine_time"); }
    static void SetResetMineTime(int time) { WriteInt("resetmine_time", time); }
    static int GetFirelandDifficulty() { return ReadDifficulty("fl_difficulty"); }
    static void SetFirelandDifficulty(int diff) { WriteInt("fl_difficulty", diff); }
    static int GetResetFirelandTime() { return ReadInt("resetfl_time"); }
    static void SetResetFirelandTime(int time) { WriteInt("resetfl_time", time); }
    static int GetResetFireLandTime() { return GetResetFirelandTime(); }
    static void SetResetFireLandTime(int time) { SetResetFirelandTime(time); }

    // EvenIce, the expedition into the eternal night: the run under way, then the player's best.
    static int GetEvenIceCurDifficulty() { return ReadInt("ei_diff", 1); }
    static void SetEvenIceCurDifficulty(int diff) { WriteInt("ei_diff", diff); }
    static int GetEvenIceProgress() { return ReadInt("evenice_progress"); }
    static void SetEvenIceProgress(int progress) { WriteInt("evenice_progress", progress); }
    static int GetEvenIceRetreatTime() { return ReadInt("evenice_retreat"); }
    static void SetEvenIceRetreatTime(int count) { WriteInt("evenice_retreat", count); }
    static bool GetEvenIceBossKilled() { return ReadFlag("ei_boss"); }
    static void SetEvenIceBossKilled(bool killed) { WriteFlag("ei_boss", killed); }
    static int GetEvenIceMaxDifficulty() { return ReadInt("ei_maxdiff"); }
    static void SetEvenIceMaxDifficulty(int diff) { WriteInt("ei_maxdiff", diff); }
    static bool GetEvenIceRewardGot(int clear_lv) { return ReadFlag(Key("ei_reward_", clear_lv)); }
    static void SetEvenIceRewardGot(int clear_lv) { WriteFlag(Key("ei_reward_", clear_lv)); }
    // What turned up today. ShangRen: the merchant; YB: an anomaly.
    static int GetEvenIceChestKilled() { return ReadInt("ei_chest_killed"); }
    static void SetEvenIceChestKilled(int count) { WriteInt("ei_chest_killed", count); }
    static int GetEvenIceShangRenCount() { return ReadInt("ei_sr"); }
    static void SetEvenIceShangRenCount(int count) { WriteInt("ei_sr", count); }
    static int GetEvenIceChestYBOpened() { return ReadInt("ei_chest_opened"); }
    static void SetEvenIceChestYBOpened(int count) { WriteInt("ei_chest_opened", count); }
    // YongYeZhuFu: the blessing of the eternal night.
    static bool GetYongYeZhuFuState() { return ReadFlag("yyzf_state"); }
    static void SetYongYeZhuFuState(bool active) { WriteFlag("yyzf_state", active); }
    static int GetYongYeZhuFuUsedCount() { return ReadInt("yyzf_used"); }
    static void SetYongYeZhuFuUsedCount(int count) { WriteInt("yyzf_used", count); }

    // LianHun: the soul arena, and the level reached in it today.
    static int GetLianHunDiff() { return ReadInt("lh_diff"); }
    static void SetLianHunDiff(int diff) { WriteInt("lh_diff", diff); }

    // MuZhuang: the training dummies.
    static int GetMuZhuangEnemyCount(int index) { return ReadInt(Key("muzhuang_count", index), kMaxDummies); }
    static void SetMuZhuangEnemyCount(int index, int count);
    static bool GetMuZhuangIsBoss(int index) { return ReadFlag(Key("muzhuang_isboss", index), true); }
    static void SetMuZhuangIsBoss(int index, bool is_boss) { WriteFlag(Key("muzhuang_isboss", index), is_boss); }
    // The records of their challenge, each with the next reward star to claim.
    static int64_t GetMaxSingleDamage() { return ReadLong("max_sd"); }
    static void SetMaxSingleDamage(int64_t damage) { WriteLong("max_sd", damage); }
    static int GetMaxSingleDamageRewardStar() { return ReadInt("max_sd_r", 1); }
    static void SetMaxSingleDamageRewardStar(int star) { WriteInt("max_sd_r", star); }
    static int64_t GetMaxTurnDamage() { return ReadLong("max_td"); }
    static void SetMaxTurnDamage(int64_t damage) { WriteLong("max_td", damage); }
    static int GetMaxTurnDamageRewardStar() { return ReadInt("max_td_r", 1); }
    static void SetMaxTurnDamageRewardStar(int star) { WriteInt("max_td_r", star); }
    static int GetMinBattleTime() { return ReadInt("min_bt", 999'999'999); }
    static void SetMinBattleTime(int min_bt) { WriteLong("min_bt", min_bt); }
    static int GetMinBattleTimeRewardStar() { return ReadInt("min_bt_r", 1); }
    static void SetMinBattleTimeRewardStar(int star) { WriteInt("min_bt_r", star); }
    // Those six as the cloud carries them: "0|0|999999999^1|1|1".
    static std::string GetMZTZStateStr();
    static void SetMZTZStateStr(std::string_view total_str);

    static int GetDayRandomGoldEnemyCount() { return ReadInt("day_gold_count"); }
    static void SetDayRandomGoldEnemyCount(int count) { WriteInt("day_gold_count", count); }
    static int GetGoldEnemyKilledCount() { return ReadInt("gold_killed_count"); }
    static void AddGoldEnemyKilledCount(int count) { AddToInt("gold_killed_count", count); }

    // ZhouMu: the playthrough's number. There is only ever the first.
    static int GetZhouMu() { return 1; }
    static void SetZhouMu(int /*zhoumu*/) {}

protected:
    // From 1 to `highest`, whatever is stored.
    static int ReadDifficulty(std::string_view key, int highest = 5);

private:
    static constexpr int kMaxDummies = 6;
};
