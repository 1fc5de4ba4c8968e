/*
 * Guards the saved records of a player: under which key and type each is stored, what it reads
 * when absent, and when it is cleared. A table of records drives the broad tests, which write,
 * restart and read back, while the narrower ones cover limits, damaged values, daily and monthly
 * resets, map lists and save slots. Many tests turn on the difference between store and memory.
 * Static setters write the store, whereas some values and lists are held in memory and refreshed
 * by a load or restart, so a test restarts when it wants to see what was really saved.
 */
#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

#include "core/data_control.h"
#include "core/map_buff_type.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "support/game_test.h"

using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::string_literals;

namespace {

using D = DataControl;
using RecordsTest = GameTest;

// A record as a player's save holds it. Saves outlive releases, so these keys, types and defaults may never change.
struct Record {
    std::string key;
    // Compared as a variant, so an int 3 does not equal an int64_t 3. A record that changes its
    // type fails even if its number stays the same.
    store::Value stored;
    // Both are asked through the game's own getter, the first before anything is written and the
    // second after.
    std::function<bool()> reads_default, reads_written;
    std::function<void()> write;
    // A switch is also turned back, and must then hold this.
    std::function<void()> write_back = {};
    store::Value stored_back = {};
};

// The lambdas capture by value, since a Record outlives the arguments it was made from.
template <class T>
Record Make(std::string key, store::Value stored, T initial, T written, auto get, auto write) {
    return {key, stored, [=] { return get() == initial; }, [=] { return get() == written; }, write};
}

// `index` picks one record of a family.
template <class T>
Record Value(std::string key, T initial, T written, auto get, auto set, auto... index) {
    // The index goes before the value in the setter and stands alone in the getter. The stored
    // type follows T, so the written value serves as the expected stored value too.
    return Make(
        key, written, initial, written, [=] { return get(index...); }, [=] { set(index..., written); });
}

// Three is written because no int record in the table starts with it, so a setter that does
// nothing is noticed.
Record Int(std::string key, int initial, auto get, auto set, auto... index) {
    return Value(key, initial, 3, get, set, index...);
}

// The number needs more than 32 bits, so a getter or setter that narrows it on the way would be
// caught.
Record Long(std::string key, auto get, auto set, auto... index) {
    return Value<int64_t>(key, 0, 63'800'000'000, get, set, index...);
}

Record Text(std::string key, std::string initial, auto get, auto set) {
    return Value(key, initial, "3_4"s, get, set);
}

Record Switch(std::string key, bool initial, auto get, auto set, auto... index) {
    // The getter and setter speak bool, but the store holds an int 0 or 1. The opposite of the
    // default is written, since the default would read the same without any write.
    Record record = Make(
        key, int{!initial}, initial, !initial, [=] { return get(index...); }, [=] { set(index..., !initial); });
    record.write_back = [=] { set(index..., initial); };
    record.stored_back = int{initial};
    return record;
}

// A mark can only be set: its setter takes no value, so such a record has no way back and is
// skipped by the switch test.
Record Mark(std::string key, auto get, auto set, auto... index) {
    return Make(
        key, 1, false, true, [=] { return get(index...); }, [=] { set(index...); });
}

// The setter takes an int, but the record is stored as 64 bits. A negative number is used so that
// the sign has to survive the widening.
Record Widened(std::string key, int initial, auto get, auto set) {
    return Make(key, int64_t{-41}, initial, -41, get, [=] { set(-41); });
}

std::vector<Record> Records() {
    // Each row is one key with its default and its accessors. Some setters add to the record, such
    // as AddTotalBuyPrice, and reach 3 only because they start from 0, so the table should be
    // written once per store. A new record that the daily reset clears must also be named in the
    // daily set further down.
    return {
        Int("uid", 0, D::GetUID, D::SetUID),
        Text("email", "", D::GetEmail, D::SetEmail),
        Switch("soundon", true, D::IsSoundOn, D::SetSoundOn),
        Switch("musicon", true, D::IsMusicOn, D::SetMusicOn),
        Switch("hidecontrol", false, D::IsHideControl, D::SetHideControl),
        Switch("hidepeizhuang", false, D::IsHidePeiZhuang, D::SetHidePeiZhuang),
        Switch("op_jhtx", false, D::IsJianHuaTeXiao, D::SetJianHuaTeXiao),
        Switch("op_hidedamage", false, D::IsHideDamageShow, D::SetHideDamageShow),
        Switch("rightjoystick", false, D::IsRightJoyStick, D::SetRightJoyStick),
        Switch("hidemapitem", false, D::IsHideMapItem, D::SetHideMapItem),
        Switch("shengdianon", false, D::IsShengDianOn, D::SetShengDianOn),
        Switch("powersave", false, D::IsPowerSave, D::SetPowerSave),
        Switch("autofenjie", false, D::IsAutoFenJie, D::SetAutoFenJie),
        Switch("autolock", true, D::IsAutoLock, D::SetAutoLock),
        Int("controlset_index", 0, D::GetControlSet, D::SetControlSet),
        Switch("auto_battle", false, D::GetAutoBattleOn, D::SetAutoBattleOn),
        Int("auto_battle_type", 0, D::GetAutoBattleType, D::SetAutoBattleType),
        Long("yueka_day", D::GetYueKa, D::SetYueKa),
        Long("yueka_got", D::GetYueKaRewardGot, D::SetYueKaRewardGot),
        Text("receipt_data", "", D::GetReceiptData, D::SetReceiptData),
        Switch("receipt_sended", false, D::GetReceiptSended, D::SetReceiptSended),
        Switch("buyfirst68", false, D::GetBuyFirst, D::SetBuyFirst, "68"),
        Int("buyfirst328_4", 0, D::GetBuyFirstTime, D::SetBuyFirstTime, "328_4"),
        Int("buy1_HD68_2", 0, D::GetBuyHD, D::SetBuyHD, "HD68_2"),
        Int("total_buy_price", 0, D::GetTotalBuyPrice, D::AddTotalBuyPrice),
        Int("totalpay", 0, D::GetTotalPay, D::SetTotalPay),
        Mark("payreward_2", D::IsTotalPayRewardGot, D::GetTotalPayReward, 2),
        Mark("clicked_diamond_v3", D::IsClickedBuyDiamond, D::SetClickedBuyDiamond, "v3"),
        Switch("logining", false, D::IsLogining, D::SetLogining),
        Long("last_savetime", D::GetLastSaveTime, D::SetLastSaveTime),

        Text("cur_map_index", "0_0", D::GetCurMapIndex, D::SetCurMapIndex),
        Text("reach_map_index", "0_0", D::GetReachMapIndex, D::SetReachMapIndex),
        Text("door_opened", "", D::GetDoorOpenStr, D::SetDoorOpenStr),
        Text("enemy_killed", "", D::GetEnemyKillStr, D::SetEnemyKillStr),
        Text("transport_opened", "", D::GetTransportOpenedStr, D::SetTransportOpenedStr),
        Int("CurSaveSlotIndex", 0, D::GetCurSaveSlot, D::SetCurSaveSlot),

        Long("lastfubentime", D::GetLastRefreshFuBenTime, D::SetLastRefreshFuBenTime),
        Int("fb_difficulty2_10", 1, D::GetFuBenDifficulty, D::SetFuBenDifficulty, "2_10"),
        Int("fb_valid_diff2_10", 1, D::GetFuBenValidDifficulty, D::SetFuBenValidDifficulty, "2_10"),
        Int("mine_difficulty", 1, D::GetMineDifficulty, D::SetMineDifficulty),
        Int("resetmine_time", 0, D::GetResetMineTime, D::SetResetMineTime),
        Int("fl_difficulty", 1, D::GetFirelandDifficulty, D::SetFirelandDifficulty),
        Int("resetfl_time", 0, D::GetResetFirelandTime, D::SetResetFirelandTime),
        Int("ei_diff", 1, D::GetEvenIceCurDifficulty, D::SetEvenIceCurDifficulty),
        Int("evenice_progress", 0, D::GetEvenIceProgress, D::SetEvenIceProgress),
        Int("evenice_retreat", 0, D::GetEvenIceRetreatTime, D::SetEvenIceRetreatTime),
        Switch("ei_boss", false, D::GetEvenIceBossKilled, D::SetEvenIceBossKilled),
        Int("ei_maxdiff", 0, D::GetEvenIceMaxDifficulty, D::SetEvenIceMaxDifficulty),
        Mark("ei_reward_15", D::GetEvenIceRewardGot, D::SetEvenIceRewardGot, 15),
        Int("ei_chest_killed", 0, D::GetEvenIceChestKilled, D::SetEvenIceChestKilled),
        Int("ei_sr", 0, D::GetEvenIceShangRenCount, D::SetEvenIceShangRenCount),
        Int("ei_chest_opened", 0, D::GetEvenIceChestYBOpened, D::SetEvenIceChestYBOpened),
        Switch("yyzf_state", false, D::GetYongYeZhuFuState, D::SetYongYeZhuFuState),
        Int("yyzf_used", 0, D::GetYongYeZhuFuUsedCount, D::SetYongYeZhuFuUsedCount),
        Int("lh_diff", 0, D::GetLianHunDiff, D::SetLianHunDiff),
        Int("muzhuang_count1", 6, D::GetMuZhuangEnemyCount, D::SetMuZhuangEnemyCount, 1),
        Switch("muzhuang_isboss1", true, D::GetMuZhuangIsBoss, D::SetMuZhuangIsBoss, 1),
        Long("max_sd", D::GetMaxSingleDamage, D::SetMaxSingleDamage),
        Long("max_td", D::GetMaxTurnDamage, D::SetMaxTurnDamage),
        Widened("min_bt", 999'999'999, D::GetMinBattleTime, D::SetMinBattleTime),
        Int("max_sd_r", 1, D::GetMaxSingleDamageRewardStar, D::SetMaxSingleDamageRewardStar),
        Int("max_td_r", 1, D::GetMaxTurnDamageRewardStar, D::SetMaxTurnDamageRewardStar),
        Int("min_bt_r", 1, D::GetMinBattleTimeRewardStar, D::SetMinBattleTimeRewardStar),
        Int("day_gold_count", 0, D::GetDayRandomGoldEnemyCount, D::SetDayRandomGoldEnemyCount),
        Int("gold_killed_count", 0, D::GetGoldEnemyKilledCount, D::AddGoldEnemyKilledCount),

        Long("lastdayenemytime", D::GetLastDayEnemyTime, D::SetLastDayEnemyTime),
        Int("dayenemy_index", -1, D::GetDayEnemyIndex, D::SetDayEnemyIndex),
        Long("lastdailychesttime", D::GetLastDailyChestTime, D::SetLastDailyChestTime),
        Int("daily_chest_type", 0, D::GetDailyChestType, D::SetDailyChestType),
        Int("daily_chest_progress", 0, D::GetDailyChestProgress, D::SetDailyChestProgress),
        Int("daily_chest_count", 0, D::GetDailyChestCount, D::SetDailyChestCount),
        Long("lastrewardtime", D::GetLastRewardTime, D::SetLastRewardTime),
        Widened("rewardseg", 0, D::GetRewardSegment, D::SetRewardSegment),
        Int("reward_lv", 1, D::GetTimeRewardLv, D::SetTimeRewardLv),
        Long("lastxrztime4", D::GetLastXianRenZhangTime, D::SetLastXianRenZhangTime, 4),
        Value("fieldcount", 1, 2, D::GetFieldCountClear, D::SetFieldCount),
        // Written, but the fields show their first plant first whatever it holds.
        Make("curxianrenzhang", 3, 0, 0, D::GetCurXianRenZhangIndex, [] { D::SetCurXianRenZhangIndex(3); }),
        Text("lastofflinetime", "", D::GetLastOfflineTime, D::SetLastOfflineTime),
        Value("offlinegold", 0.0, 2.5, D::GetOfflineGold, D::SetOfflineGold),
        Int("lastad", 0, D::GetLastAdDay, D::SetLastAdDay),
        Int("lastshare", 0, D::GetLastShareDay, D::SetLastShareDay),
        Int("last_freehl", 0, D::GetLastFreeHLDay, D::SetLastFreeHLDay),

        Int("Save_NvEr", 0, D::GetQuestState, D::SetQuestState, "Save_NvEr"),
        Switch("NPC_NvEr", false, D::GetNPCState, D::SetNPCState, "NPC_NvEr"),
        Switch("DailyChest", false, D::GetEventState, D::SetEventState, "DailyChest"),
        Switch("miehuo", false, D::GetMieHuo, D::SetMieHuo),
        Int("forge_lv", 0, D::GetForgeLv, D::SetForgeLv),
        Int("forge_exp", 0, D::GetForgeExp, D::SetForgeExp),
        Switch("forge_auto_low", false, D::GetForgeAutoLow, D::SetForgeAutoLow),
        Int("lianjin2_p", 0, D::GetLianJinProgress, D::SetLianJinProgress, 2),
        Mark("skip_tiplianjin", D::GetSkipTipLianJin, D::SetSkipTipLianJin),
        Mark("tl_reward_20", D::GetTuLuRewardGot, D::SetTuLuRewardGot, 20),
        Mark("skip_addtulu", D::GetSkipAddTuLu, D::SetSkipAddTuLu),
        Mark("v_gift_v19", D::GetVersionGiftState, D::SetVersionGiftState, "v19"),
        Mark("reviewed", D::GetReviewed, D::SetReviewed),
        Int("review_diamond", 0, D::GetReviewDiamondState, D::SetReviewDiamondState),
        Mark("hasshow_commentgift_202", D::HasShowCommentGift, D::SetHasShowCommentGift),
        Mark("showed_tippz", D::IsShowedTipPeiZhuang, D::SetShowedTipPeiZhuang),
    };
}

void SetClock(const std::string& time) {
    OfflineManager::Instance()->SetCurTime(time);
}

TEST_F(RecordsTest, SurviveARestartUnderTheirKeysAndTypes) {
    for (const Record& record : Records()) {
        // The default is read just before the record's own write, so a key shared by two rows
        // would show up here as a changed default.
        EXPECT_TRUE(record.reads_default()) << record.key;
        record.write();
    }
    Restart();
    // The table is built again and read after the restart, so the values can only come from what
    // was saved.
    for (const Record& record : Records()) {
        const store::Value* stored = store::Find(record.key);
        EXPECT_TRUE(stored && *stored == record.stored) << record.key;
        EXPECT_TRUE(record.reads_written()) << record.key;
    }
}

TEST_F(RecordsTest, ASwitchTurnedBackHoldsItsOtherValueUnderItsKey) {
    for (const Record& record : Records()) {
        // Records without a way back have an empty function here.
        if (!record.write_back) continue;
        record.write();
        record.write_back();
        const store::Value* stored = store::Find(record.key);
        // The store must hold the default explicitly, not merely lack the key, so turning a switch
        // back is a write and not a deletion.
        EXPECT_TRUE(stored && *stored == record.stored_back) << record.key;
        EXPECT_TRUE(record.reads_default()) << record.key;
    }
}

TEST_F(RecordsTest, PurchasesAndGoldEnemiesAddUpWhileThePaymentTotalAndTheDummyRecordsAreReplaced) {
    struct Case {
        std::string key;
        std::function<void(int)> write;
        std::function<int64_t()> read;
        int first, second;
        store::Value stored;
    };
    // 30 + 68 = 98 and 2 + 3 = 5 are sums, while 500 followed by 120 leaves 120. In the last row
    // the lower damage wins simply because it was written later.
    for (const auto& [key, write, read, first, second, stored] :
         {Case{"total_buy_price", D::AddTotalBuyPrice, D::GetTotalBuyPrice, 30, 68, 98},
          Case{"gold_killed_count", D::AddGoldEnemyKilledCount, D::GetGoldEnemyKilledCount, 2, 3, 5},
          Case{"totalpay", D::SetTotalPay, D::GetTotalPay, 500, 120, 120},
          // The challenge screen keeps the better record; a restored save may hold a lower one.
          Case{"max_sd", D::SetMaxSingleDamage, D::GetMaxSingleDamage, 500, 100, int64_t{100}}}) {
        write(first);
        write(second);
        const store::Value* found = store::Find(key);
        EXPECT_TRUE(found && *found == stored) << key;
        // The expected value is an int in some rows and an int64_t in others, so it is taken out
        // by the type it holds.
        EXPECT_EQ(read(), std::get_if<int>(&stored) ? std::get<int>(stored) : std::get<int64_t>(stored)) << key;
    }
}

TEST_F(RecordsTest, TheStoryProgressIsWrittenWholeEachTime) {
    // The second row writes a 0 over the 1 of the first, which shows that the done flag is saved
    // with each step and not just once it is true.
    for (const auto& [progress, done, stored_progress, stored_done] :
         {std::tuple{eGameProgress::Map20Clear, true, 3, 1}, {eGameProgress::Map30Clear, false, 4, 0}}) {
        data().SaveGameProgress(progress, done);
        EXPECT_EQ(data()._game_progress, progress);
        EXPECT_EQ(data()._game_progress_done, done);
        EXPECT_EQ(store::Get("game_progress", -1), stored_progress);
        EXPECT_EQ(store::Get("game_progress_done", -1), stored_done);
    }
}

TEST_F(RecordsTest, ThoseHeldInMemoryComeBackWithTheLoad) {
    data().SaveGameProgress(eGameProgress::KillInitEnemy, true);
    data().SaveGiftCardState("7Q");
    data().SetMapDifficulty(4);
    D::SetLastPlayTime(77);
    // The setter changed the store alone, so the value in memory is still 0 until the restart
    // loads it.
    EXPECT_EQ(data().GetLastPlayTime(), 0);
    Restart();
    EXPECT_EQ(data()._game_progress, eGameProgress::KillInitEnemy);
    EXPECT_TRUE(data()._game_progress_done);
    EXPECT_TRUE(data().IsGiftCardUsed("7Q"));
    // A code is compared as a whole, and the beginning of a used one is not itself used.
    EXPECT_FALSE(data().IsGiftCardUsed("7"));
    EXPECT_EQ(data()._last_map_difficulty, 4);
    EXPECT_EQ(data().GetLastPlayTime(), 77);
}

TEST_F(RecordsTest, OddValuesAreReadByEachRecordsOwnRule) {
    // A 2 is neither on nor off. Three of these records count as on only at exactly 1, while
    // powersave takes any such number as on.
    for (const char* key : {"auto_battle", "powersave", "NPC_NvEr", "muzhuang_isboss0"}) store::Set(key, 2);
    EXPECT_FALSE(D::GetAutoBattleOn());
    EXPECT_FALSE(D::GetNPCState("NPC_NvEr"));
    EXPECT_TRUE(D::IsPowerSave());
    EXPECT_FALSE(D::GetMuZhuangIsBoss(0));

    // Two kinds of limit meet here. The difficulties are stored as given and limited when read, so
    // 9 stays in the store and reads as 5. The enemy count is limited to 1 to 6 by its setter, so
    // 9 is already stored as 6.
    D::SetMineDifficulty(9);
    D::SetFirelandDifficulty(0);
    D::SetHeavenDifficulty(99);
    D::SetMuZhuangEnemyCount(0, 9);
    D::SetMuZhuangEnemyCount(1, 0);
    EXPECT_EQ(D::GetMineDifficulty(), 5);
    EXPECT_EQ(store::Get<int>("mine_difficulty"), 9);
    EXPECT_EQ(D::GetFirelandDifficulty(), 1);
    EXPECT_EQ(data().GetHeavenDifficulty(), 50);
    EXPECT_EQ(store::Get<int>("muzhuang_count0"), 6);
    EXPECT_EQ(store::Get<int>("muzhuang_count1"), 1);
    // Only the setter holds the dummies to six; a count stored otherwise is read as it is.
    store::Set("muzhuang_count0", 8);
    EXPECT_EQ(D::GetMuZhuangEnemyCount(0), 8);
}

TEST_F(RecordsTest, TheAccountIdIsMadeOnceAndThePasswordIsNotInTheStore) {
    // An empty id counts as none, so the next GetUUID has to make one. The pattern is that of a
    // random UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
    D::SetUUID("");
    EXPECT_FALSE(D::HaveUUID());
    const std::string uuid = D::GetUUID();
    EXPECT_TRUE(
        std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    D::SetPassword("peach garden");
    Restart();
    EXPECT_EQ(D::GetUUID(), uuid);
    EXPECT_EQ(D::GetPassword(), "peach garden");
    // The password outlives the restart, yet no key of the store gives it back as a text.
    // ClearAllData must therefore wipe it separately from the store's own keys.
    for (const auto& key : store::Keys()) EXPECT_NE(store::Get<std::string>(key), "peach garden");
    D::ClearAllData();
    EXPECT_EQ(D::GetPassword(), "");
    EXPECT_NE(D::GetUUID(), uuid);
}

TEST_F(RecordsTest, TheMonthlyCardSpeedsBattlesOnlineAndLendsAFieldEvenOffline) {
    D::SetBattleSpeedMulti(3);
    D::SetFieldCount(5);
    for (const auto& [owned, online, speed, fields] :
         {std::tuple{false, true, 1, 2}, {true, false, 1, 3}, {true, true, 3, 3}}) {
        data()._yueka_valid = [=](bool check_online) { return owned && (online || !check_online); };
        EXPECT_EQ(data().GetBattleSpeedMulti(), speed);
        // Five fields were stored, but the count is held to 2, and the card lends one more.
        EXPECT_EQ(data().GetFieldCount(), fields);
    }
    // The card is asked with its online check, and a valid card with no speed chosen runs battles at 1.
    bool asked_online = false;
    data()._yueka_valid = [&](bool check_online) { return asked_online = check_online; };
    store::Delete("battle_speed");
    // Without a stored speed even a valid card gives 1, so the default must not be 0, which would
    // stop a battle.
    EXPECT_EQ(data().GetBattleSpeedMulti(), 1);
    EXPECT_TRUE(asked_online);
    EXPECT_EQ(D::GetFieldYongYeCount(), 0);
    D::SetBuyFirst("328_yy", true);
    EXPECT_EQ(D::GetFieldYongYeCount(), 2);
}

TEST_F(RecordsTest, MapsAreReachedInOrder) {
    EXPECT_EQ(D::GetCurMapIndex(), "0_0");
    EXPECT_EQ(D::GetReachMapIndex(), "0_0");
    // With nothing reached yet, the areas 50, 60 and 90 already count as reached, while 49 still
    // depends on the story's progress.
    for (const auto& [map_main, map_sub, reached] :
         {std::tuple{50, 3, true}, {60, 0, true}, {90, 0, true}, {49, 0, false}, {0, 0, true}, {0, 1, false}})
        EXPECT_EQ(D::IsMapReached(map_main, map_sub), reached) << map_main << "_" << map_sub;
    // Area and map are compared as numbers, area first: "2_9" has not reached 2_10, though as text
    // it would come later. A text that is not two numbers counts as 0_0. The largest int as an
    // area must not overflow, as it would if area and map were folded into one int.
    for (const auto& [reach, map_main, map_sub, reached] : {std::tuple{"3_4", 3, 4, true},
                                                            {"3_9", 3, 4, true},
                                                            {"4_0", 3, 4, true},
                                                            {"3_3", 3, 4, false},
                                                            {"2_9", 2, 10, false},
                                                            {"2_10", 2, 10, true},
                                                            {"3_0", 2, 10, true},
                                                            {"abc", 0, 0, true},
                                                            {"abc", 0, 1, false},
                                                            {"3_4", 3, 5, false},
                                                            {"3_4", 2, 9, true},
                                                            {"0_0", 50, 0, true},
                                                            {"3_x", 0, 0, true},
                                                            {"3_x", 0, 1, false},
                                                            {"3_4_5", 0, 1, false},
                                                            {"2147483647_0", 5, 9, true}}) {
        D::SetReachMapIndex(reach);
        EXPECT_EQ(D::IsMapReached(map_main, map_sub), reached) << reach << " " << map_main << "_" << map_sub;
    }
}

TEST_F(RecordsTest, UsedMapObjectsStayUsed) {
    // The repeated c123 must be saved only once, as the stored list after the restart shows.
    for (const char* id : {"c123", "c123", "c124"}) data().SaveChestState(id);
    data().SaveDoorState("d120");
    data().SaveEnemyState("e120");
    data().SaveTransportState("t120");
    data().SaveChestFuBenState(0, "c0100");
    data().SaveDoorFuBenState(3, "d3100");
    data().SaveEnemyFuBenState(5, "e5100");
    // Index 60 is the mine and 70 the fire land. Each keeps a list of kills beside those of the
    // dungeons 0 to 5.
    data().SaveEnemyFuBenState(60, "e6000");
    data().SaveEnemyFuBenState(70, "c7000");
    const auto keys = store::Keys();
    // An index without a list must be ignored. Comparing the keys before and after shows that no
    // stray record came into being.
    data().SaveEnemyFuBenState(6, "stray");
    data().SaveChestFuBenState(60, "stray");
    data().SaveDoorFuBenState(-1, "stray");
    // Neither the dungeon "6_10" nor Heaven keeps a list, and the modes keep only their kills.
    data().SaveChestFuBenState(6, "stray");
    data().SaveDoorFuBenState(60, "stray");
    data().SaveEnemyFuBenState(80, "stray");
    data().ClearFuBenState(60);
    EXPECT_EQ(store::Keys(), keys);

    Restart();
    EXPECT_EQ(store::Get<std::string>("chest_opened"), "c123,c124");
    for (const char* id : {"c124", "d120", "e120", "t120"}) {
        // The story's objects and those of the dungeons are two separate sets, so an id saved in
        // one is not found in the other.
        EXPECT_TRUE(data().GetMapItemState(id) && !data().GetMapItemStateFuBen(id)) << id;
    }
    // Starting over clears the four story lists in memory and removes their keys, while the
    // dungeon lists checked below stay as they are.
    data().ClearZhouMuData();
    for (const char* id : {"c124", "d120", "e120", "t120"}) EXPECT_FALSE(data().GetMapItemState(id)) << id;
    for (const char* key : {"chest_opened", "door_opened", "enemy_killed", "transport_opened"}) {
        EXPECT_FALSE(store::Has(key)) << key;
    }
    for (const char* id : {"c0100", "d3100", "e5100", "e6000", "c7000"}) {
        EXPECT_TRUE(data().GetMapItemStateFuBen(id)) << id;
    }
    EXPECT_FALSE(data().GetMapItemStateFuBen("stray"));
}

// A list keeps the order in which its objects were first used, and its key is written from the list each time, so a
// raw text from the cloud that the list has not loaded yet gives way to what the list holds.
TEST_F(RecordsTest, AUsedObjectKeepsItsFirstPlaceAndTheKeyFollowsTheList) {
    for (const char* id : {"e101", "e100", "e101"}) data().SaveEnemyState(id);
    // The third save repeats e101, which neither moves it to the end nor adds it again.
    EXPECT_EQ(store::Get<std::string>("enemy_killed"), "e101,e100");

    data().SaveDoorState("t121");
    D::SetDoorOpenStr("t999,t998");
    data().SaveDoorState("t121");
    EXPECT_EQ(store::Get<std::string>("door_opened"), "t121");
    EXPECT_FALSE(data().GetMapItemState("t999"));

    data().SaveTransportState("p151");
    EXPECT_TRUE(data().GetMapItemState("p151"));
    // Ids are compared whole, so p15 is not found inside p151.
    EXPECT_FALSE(data().GetMapItemState("p15"));
    EXPECT_FALSE(store::Has("chest_opened"));
}

TEST_F(RecordsTest, ADungeonsCursesCountOnlyAsThreeNumbers) {
    const std::vector curses = {eMapBuffType::FangHuo, eMapBuffType::ShanDian, eMapBuffType::ChiHuan};
    D::SetFuBenDebuff(2, curses);
    // The curses are stored as numbers joined by bars, in the order given.
    EXPECT_EQ(store::Get<std::string>("fb_debuff_2"), "101|152|203");
    EXPECT_EQ(D::GetFuBenDebuff(2), curses);
    // Too few, too many or an unreadable part make the whole record count as no curses. A partly
    // read list is never returned.
    for (const char* damaged : {"", "100|150", "100|x|200", "100|150|200|201"}) {
        store::Set("fb_debuff_2", damaged);
        EXPECT_THAT(D::GetFuBenDebuff(2), IsEmpty()) << damaged;
    }
}

TEST_F(RecordsTest, TheDayIsResetOnceWhenTheCalendarTurns) {
    // Twenty seconds before midnight at the end of the year, so add_sec = 30 already lands on 1
    // January 2021.
    SetClock("2020-12-31 23:59:40");
    const int64_t now = OfflineManager::Instance()->GetTime();
    struct Case {
        DateTime last;
        int add_sec;
        bool resets;
    };
    // The same stamp of 31 December resets with 30 seconds added but not with 0. The stamp of 1
    // March 2021 lies ahead of the clock: on 31 December 2020 the day of the year is later than
    // its own, so it resets, but on 1 January it is not.
    for (const auto& [last, add_sec, resets] :
         {Case{{}, 0, true}, Case{{2020, 12, 31, 8}, 0, false}, Case{{2020, 12, 31, 8}, 30, true},
          Case{{2020, 12, 30, 23, 59, 59}, 0, true}, Case{{2021, 3, 1}, 0, true}, Case{{2021, 3, 1}, 30, false}}) {
        D::SetLastRefreshFuBenTime(last.ToSeconds());
        EXPECT_EQ(data().CheckFuBenItemState(add_sec), resets) << last.year << "-" << last.month << " " << add_sec;
        // The new stamp includes the added seconds, which is why the same question right
        // afterwards finds the day already done.
        EXPECT_EQ(D::GetLastRefreshFuBenTime(), resets ? now + add_sec : last.ToSeconds());
        EXPECT_FALSE(data().CheckFuBenItemState(add_sec));
    }
    TestBed::Instance()->_debug_reset_reward_time = true;
    // With the switch on, the stamp always reads 1, so each check finds a new day. The store still
    // gets the real time.
    EXPECT_EQ(D::GetLastRefreshFuBenTime(), 1);
    EXPECT_TRUE(data().CheckFuBenItemState(0) && data().CheckFuBenItemState(0));
    EXPECT_EQ(D::GetLastRefreshFuBenTime(), 1);
    EXPECT_EQ(store::Get<int64_t>("lastfubentime"), now);
    // The same switch starts the timed reward's period afresh, whatever is stored; the stamp is still written.
    D::SetLastRewardTime(5);
    EXPECT_EQ(D::GetLastRewardTime(), 1);
    EXPECT_EQ(store::Get<int64_t>("lastrewardtime"), 5);
}

TEST_F(RecordsTest, TheDailyResetClearsTheDaysRecordsAndNothingElse) {
    // These are the keys of the table that a new day clears or changes. lastfubentime belongs to
    // them because the reset stamps it anew.
    const std::set<std::string> daily = {"resetmine_time",  "resetfl_time",   "yyzf_used",
                                         "ei_chest_killed", "ei_sr",          "ei_chest_opened",
                                         "lh_diff",         "day_gold_count", "lastfubentime"};
    // The clock must lie past the stamp that the table writes into lastfubentime, or no reset
    // would happen.
    SetClock("2030-06-01 12:00:00");
    for (const Record& record : Records()) record.write();
    data().SaveChestFuBenState(0, "used");
    data().SaveDoorFuBenState(5, "used");
    for (const int index : {3, 60, 70}) data().SaveEnemyFuBenState(index, "used");
    store::Set("fb_debuff_5", "101|152|203");
    data().SaveChestState("c011");
    int arena_level = -1;
    int64_t stamp_then = -1;
    // The handler runs in the middle of the reset and notes what it finds: the arena's level must
    // be cleared already, and the stamp must still be the old one.
    data()._lianhun_reset.Connect([&] {
        arena_level = D::GetLianHunDiff();
        stamp_then = D::GetLastRefreshFuBenTime();
    });
    const int64_t stamp_before = D::GetLastRefreshFuBenTime();

    ASSERT_TRUE(data().CheckFuBenItemState(0));
    // Each record has to have lost its written value exactly if it is in the daily set, so both a
    // forgotten and an unwanted clearing fail.
    for (const Record& record : Records()) EXPECT_NE(record.reads_written(), daily.contains(record.key)) << record.key;
    EXPECT_EQ(arena_level, 0);
    EXPECT_EQ(stamp_then, stamp_before);  // the arena draws its bosses before the day is stamped
    EXPECT_THAT(D::GetFuBenDebuff(5), IsEmpty());
    EXPECT_FALSE(data().GetMapItemStateFuBen("used"));
    EXPECT_TRUE(data().GetMapItemState("c011"));  // the story's chests stay opened
    // Loading again shows that the store was cleared along with memory; otherwise the used objects
    // would come back here.
    data().LoadMapState();
    EXPECT_FALSE(data().GetMapItemStateFuBen("used"));
    EXPECT_TRUE(data().GetMapItemState("c011"));
}

TEST_F(RecordsTest, AnArenaBossIsDrawnOnceAndAlwaysExists) {
    // With 1000 bosses to draw from, a second draw would hardly give the same one, so equal
    // answers mean the first was kept.
    data()._lianhun_boss_count = [] { return 1000; };
    const int drawn = data().GetLianHunBossIndex(1);
    EXPECT_EQ(store::Get("lh_boss1", -1), drawn);
    EXPECT_EQ(data().GetLianHunBossIndex(1), drawn);
    // A stored index may lie outside the bosses there are. It is brought to the nearest valid one,
    // 0 to 999 here.
    for (const auto& [stored, index] : {std::pair{1000, 999}, {-3, 0}}) {
        D::SetLianHunBossIndex(2, stored);
        EXPECT_EQ(data().GetLianHunBossIndex(2), index);
    }
}

TEST_F(RecordsTest, SigningInKeepsAMaskOfTheMonth) {
    std::vector<int> calendar;
    data()._qiandao_ready.Connect([&](const std::vector<int>& days) { calendar = days; });
    // 19 is binary 10011, so days 1, 2 and 5 are signed. The calendar has 29 entries, as 2020 is a
    // leap year.
    store::Set("qd_202002", int64_t{19});
    store::Set("qdt_qd_202002", 5);
    SetClock("2020-02-29 10:00:00");
    data().InitQianDaoState();
    std::vector<int> expected = {1, 1, 0, 0, 1};
    expected.resize(29);
    EXPECT_EQ(calendar, expected);

    // The month holds until the next start.
    SetClock("2020-03-01 10:00:00");
    data().InitQianDaoState();
    // Days count from 0. -1 and 29 lie outside this February and change nothing, and 28 sets the
    // highest bit of the month.
    for (const int day : {-1, 29, 28}) data().SetQianDaoDay(day);
    EXPECT_EQ(store::Get<int64_t>("qd_202002"), 19 + (1 << 28));
    // The stored 5 has rewards 0 and 2, and index 1 joins them. There are four rewards, so -1 and
    // 4 are ignored.
    for (const int index : {-1, 4, 1}) data().SetQianDaoTotalState(index, true);
    EXPECT_THAT(data().GetQianDaoTotalState(), ElementsAre(1, 1, 1, 0));
}

TEST_F(RecordsTest, ASaveSlotIsSetUpAndDeletedByItself) {
    D::SetCurSaveSlot(2);
    D::SetupCurSaveSlot();
    EXPECT_FALSE(D::IsSaveSlotEmpty(2));
    EXPECT_EQ(store::Get<int>("slot_2_save_version"), 1);
    EXPECT_NE(D::GetSaveSlotContent(2), D::GetSaveSlotContent(1));
    // Everything of a slot is found by its prefix, down to keys nested as deep as a hero's
    // equipment, and slot 1 must keep its own key.
    for (const char* key : {"slot_2_hero29_equip1_7", "slot_2_gold", "slot_1_gold"}) store::Set(key, 1);
    D::DeleteSaveSlot(2);
    EXPECT_TRUE(D::IsSaveSlotEmpty(2));
    EXPECT_FALSE(store::Has("slot_2_hero29_equip1_7") || store::Has("slot_2_gold"));
    EXPECT_TRUE(store::Has("slot_1_gold"));
}

TEST_F(RecordsTest, TheSaveVersionIsKeptInMemoryOnlyWhileAboveZero) {
    struct Case {
        int stored, read, overwritten, read_again, added;
    };
    // With 7 loaded, a 50 put into the store behind the game's back is not seen, and adding gives
    // 8. With 0 loaded, the store is read again, so the 9 is seen and 10 follows. From -3 the
    // addition gives -2.
    for (const Case& c : {Case{7, 7, 50, 7, 8}, Case{0, 0, 9, 9, 10}, Case{-3, -3, -3, -3, -2}}) {
        store::Set("save_version", c.stored);
        Restart();
        EXPECT_EQ(data().GetSaveVersion(), c.read) << c.stored;
        store::Set("save_version", c.overwritten);
        EXPECT_EQ(data().GetSaveVersion(), c.read_again) << c.stored;
        data().AddSaveVersion();
        EXPECT_EQ(store::Get<int>("save_version"), c.added) << c.stored;
    }
    // Below 1 the version is read again, so a store changed behind it is seen.
    store::Set("save_version", 40);
    // The last row left the version at -2, so this read goes to the store.
    EXPECT_EQ(data().GetSaveVersion(), 40);
    // Adding without reading first must also start from the stored number and not from a version
    // assumed to be 0.
    for (const int stored : {0, -3}) {
        store::Set("save_version", stored);
        Restart();
        data().AddSaveVersion();
        EXPECT_EQ(store::Get<int>("save_version"), stored + 1);
    }
    data().SetSaveVersion(345);
    EXPECT_EQ(store::Get<int>("save_version"), 345);
    data().AddSaveVersion();
    EXPECT_EQ(store::Get<int>("save_version"), 346);
}

// Brings the base class's key functions out as public names, so that the test can call them
// directly.
struct Store : PlayerStore {
    using PlayerStore::DeleteKey, PlayerStore::HasKey, PlayerStore::ReadDouble, PlayerStore::ReadFloat,
        PlayerStore::ReadInt, PlayerStore::ReadLong, PlayerStore::ReadString, PlayerStore::WriteInt,
        PlayerStore::WriteLong;
};

TEST_F(RecordsTest, AKeyIsReadWithItsDefaultAndDeletedWithoutFuss) {
    Store::WriteInt("probe_key", 5);
    EXPECT_EQ(Store::ReadInt("probe_key", 0), 5);
    Store::WriteLong("probe_long", -7);
    // A number stored as 64 bits can also be read as an int, as a record whose type was widened
    // needs.
    EXPECT_EQ(Store::ReadInt("probe_long", 0), -7);
    data().SetGold(500);
    D::ClearAllData();
    EXPECT_FALSE(store::Has("gold"));
    EXPECT_EQ(data().GetGold(), 500);  // the wipe leaves what is in memory
    // Puts a gold record back after the wipe, so the store is not empty when its keys are
    // compared.
    store::Set("gold", 500.0);
    const auto keys = store::Keys();
    Store::DeleteKey("never_written");
    EXPECT_EQ(store::Keys(), keys);
    EXPECT_EQ(Store::ReadString("never_written", "dflt"), "dflt");
    EXPECT_EQ(Store::ReadInt("never_written", -7), -7);
    EXPECT_EQ(Store::ReadLong("never_written", 9'000'000'000), 9'000'000'000);
    EXPECT_EQ(Store::ReadFloat("never_written", 0.25f), 0.25f);
    EXPECT_EQ(Store::ReadDouble("never_written", 1.0), 1.0);
    EXPECT_FALSE(Store::HasKey("never_written"));
    EXPECT_EQ(store::Keys(), keys);  // reading writes nothing
}

TEST_F(RecordsTest, OldSaveSlotsKeepTheirOwnKeys) {
    store::Set("slot_2_state", 1);
    store::Set("slot_2_last_map_index", 4);
    // The map index is stored from 0 and shown from 1, so 4 appears as 5.
    EXPECT_EQ(D::GetSaveSlotContent(2), text::Get("ui_under") + "5" + text::Get("ui_under_end"));
    EXPECT_FALSE(D::IsSaveSlotEmpty(2));
    // State 2 does not count as a used slot, although its key is present.
    store::Set("slot_3_state", 2);
    EXPECT_EQ(D::GetSaveSlotContent(3), text::Get("ui_unused"));
    EXPECT_TRUE(D::IsSaveSlotEmpty(3));
    EXPECT_TRUE(D::IsHardCore());

    // A bag has the places 0 to 199. Key 200 lies just past the end and shows where the clearing
    // stops.
    for (const char* key : {"bag_state_x", "bag_item_x0", "bag_item_x199", "bag_item_x200"}) store::Set(key, 1);
    D::ClearBag("_x");
    EXPECT_FALSE(store::Has("bag_state_x") || store::Has("bag_item_x0") || store::Has("bag_item_x199"));
    EXPECT_TRUE(store::Has("bag_item_x200"));

    D::SetCurSaveSlot(1);
    D::SetDead(true);
    EXPECT_EQ(store::Get<int>("slot_1_isdead"), 1);
    // Here any number but 0 should count, as the 3 shows, in contrast to the records that are on
    // only at 1.
    for (const auto& [stored, dead] : {std::pair{3, true}, {0, false}}) {
        store::Set("slot_1_isdead", stored);
        EXPECT_EQ(D::IsDead(), dead) << stored;
    }
}

TEST_F(RecordsTest, AListFromTheCloudCountsFromTheNextLoad) {
    D::SetEnemyKillStr("e2101,e2102");
    EXPECT_FALSE(data().GetMapItemState("e2101"));
    // This getter reads the store, so it already gives the new text while the map state still
    // answers from the old list.
    EXPECT_EQ(D::GetEnemyKillStr(), "e2101,e2102");
    data().LoadMapState();
    EXPECT_TRUE(data().GetMapItemState("e2101"));

    data().SaveEnemyFuBenState(0, "e0101");
    data().SaveEnemyFuBenState(0, "e0102");
    data().SaveEnemyFuBenState(70, "e7001");
    data().SaveEnemyFuBenState(60, "e6003");
    const auto keys = store::Keys();
    data().SaveEnemyFuBenState(80, "c8001");  // the heaven map keeps nothing
    EXPECT_EQ(store::Keys(), keys);
    EXPECT_EQ(store::Get<std::string>("enemy_fb_killed0"), "e0101,e0102");
    EXPECT_EQ(store::Get<std::string>("enemy_fb_killed_fireland"), "e7001");
    EXPECT_EQ(store::Get<std::string>("enemy_fb_killed_mine"), "e6003");
    // The index picks the key, so the object goes into the list of dungeon 2 and stays out of the
    // story's own door list.
    data().SaveDoorFuBenState(2, "t2101");
    EXPECT_EQ(store::Get<std::string>("door_fb_opened2"), "t2101");
    EXPECT_TRUE(data().GetMapItemStateFuBen("t2101") && !data().GetMapItemState("t2101"));

    D::SetFuBenDebuff(3, {});
    // No curses are stored as an empty text and not as a missing key.
    EXPECT_EQ(store::Get<std::string>("fb_debuff_3", "absent"), "");
}

TEST_F(RecordsTest, ClearingADungeonLeavesTheOthers) {
    data().SaveChestFuBenState(2, "c2001");
    data().SaveDoorFuBenState(2, "t2001");
    data().SaveEnemyFuBenState(2, "e2001");
    data().SaveChestFuBenState(1, "c1001");
    store::Set("fb_debuff_2", "101|152|203");
    data().ClearFuBenState(2);
    // Clearing writes empty texts and keeps the keys, so the fallback "absent" must not appear.
    for (const char* key : {"chest_fb_opened2", "door_fb_opened2", "enemy_fb_killed2", "fb_debuff_2"}) {
        EXPECT_EQ(store::Get<std::string>(key, "absent"), "") << key;
    }
    // The lists in memory must go as well, or the objects would stay used until the next load.
    for (const char* id : {"c2001", "t2001", "e2001"}) EXPECT_FALSE(data().GetMapItemStateFuBen(id)) << id;
    EXPECT_TRUE(data().GetMapItemStateFuBen("c1001"));

    // The mine and the fire land are cleared by themselves, whatever index names them elsewhere.
    data().SaveEnemyFuBenState(60, "e6001");
    data().SaveEnemyFuBenState(70, "e7001");
    const auto keys = store::Keys();
    // Unlike saving, where 60 and 70 do name a list, clearing by these indexes must leave
    // everything in place.
    for (const int index : {6, -1, 60, 70}) data().ClearFuBenState(index);
    EXPECT_EQ(store::Keys(), keys);
    for (const char* id : {"c1001", "e6001", "e7001"}) EXPECT_TRUE(data().GetMapItemStateFuBen(id)) << id;
    EXPECT_EQ(store::Get<std::string>("enemy_fb_killed_fireland"), "e7001");

    D::SetResetMineTime(1);
    // Clearing the mine empties its own list, in the store and in memory, and leaves the fire
    // land's kill alone.
    data().ClearMineState();
    EXPECT_EQ(store::Get<std::string>("enemy_fb_killed_mine", "absent"), "");
    EXPECT_FALSE(data().GetMapItemStateFuBen("e6001"));
    EXPECT_TRUE(data().GetMapItemStateFuBen("e7001"));
    EXPECT_EQ(D::GetResetMineTime(), 1);  // the paid reset counts itself
    data().ClearFirelandState();
    EXPECT_EQ(store::Get<std::string>("enemy_fb_killed_fireland", "absent"), "");
    EXPECT_FALSE(data().GetMapItemStateFuBen("e7001"));
}

TEST_F(RecordsTest, TheDayTurnsByTheDayOfTheYearOrALaterYear) {
    struct Case {
        DateTime last;
        std::string now;
        bool resets;
    };
    // Copies values as well as keys, so that a record overwritten in place is noticed too.
    const auto whole_store = [] {
        std::map<std::string, store::Value> values;
        for (const auto& key : store::Keys()) values[key] = *store::Find(key);
        return values;
    };
    int arena_draws = 0;
    data()._lianhun_reset.Connect([&] { ++arena_draws; });
    // A later year resets even from 31 December to 1 January. Otherwise the day of the year
    // decides, whatever the year: day 365 of 2021 resets after 1 March 2022, while 3 January 2022
    // does not after 5 January 2023.
    for (const auto& [last, now, resets] :
         {Case{{2021, 12, 31, 22}, "2022-01-01 00:00:05", true}, Case{{2022, 3, 1}, "2021-12-31 00:00:00", true},
          Case{{2022, 12, 31}, "2022-06-01 00:00:00", false}, Case{{2023, 1, 5}, "2022-01-03 00:00:00", false},
          Case{{2021, 6, 15, 8}, "2021-06-15 23:59:40", false}, Case{{}, "2021-01-01 00:00:00", true}}) {
        SetClock(now);
        D::SetLastRefreshFuBenTime(last.ToSeconds());
        D::SetEvenIceShangRenCount(2);
        // Marked again for each row, since a reset in the row before has cleared it.
        data().SaveChestFuBenState(0, "c01");
        const auto before = whole_store();
        arena_draws = 0;
        EXPECT_EQ(data().CheckFuBenItemState(0), resets) << now;
        // The arena is drawn once with a reset and not at all without one.
        EXPECT_EQ(arena_draws, resets ? 1 : 0) << now;
        if (resets) continue;
        // A day that has not turned leaves every record and list as it was.
        EXPECT_EQ(whole_store(), before) << now;
        EXPECT_TRUE(data().GetMapItemStateFuBen("c01")) << now;
    }
}

TEST_F(RecordsTest, DifficultiesAreReadWithinTheirRange) {
    // The limits are 1 to 5, and 1 to 50 for heaven. They apply only on reading, so the stored
    // number is checked to be untouched.
    for (const auto& [key, stored, read] : {std::tuple{"fl_difficulty", 7, 5},
                                            {"mine_difficulty", 0, 1},
                                            {"heaven_difficulty", 60, 50},
                                            {"heaven_difficulty", -2, 1},
                                            {"heaven_difficulty", 37, 37},
                                            {"fb_valid_diff2_10", 8, 5}}) {
        store::Set(key, stored);
        const int got = std::string(key) == "fl_difficulty"       ? D::GetFirelandDifficulty()
                        : std::string(key) == "mine_difficulty"   ? D::GetMineDifficulty()
                        : std::string(key) == "heaven_difficulty" ? data().GetHeavenDifficulty()
                                                                  : D::GetFuBenValidDifficulty("2_10");
        EXPECT_EQ(got, read) << key << " " << stored;
        EXPECT_EQ(store::Get<int>(key), stored);
    }
    EXPECT_EQ(D::GetFuBenDifficulty("3_10"), 1);
    store::Set("ei_boss", 2);
    EXPECT_FALSE(D::GetEvenIceBossKilled());
}

TEST_F(RecordsTest, DaysAndRewardsOfAMonthAreBitsOfItsRecord) {
    std::vector<int> calendar;
    data()._qiandao_ready.Connect([&](const std::vector<int>& days) { calendar = days; });
    store::Set("qd_202404", int64_t{(1 << 30) + 1});  // day 31 of a month of 30
    // 10 is binary 1010, which means rewards 1 and 3 are taken.
    store::Set("qdt_qd_202404", 10);
    SetClock("2024-04-10 10:00:00");
    data().InitQianDaoState();
    std::vector<int> expected(30);
    expected[0] = 1;
    EXPECT_EQ(calendar, expected);
    // The month is written again from its days alone, even for a day past its end: the 31st goes.
    data().SetQianDaoDay(30);
    // Only the bit of day 1 is left. Adding the second day, index 1, then makes 1 + 2 = 3.
    EXPECT_EQ(store::Get<int64_t>("qd_202404"), 1);
    data().SetQianDaoDay(1);
    EXPECT_EQ(store::Get<int64_t>("qd_202404"), 3);
    EXPECT_THAT(data().GetQianDaoTotalState(), ElementsAre(0, 1, 0, 1));
    // Taking back reward 3 leaves 10 - 8 = 2, and setting reward 0 makes it 3. Index 4 names no
    // reward.
    data().SetQianDaoTotalState(3, false);
    EXPECT_EQ(store::Get<int>("qdt_qd_202404"), 2);
    data().SetQianDaoTotalState(0, true);
    data().SetQianDaoTotalState(4, true);
    EXPECT_EQ(store::Get<int>("qdt_qd_202404"), 3);
    EXPECT_EQ(store::Get<std::string>("qd_yearmonth_last"), "qd_202404");

    EXPECT_EQ(D::GetDailyQuestState(3), "0_0");
    D::SetDailyQuestState(0, true, 100);
    D::SetDailyQuestState(4, false, 0);
    // The number before the underscore is the done flag, and the one after it is the progress.
    EXPECT_EQ(store::Get<std::string>("dq_0") + " " + store::Get<std::string>("dq_4"), "1_100 0_0");
}

TEST_F(RecordsTest, CountsOfFieldsAndFlagsReadAsTheirRulesSay) {
    // The stored count is cut at 2 but has no lower limit, so -1 passes through. A valid card
    // always adds 1, which turns 5 into 3 and -1 into 0.
    for (const auto& [stored, cleared, with_card] : {std::tuple{5, 2, 3}, {0, 0, 1}, {-1, -1, 0}}) {
        D::SetFieldCount(stored);
        data()._yueka_valid = [](bool) { return false; };
        EXPECT_EQ(D::GetFieldCountClear(), cleared) << stored;
        EXPECT_EQ(data().GetFieldCount(), cleared) << stored;
        data()._yueka_valid = [](bool) { return true; };
        EXPECT_EQ(data().GetFieldCount(), with_card) << stored;
    }
    store::Set("buyfirst328_yy", 2);
    EXPECT_EQ(D::GetFieldYongYeCount(), 0);

    // The same key is read by three getters. The two that answer yes or no accept only 1, while
    // the quest state hands back the number itself.
    store::Set("NPC_TianXin", 2);
    EXPECT_FALSE(D::GetNPCState("NPC_TianXin") || D::GetEventState("NPC_TianXin"));
    EXPECT_EQ(D::GetQuestState("NPC_TianXin"), 2);
    // The purchase flag and the purchase counter share one record, so a count of 3 does not read
    // as bought, but a count of 1 does.
    for (const auto& [count, bought] : {std::pair{3, false}, {1, true}}) {
        D::SetBuyFirstTime("328_4", count);
        EXPECT_EQ(D::GetBuyFirst("328_4"), bought) << count;
    }
    for (const char* key : {"miehuo", "receipt_sended"}) store::Set(key, 2);
    EXPECT_FALSE(D::GetMieHuo() || D::GetReceiptSended());
    for (const auto& [key, stored, on] :
         {std::tuple{"soundon", 2, true}, {"soundon", -1, false}, {"op_hidedamage", 5, true}}) {
        store::Set(key, stored);
        EXPECT_EQ(std::string(key) == "soundon" ? D::IsSoundOn() : D::IsHideDamageShow(), on) << key << stored;
    }

    D::SetBuyHD("HD68_2", 4);
    EXPECT_EQ(store::Get<int>("buy1_HD68_2"), 4);
    store::Set("buy1_HD68_6", 1);
    // Clears the offers numbered 0 to 5, and the key with number 6 must survive.
    D::ClearBuyHD();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(D::GetBuyHD("HD68_" + std::to_string(i)), 0) << i;
    EXPECT_TRUE(store::Has("buy1_HD68_6"));

    D::AddAdShowCount();
    D::AddAdShowCount();
    EXPECT_EQ(store::Get<int>("adshowcount"), 2);
    D::ResetAdShowCount();
    // The fallback of -1 shows that the reset stores a 0 and does not delete the key.
    EXPECT_EQ(store::Get<int>("adshowcount", -1), 0);
}

TEST_F(RecordsTest, UsedRedeemCodesAreWholeTexts) {
    // A code used twice is listed once, in the order of first use. Upper and lower case are kept
    // apart, so 7q is still unused.
    for (const char* code : {"7Q", "7Q", "A1"}) data().SaveGiftCardState(code);
    EXPECT_EQ(store::Get<std::string>("giftcard_used"), "7Q,A1");
    Restart();
    EXPECT_TRUE(data().IsGiftCardUsed("A1"));
    EXPECT_FALSE(data().IsGiftCardUsed("7q") || data().IsGiftCardUsed("B2"));
}

}  // namespace
