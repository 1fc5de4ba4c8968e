#pragma once

#include "core/data/player_store.h"

// Who the player is, how they like the game set up, and what they have bought.
class AccountRecords : protected PlayerStore {
public:
    // This device's account id, made up when it is first asked for.
    static std::string GetUUID();
    static bool HaveUUID() { return !ReadString("uuid").empty(); }
    static void SetUUID(std::string_view uuid) { WriteString("uuid", uuid); }
    static int GetUID() { return ReadInt("uid"); }
    static void SetUID(int uid) { WriteInt("uid", uid); }
    static std::string GetEmail() { return ReadString("email"); }
    static void SetEmail(std::string_view email) { WriteString("email", email); }
    // Kept with the secrets, not in the store.
    static std::string GetPassword();
    static void SetPassword(std::string_view pass);

    // Options. PeiZhuang: outfit pieces; JianHuaTeXiao: simple effects; ShengDian: power saving; FenJie: dismantling.
    static bool IsSoundOn() { return ReadOption("soundon", true); }
    static void SetSoundOn(bool on) { WriteFlag("soundon", on); }
    static bool IsMusicOn() { return ReadOption("musicon", true); }
    static void SetMusicOn(bool on) { WriteFlag("musicon", on); }
    static bool IsHideControl() { return ReadOption("hidecontrol"); }
    static void SetHideControl(bool hide) { WriteFlag("hidecontrol", hide); }
    static bool IsHidePeiZhuang() { return ReadOption("hidepeizhuang"); }
    static void SetHidePeiZhuang(bool hide) { WriteFlag("hidepeizhuang", hide); }
    static bool IsJianHuaTeXiao() { return ReadOption("op_jhtx"); }
    static void SetJianHuaTeXiao(bool on) { WriteFlag("op_jhtx", on); }
    static bool IsHideDamageShow() { return ReadOption("op_hidedamage"); }
    static void SetHideDamageShow(bool hide) { WriteFlag("op_hidedamage", hide); }
    static bool IsRightJoyStick() { return ReadOption("rightjoystick"); }
    static void SetRightJoyStick(bool on) { WriteFlag("rightjoystick", on); }
    static bool IsHideMapItem() { return ReadOption("hidemapitem"); }
    static void SetHideMapItem(bool hide) { WriteFlag("hidemapitem", hide); }
    static bool IsShengDianOn() { return ReadOption("shengdianon"); }
    static void SetShengDianOn(bool on) { WriteFlag("shengdianon", on); }
    static bool IsPowerSave() { return ReadOption("powersave"); }
    static void SetPowerSave(bool on) { WriteFlag("powersave", on); }
    static bool IsAutoFenJie() { return ReadOption("autofenjie"); }
    static void SetAutoFenJie(bool on) { WriteFlag("autofenjie", on); }
    static bool IsAutoLock() { return ReadOption("autolock", true); }
    static void SetAutoLock(bool on) { WriteFlag("autolock", on); }
    // The joystick: 0 shown, 1 faint, 2 hidden.
    static int GetControlSet() { return ReadInt("controlset_index"); }
    static void SetControlSet(int control_set) { WriteInt("controlset_index", control_set); }

    static bool GetAutoBattleOn() { return ReadFlag("auto_battle"); }
    static void SetAutoBattleOn(bool auto_on) { WriteFlag("auto_battle", auto_on); }
    // 0 basic attacks only, 1 full power, 2 no rage skills.
    static int GetAutoBattleType() { return ReadInt("auto_battle_type"); }
    static void SetAutoBattleType(int auto_type) { WriteInt("auto_battle_type", auto_type); }

    // YueKa, the monthly card: its last valid day, and when its daily reward was last taken.
    static int64_t GetYueKa() { return ReadLong("yueka_day"); }
    static void SetYueKa(int64_t day_long) { WriteLong("yueka_day", day_long); }
    static int64_t GetYueKaRewardGot() { return ReadLong("yueka_got"); }
    static void SetYueKaRewardGot(int64_t day_long) { WriteLong("yueka_got", day_long); }
    // A card paid for whose end still waits for a trusted time.
    static bool IsYueKaPending() { return ReadFlag("yueka_pending"); }
    static void SetYueKaPending(bool pending) { WriteFlag("yueka_pending", pending); }

    static std::string GetReceiptData() { return ReadString("receipt_data"); }
    static void SetReceiptData(std::string_view receipt) { WriteString("receipt_data", receipt); }
    static bool GetReceiptSended() { return ReadFlag("receipt_sended"); }
    static void SetReceiptSended(bool is_sended) { WriteFlag("receipt_sended", is_sended); }

    // One-time packs. The record of the pack "328_4" is a count.
    static bool GetBuyFirst(std::string_view key) { return ReadFlag(Key("buyfirst", key)); }
    static void SetBuyFirst(std::string_view key, bool is_buy) { WriteFlag(Key("buyfirst", key), is_buy); }
    static int GetBuyFirstTime(std::string_view key) { return ReadInt(Key("buyfirst", key)); }
    static void SetBuyFirstTime(std::string_view key, int buy_time) { WriteInt(Key("buyfirst", key), buy_time); }
    // HD: the limited packs.
    static int GetBuyHD(std::string_view key) { return ReadInt(Key("buy1_", key)); }
    static void SetBuyHD(std::string_view key, int buy_count) { WriteInt(Key("buy1_", key), buy_count); }
    static void ClearBuyHD();

    static int GetTotalBuyPrice() { return ReadInt("total_buy_price"); }
    static void AddTotalBuyPrice(int new_buy_price) { AddToInt("total_buy_price", new_buy_price); }
    // As the game server last reported it.
    static int GetTotalPay() { return ReadInt("totalpay"); }
    static void SetTotalPay(int totalpay) { WriteInt("totalpay", totalpay); }
    static bool IsTotalPayRewardGot(int index) { return ReadFlag(Key("payreward_", index)); }
    // Marks the reward as taken.
    static void GetTotalPayReward(int index) { WriteFlag(Key("payreward_", index)); }
    static bool IsClickedBuyDiamond(std::string_view version) { return ReadFlag(Key("clicked_diamond_", version)); }
    static void SetClickedBuyDiamond(std::string_view version) { WriteFlag(Key("clicked_diamond_", version)); }

    // Set while a cloud download is under way, so that one that was cut off is noticed.
    static bool IsLogining() { return ReadFlag("logining"); }
    static void SetLogining(bool is_logining) { WriteFlag("logining", is_logining); }
    static int64_t GetLastSaveTime() { return ReadLong("last_savetime"); }
    static void SetLastSaveTime(int64_t save_time) { WriteLong("last_savetime", save_time); }
};
