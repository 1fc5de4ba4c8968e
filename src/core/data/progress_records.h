#pragma once

#include "core/data/player_store.h"
#include "platform/base/named_enum.h"

NAMED_ENUM(eGameProgress, FirstRun = 0, KillInitEnemy = 1, Map5Clear = 2, Map20Clear = 3, Map30Clear = 4,
           Map40Clear = 5, Map50Clear = 6);

// How far the player has come: in the story, at the crafts, and through the one-time rewards and prompts.
class ProgressRecords : protected PlayerStore {
public:
    eGameProgress _game_progress = eGameProgress::FirstRun;
    bool _game_progress_done = false;
    void SaveGameProgress(eGameProgress progress, bool is_done);

    // The story names these keys itself.
    static bool GetNPCState(std::string_view key) { return ReadFlag(key); }
    static void SetNPCState(std::string_view key, int state) { WriteInt(key, state); }
    static int GetQuestState(std::string_view key) { return ReadInt(key); }
    static void SetQuestState(std::string_view key, int state) { WriteInt(key, state); }
    static bool GetEventState(std::string_view key) { return ReadFlag(key); }
    static void SetEventState(std::string_view key, int state) { WriteInt(key, state); }
    // MieHuo: the barrier of fire has been put out.
    static bool GetMieHuo() { return ReadFlag("miehuo"); }
    static void SetMieHuo(bool is_clear) { WriteFlag("miehuo", is_clear); }

    static int GetForgeLv() { return ReadInt("forge_lv"); }
    static void SetForgeLv(int lv) { WriteInt("forge_lv", lv); }
    static int GetForgeExp() { return ReadInt("forge_exp"); }
    static void SetForgeExp(int exp) { WriteInt("forge_exp", exp); }
    static bool GetForgeAutoLow() { return ReadFlag("forge_auto_low"); }
    static void SetForgeAutoLow(bool is_autolow) { WriteFlag("forge_auto_low", is_autolow); }
    // As they were at the load; the forge itself goes by the records above.
    int _forge_level = 0, _forge_exp = 0;
    // LianJin: alchemy, by tab.
    static int GetLianJinProgress(int index) { return ReadInt(Key("lianjin", index, "_p")); }
    static void SetLianJinProgress(int index, int progress) { WriteInt(Key("lianjin", index, "_p"), progress); }
    static bool GetSkipTipLianJin() { return ReadFlag("skip_tiplianjin"); }
    static void SetSkipTipLianJin() { WriteFlag("skip_tiplianjin"); }

    // TuLu: the collection book. An equipment type has a digit for each legendary design: 0 missing, 1 collected,
    // 2 collected in its ancient form.
    static constexpr int kTuLuTypes[] = {1, 2, 3, 4, 5, 10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    static std::string GetEquipTuLuState(int equip_type);
    static void SetEquipTuLuState(int equip_type, int fixed_equip_index, int state);
    static void SetEquipTuLuStateStr(int equip_type, std::string_view total_str);
    static int GetTuLuGotCount();
    // Between the types' texts, joined by '|', and the short form that the cloud carries.
    static std::string GetTuLuStateStrHex(std::string_view all_tulu_str);
    static std::string ReverseTuLuStateStr(std::string_view orig_str);
    static bool GetTuLuRewardGot(int tulu_count) { return ReadFlag(Key("tl_reward_", tulu_count)); }
    static void SetTuLuRewardGot(int tulu_count) { WriteFlag(Key("tl_reward_", tulu_count)); }
    static bool GetSkipAddTuLu() { return ReadFlag("skip_addtulu"); }
    static void SetSkipAddTuLu() { WriteFlag("skip_addtulu"); }

    static bool GetVersionGiftState(std::string_view v_key) { return ReadFlag(Key("v_gift_", v_key)); }
    static void SetVersionGiftState(std::string_view v_key) { WriteFlag(Key("v_gift_", v_key)); }
    static bool GetReviewed() { return ReadFlag("reviewed"); }
    static void SetReviewed() { WriteFlag("reviewed"); }
    // The reward for a review: 0 none, 1 pending, 2 paid.
    static int GetReviewDiamondState() { return ReadInt("review_diamond"); }
    static void SetReviewDiamondState(int state) { WriteInt("review_diamond", state); }
    static bool HasShowCommentGift() { return ReadFlag("hasshow_commentgift_202"); }
    static void SetHasShowCommentGift() { WriteFlag("hasshow_commentgift_202"); }
    static bool IsShowedTipPeiZhuang() { return ReadFlag("showed_tippz"); }
    static void SetShowedTipPeiZhuang() { WriteFlag("showed_tippz"); }

    // The tails of the redeem codes used on this device.
    void LoadGiftCardState() { _giftcard_used = ReadIds("giftcard_used"); }
    bool IsGiftCardUsed(std::string_view subcode) const { return HasId(_giftcard_used, subcode); }
    void SaveGiftCardState(std::string_view subcode) { RecordId(_giftcard_used, "giftcard_used", subcode); }

protected:
    void LoadGameProgress();
    void LoadForge();

private:
    std::vector<std::string> _giftcard_used;
};
