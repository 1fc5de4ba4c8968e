/*
 * Maps the user record between the store and its form through a table of rows, each with a name, a
 * kind and, where needed, a getter, a setter and a check. Helpers above the table pack several
 * values into one text and take it apart again. UserInfoFields sends the rows in table order;
 * ApplyUserInfo checks all the rows it reads and then writes them in the order of DownloadOrder.
 * Several setters use a parsed number without testing it, so they must run only after that check
 * has passed.
 */
#include <algorithm>
#include <map>
#include <string>

#include "core/data_control.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "online/records/cloud_records.h"
#include "online/records/record_reply.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/store/secrets.h"
#include "platform/text/json.h"

namespace {

using D = DataControl;

std::string Bit(bool on) {
    return on ? "1" : "0";
}

std::string Int(int64_t value) {
    return std::to_string(value);
}

// A record of flags: part i is 1 or 0 for the flag of `first` + i × `step`. Only the flags that the record has are
// set from it, so that a longer text cannot plant keys that no clearing would remove.
struct FlagList {
    // With count 40, first 5 and step 5 the parts stand for the keys 5, 10 and so on up to 200.
    int count, first, step;
    bool (*get)(int);
    void (*set)(int);

    std::string Text() const {
        std::vector<std::string> parts;
        for (int i = 0; i < count; ++i) parts.push_back(Bit(get(first + i * step)));
        return Join(parts, "|");
    }
    // Sets flags but never clears one: a part other than "1" leaves the flag as it is, so the
    // store has to be cleared beforehand if old flags are to go. With first 5 and step 5, "1|0|1"
    // sets the flags 5 and 15.
    void Apply(std::string_view text) const {
        const auto parts = Split(text, '|');
        for (int i = 0; i < std::min<int>(count, std::ssize(parts)); ++i) {
            if (parts[i] == "1") set(first + i * step);
        }
    }
};

// The keys are "v0" to "v19".
const FlagList kVersionGifts{20, 0, 1, [](int i) { return D::GetVersionGiftState("v" + std::to_string(i)); },
                             [](int i) { D::SetVersionGiftState("v" + std::to_string(i)); }};
const FlagList kEvenIceRewards{40, 5, 5, D::GetEvenIceRewardGot, D::SetEvenIceRewardGot};
const FlagList kTuLuRewards{50, 10, 10, D::GetTuLuRewardGot, D::SetTuLuRewardGot};
// GetTotalPayReward stands in the setter's place: Apply calls it with the index of each part that
// is "1".
const FlagList kPayRewards{20, 0, 1, D::IsTotalPayRewardGot, D::GetTotalPayReward};

// A list of decimal numbers, one for each of `count` keys; an empty part gives `empty`.
struct NumberList {
    int count, empty;
    int (*get)(int);
    void (*set)(int, int);

    std::string Text() const {
        std::vector<std::string> parts;
        for (int i = 0; i < count; ++i) parts.push_back(Int(get(i)));
        return Join(parts, "|");
    }
    // Looks at every part, even those past count that Apply does not read, so one bad number
    // anywhere refuses the record. It needs no keys and is static, so that a row can hold it as a
    // plain function pointer.
    static bool Sound(std::string_view text) {
        return std::ranges::all_of(Split(text, '|'), [](const std::string& part) {
            return part.empty() || ParseNumber<int>(part).has_value();
        });
    }
    // Relies on Sound having passed, because it uses each parsed number untested. With empty as 1,
    // "3||2" sets key 0 to 3, key 1 to 1 and key 2 to 2; keys beyond the end of the text keep
    // their values.
    void Apply(std::string_view text) const {
        const auto parts = Split(text, '|');
        for (int i = 0; i < std::min<int>(count, std::ssize(parts)); ++i) {
            set(i, parts[i].empty() ? empty : *ParseNumber<int>(parts[i]));
        }
    }
};

// Dungeon 3 has the key "3_10".
std::string DungeonKey(int i) {
    return std::to_string(i) + "_10";
}

// For both difficulty lists an empty part means difficulty 1, while the list kLianJin below takes
// 0.
const NumberList kDifficulties{D::kFuBenCount, 1, [](int i) { return D::GetFuBenDifficulty(DungeonKey(i)); },
                               [](int i, int diff) { D::SetFuBenDifficulty(DungeonKey(i), diff); }};
const NumberList kValidDifficulties{D::kFuBenCount, 1, [](int i) { return D::GetFuBenValidDifficulty(DungeonKey(i)); },
                                    [](int i, int diff) { D::SetFuBenValidDifficulty(DungeonKey(i), diff); }};
const NumberList kLianJin{5, 0, D::GetLianJinProgress, D::SetLianJinProgress};

// A key's place here is its place in the text. The part after these four already holds the time of
// "328_4", so a fifth key put here would shift that part, which the check and the reader look for
// at index 4.
constexpr const char* kFirstBuys[] = {"6", "68", "328", "328_2"};
constexpr int kPackCount = 6;  // "HD68_0" to "HD68_5"
constexpr int kPackLead = 3;   // unread parts before the packs

std::string PackKey(int i) {
    return "HD68_" + std::to_string(i);
}

// "1|0|1|0|0" says that "6" and "328" are set, "68" and "328_2" are not, and the time of "328_4"
// is 0.
std::string FirstBuyText() {
    std::vector<std::string> parts;
    for (const char* key : kFirstBuys) parts.push_back(Bit(D::GetBuyFirst(key)));
    parts.push_back(Int(D::GetBuyFirstTime("328_4")));
    return Join(parts, "|");
}

// Only the fifth part can be damaged: the flags are merely compared with "1". A text with fewer
// parts has no time to check.
bool FirstBuySound(std::string_view text) {
    const auto parts = Split(text, '|');
    return parts.size() < 5 || ParseNumber<int>(parts[4]).has_value();
}

// Fewer than three parts change nothing; three or four set only the flags they reach. Unlike a
// FlagList this also clears, since a part other than "1" writes false. The time is used untested,
// after FirstBuySound.
void ApplyFirstBuy(std::string_view text) {
    const auto parts = Split(text, '|');
    if (parts.size() < 3) return;
    for (size_t i = 0; i < std::min(parts.size(), std::size(kFirstBuys)); ++i)
        D::SetBuyFirst(kFirstBuys[i], parts[i] == "1");
    if (parts.size() >= 5) D::SetBuyFirstTime("328_4", *ParseNumber<int>(parts[4]));
}

// The three leading zeros keep the packs at index 3 and up, where PackSound and ApplyPacks look
// for them.
std::string PackText() {
    std::vector<std::string> parts(kPackLead, "0");
    for (int i = 0; i < kPackCount; ++i) parts.push_back(Int(D::GetBuyHD(PackKey(i))));
    return Join(parts, "|");
}

bool PackSound(std::string_view text) {
    const auto parts = Split(text, '|');
    // 3 + 6 - 1 = 8 parts are enough: such a text brings "HD68_0" to "HD68_4", and "HD68_5" keeps
    // its value.
    if (parts.size() < kPackLead + kPackCount - 1) return true;  // not read
    for (size_t i = kPackLead; i < std::min<size_t>(parts.size(), kPackLead + kPackCount); ++i) {
        if (!ParseNumber<int>(parts[i])) return false;
    }
    return true;
}

// The shortest length and the range must stay the same as in PackSound, because each number here
// is used without a test.
void ApplyPacks(std::string_view text) {
    const auto parts = Split(text, '|');
    if (parts.size() < kPackLead + kPackCount - 1) return;
    for (size_t i = kPackLead; i < std::min<size_t>(parts.size(), kPackLead + kPackCount); ++i) {
        D::SetBuyHD(PackKey(static_cast<int>(i - kPackLead)), *ParseNumber<int>(parts[i]));
    }
}

// The states stand in the order of kTuLuTypes, without their type numbers, so a change to that
// order would give old records a new meaning. From kCompactCloudVersion on, the joined text is
// sent in its hex form.
std::string TuLuText() {
    std::vector<std::string> parts;
    for (const int type : D::kTuLuTypes) parts.push_back(D::GetEquipTuLuState(type));
    const std::string text = Join(parts, "|");
    return D::Instance()->_game_version >= D::kCompactCloudVersion ? D::GetTuLuStateStrHex(text) : text;
}

// The text goes through ReverseTuLuStateStr before it is split, whatever the game's version. Types
// beyond the end of the text keep their state.
void ApplyTuLu(std::string_view text) {
    const auto parts = Split(D::ReverseTuLuStateStr(text), '|');
    for (size_t i = 0; i < std::min(parts.size(), std::size(D::kTuLuTypes)); ++i) {
        D::SetEquipTuLuStateStr(D::kTuLuTypes[i], parts[i]);
    }
}

// The sign-in's months: "qd_202003-J#3^qd_202004-1#0". A month that lacks a piece is passed over.
void ApplyQianDao(std::string_view text) {
    for (const std::string& month : Split(text, '^')) {
        if (month.empty()) continue;
        const size_t dash = month.find('-');
        if (dash == month.npos) continue;
        const auto masks = Split(std::string_view(month).substr(dash + 1), '#');
        if (masks.size() < 2) continue;
        // From "qd_202003-J#3" the key is "qd_202003", the state "J" and the total "3". Only the
        // first dash parts key and values.
        const std::string key = month.substr(0, dash);
        D::SetQianDaoState(key, masks[0]);
        D::SetQianDaoTotalStr(key, masks[1]);
    }
}

// Records that the user record has no field for go after the kill lists of "enemy_fb_killed", whose readers pass over
// every part beyond the eighth: each as its store key, "=" and its value, so that a record without them loads as
// before and an older game reads the lists alone. They are what a restore must not lose: the soul boxes that left the
// bag for the cauldron, the fire barrier put out with a frost essence, and the story's steps that would otherwise be
// taken again (the old book, Tian Xin's first talk, and the key stone of Heaven, which would be given twice).
constexpr size_t kKillLists = 8;  // the six dungeons, the mine and the fire land
// Each name serves both as the quest's key in the store and as the key in the text, so renaming
// one would orphan it in records already sent.
constexpr const char* kKeptQuests[] = {"Read_Book", "TianXinFirst", "Open_Heaven"};
constexpr const char* kMieHuo = "miehuo";

// Slot 2 is kept under "soul_mat2", and the time belonging to it under "soul_mat2_time".
std::string SoulMatKey(int slot) {
    return "soul_mat" + std::to_string(slot);
}

std::string SoulMatTimeKey(int slot) {
    return SoulMatKey(slot) + "_time";
}

std::string KillsText() {
    // The kill lists enter as one element but bring their own bars. KeptIn skips exactly
    // kKillLists parts, so this text has to hold that many lists for the first kept record to be
    // found.
    std::vector<std::string> parts = {D::GetEnemyFuBenKilledStr()};
    const auto keep = [&](const std::string& key, const std::string& value) { parts.push_back(key + "=" + value); };
    for (int slot = 0; slot < D::kSoulMatSlots; ++slot) {
        const auto box = D::GetSoulMat(slot);
        // A slot without a box is sent as "soul_mat2=" with nothing behind it, which tells
        // ApplyKills to empty the slot; leaving the key out would mean leaving the slot alone.
        keep(SoulMatKey(slot), box ? EquipMatItem::Save(*box).Dump() : "");
        keep(SoulMatTimeKey(slot), Int(D::GetSoulMatInTime(slot)));
    }
    keep(kMieHuo, Bit(D::GetMieHuo()));
    for (const char* quest : kKeptQuests) keep(quest, Int(D::GetQuestState(quest)));
    return Join(parts, "|");
}

// The records behind the kill lists, by key. A reply puts a backslash before each quote of an item's text.
std::map<std::string, std::string, std::less<>> KeptIn(std::string_view text) {
    std::map<std::string, std::string, std::less<>> kept;
    const auto parts = Split(text, '|');
    for (size_t i = kKillLists; i < parts.size(); ++i) {
        // Cut at the first equals sign only, so the value may hold more of them. A part without
        // one is ignored, and of two parts with the same key the later wins.
        const size_t mark = parts[i].find('=');
        if (mark != std::string::npos) kept[parts[i].substr(0, mark)] = RemoveBackslashes(parts[i].substr(mark + 1));
    }
    return kept;
}

// Keys that the game does not know are passed over; a known one must hold what its record holds.
bool KillsSound(std::string_view text) {
    const auto kept = KeptIn(text);
    // An absent key passes, so records sent without these additions are still accepted; a key that
    // is there must hold a whole number.
    const auto number = [&kept](std::string_view key) {
        const auto found = kept.find(key);
        return found == kept.end() || ParseNumber<int64_t>(found->second).has_value();
    };
    for (int slot = 0; slot < D::kSoulMatSlots; ++slot) {
        const auto box = kept.find(SoulMatKey(slot));
        // An empty box text is sound and stands for an empty slot.
        if (box != kept.end() && !IsItemText(box->second)) return false;
        if (!number(SoulMatTimeKey(slot))) return false;
    }
    return number(kMieHuo) && std::ranges::all_of(kKeptQuests, number);
}

void ApplyKills(std::string_view text) {
    // The setter gets the whole text, kept records included, as those who read the lists skip what
    // follows them.
    D::SetEnemyFuBenKilledStr(text);
    const auto kept = KeptIn(text);
    // Gives nothing for an absent key, so that the steps below can tell a missing record, which
    // changes nothing, from a 0.
    const auto value = [&kept](std::string_view key) -> std::optional<int64_t> {
        const auto found = kept.find(key);
        return found == kept.end() ? std::nullopt : ParseNumber<int64_t>(found->second);
    };
    for (int slot = 0; slot < D::kSoulMatSlots; ++slot) {
        const auto box = kept.find(SoulMatKey(slot));
        // Three cases: without the key the slot stays as it is, an empty text empties it, and an
        // object is loaded into it.
        if (box == kept.end()) continue;
        const auto fields = Json::Parse(box->second);
        if (!fields || !fields->is_object()) {
            D::SaveSoulMat(slot, nullptr, 0);
            continue;
        }
        // A box that comes without its time gets 0.
        D::SaveSoulMat(slot, EquipMatItem::Load(-1, *fields).get(), value(SoulMatTimeKey(slot)).value_or(0));
    }
    if (const auto out = value(kMieHuo)) D::SetMieHuo(*out == 1);
    for (const char* quest : kKeptQuests) {
        // Clamps to the range of int, so that a number too big does not wrap round to some other
        // stage.
        if (const auto stage = value(quest)) D::SetQuestState(quest, Saturate<int>(*stage));
    }
}

// The real name and ID number stay with the secrets, under the names that the rules for minors use.
std::string Secret(std::string_view name) {
    // A secret that is not stored is sent as an empty text, and the field itself is still in the
    // form.
    return secrets::Get(name).value_or("");
}

// Number and Exact pass the same check; the difference is that Exact rows read with
// RecordReply::Exact, which spares them the rounding of a float.
enum class Kind { Number, Exact, Text };

struct Row {
    const char* name;
    Kind kind;
    std::string (*upload)();                                 // null: sent by the caller, or not at all
    void (*download)(const RecordReply&, const char* name);  // null: not read
    // Called only when the field is there and is a string, so it need not handle absence.
    bool (*sound)(std::string_view text) = nullptr;          // a text's own check
};

// Shorthands for the common rows.
#define NUMBER_ROW(name, get, set)                                                        \
    Row {                                                                                 \
        name, Kind::Number, [] { return Int(get()); },                                    \
            [](const RecordReply& reply, const char* field) { set(reply.Number(field)); } \
    }
// The explicit std::string lets a getter return another type from which a string can be built,
// since each lambda must fit the one pointer type of upload.
#define TEXT_ROW(name, get, set)                                                        \
    Row {                                                                               \
        name, Kind::Text, [] { return std::string(get()); },                            \
            [](const RecordReply& reply, const char* field) { set(reply.Text(field)); } \
    }

// The order is that of the upload. The rows game_progress_done and userp have no download: they
// are sent but not written by a row of their own. The rows save_type and platform have no getter
// either, as UserInfoFields gets their values as arguments.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"save_type", Kind::Number, nullptr, nullptr},
        {"gold", Kind::Exact, [] { return Int(Truncate<int64_t>(D::Instance()->GetGold())); },
         [](const RecordReply& reply, const char* field) {
             // Gold is a double in the store but travels whole, cut toward zero on the way out.
             // Read exactly, 16777217 stays as it is, where a 32-bit float would make it 16777216.
             D::Instance()->SetGold(static_cast<double>(reply.Exact(field)));
         }},
        {"diamond", Kind::Exact, [] { return Int(D::Instance()->GetDiamond()); },
         [](const RecordReply& reply, const char* field) {
             // Clamped to the store's int: 3000000000 becomes 2147483647.
             D::Instance()->SetDiamond(Saturate<int>(reply.Exact(field)));
         }},
        {"buyfirst", Kind::Text, FirstBuyText,
         [](const RecordReply& reply, const char* field) { ApplyFirstBuy(reply.Text(field)); }, FirstBuySound},
        {"buyhd", Kind::Text, PackText,
         [](const RecordReply& reply, const char* field) { ApplyPacks(reply.Text(field)); }, PackSound},
        {"buyyy", Kind::Number, [] { return Bit(D::GetBuyFirst("328_yy")); },
         [](const RecordReply& reply, const char* field) {
             // Can only set the flag: a 0 from the server does not take away one that is already
             // set. The row "reviewed" works the same way.
             if (reply.Number(field) == 1) D::SetBuyFirst("328_yy", true);
         }},
        NUMBER_ROW("fieldcount", D::GetFieldCountClear, D::SetFieldCount),
        NUMBER_ROW("forge_exp", D::GetForgeExp, D::SetForgeExp),
        NUMBER_ROW("forge_lv", D::GetForgeLv, D::SetForgeLv),
        {"game_progress", Kind::Number, [] { return Int(ToInt(D::Instance()->_game_progress)); },
         [](const RecordReply& reply, const char* field) {
             // Read here because both values are saved in a single call. Its own row has no
             // download and so is not checked; absent or unreadable, it counts as not done.
             const bool done = reply.Has("game_progress_done") && reply.Number("game_progress_done") == 1;
             D::Instance()->SaveGameProgress(static_cast<eGameProgress>(reply.Number(field)), done);
         }},
        {"game_progress_done", Kind::Number, [] { return Bit(D::Instance()->_game_progress_done); }, nullptr},
        TEXT_ROW("chest_fb_opened", D::GetChestFuBenOpenedStr, D::SetChestFuBenOpenedStr),
        TEXT_ROW("door_fb_opened", D::GetDoorFuBenOpenedStr, D::SetDoorFuBenOpenedStr),
        {"enemy_fb_killed", Kind::Text, KillsText,
         [](const RecordReply& reply, const char* field) { ApplyKills(reply.Text(field)); }, KillsSound},
        {"fb_difficulty", Kind::Text, [] { return kDifficulties.Text(); },
         [](const RecordReply& reply, const char* field) { kDifficulties.Apply(reply.Text(field)); },
         NumberList::Sound},
        {"fb_valid_diff", Kind::Text, [] { return kValidDifficulties.Text(); },
         [](const RecordReply& reply, const char* field) { kValidDifficulties.Apply(reply.Text(field)); },
         NumberList::Sound},
        TEXT_ROW("chest_opened", D::Instance()->GetChestOpenedStr, D::SetChestOpenedStr),
        TEXT_ROW("door_opened", D::GetDoorOpenStr, D::SetDoorOpenStr),
        TEXT_ROW("enemy_killed", D::GetEnemyKillStr, D::SetEnemyKillStr),
        NUMBER_ROW("ei_maxdiff", D::GetEvenIceMaxDifficulty, D::SetEvenIceMaxDifficulty),
        NUMBER_ROW("ei_chest_killed", D::GetEvenIceChestKilled, D::SetEvenIceChestKilled),
        NUMBER_ROW("ei_chest_opened", D::GetEvenIceChestYBOpened, D::SetEvenIceChestYBOpened),
        NUMBER_ROW("ei_sr", D::GetEvenIceShangRenCount, D::SetEvenIceShangRenCount),
        {"FB_YYBG", Kind::Number, [] { return Bit(D::GetNPCState("FB_YYBG")); },
         [](const RecordReply& reply, const char* field) { D::SetNPCState(field, reply.Number(field)); }},
        {"NPC_NvEr", Kind::Number, [] { return Bit(D::GetNPCState("NPC_NvEr")); },
         [](const RecordReply& reply, const char* field) { D::SetNPCState(field, reply.Number(field)); }},
        {"Notify_YYBG", Kind::Number, [] { return Bit(D::GetEventState("Notify_YYBG")); },
         [](const RecordReply& reply, const char* field) { D::SetEventState(field, reply.Number(field)); }},
        {"Save_NvEr", Kind::Number, [] { return Int(D::GetQuestState("Save_NvEr")); },
         [](const RecordReply& reply, const char* field) { D::SetQuestState(field, reply.Number(field)); }},
        {"ZhouYuQuest", Kind::Number, [] { return Int(D::GetQuestState("ZhouYuQuest")); },
         [](const RecordReply& reply, const char* field) { D::SetQuestState(field, reply.Number(field)); }},
        {"lianjin_p", Kind::Text, [] { return kLianJin.Text(); },
         [](const RecordReply& reply, const char* field) { kLianJin.Apply(reply.Text(field)); }, NumberList::Sound},
        TEXT_ROW("reach_map_index", D::GetReachMapIndex, D::SetReachMapIndex),
        {"reviewed", Kind::Number, [] { return Bit(D::GetReviewed()); },
         [](const RecordReply& reply, const char* field) {
             if (reply.Number(field) == 1) D::SetReviewed();
         }},
        NUMBER_ROW("team_leader", D::GetTeamLeaderHeroIndex, D::SetTeamLeaderHeroIndex),
        TEXT_ROW("team_pos", D::GetTeamPositionStr, D::SetTeamPositionStr),
        TEXT_ROW("transport_opened", D::GetTransportOpenedStr, D::SetTransportOpenedStr),
        {"tulu_equip", Kind::Text, TuLuText,
         [](const RecordReply& reply, const char* field) { ApplyTuLu(reply.Text(field)); }},
        {"v_gift_state", Kind::Text, [] { return kVersionGifts.Text(); },
         [](const RecordReply& reply, const char* field) { kVersionGifts.Apply(reply.Text(field)); }},
        {"realname", Kind::Text, [] { return Secret("realname"); },
         [](const RecordReply& reply, const char* field) { secrets::Set("realname", reply.Text(field)); }},
        {"sfz", Kind::Text, [] { return Secret("sfz"); },
         [](const RecordReply& reply, const char* field) {
             const std::string sfz = reply.Text(field);
             secrets::Set("sfz", sfz);
             // Runs after the number is stored. The hook does nothing until another function is
             // put in its place.
             CloudRecords::_check_sfz(sfz);
         }},
        {"yueka_day", Kind::Number, [] { return Int(CloudRecords::ToEpochSeconds(D::GetYueKa(), true)); },
         [](const RecordReply& reply, const char* field) {
             // The upload is clamped, so a stored time before the epoch goes out as 0 and comes
             // back as kSaveEpoch itself; yueka_got below behaves alike.
             D::SetYueKa(CloudRecords::FromEpochSeconds(reply.Number(field)));
         }},
        {"yueka_got", Kind::Number, [] { return Int(CloudRecords::ToEpochSeconds(D::GetYueKaRewardGot(), true)); },
         [](const RecordReply& reply, const char* field) {
             D::SetYueKaRewardGot(CloudRecords::FromEpochSeconds(reply.Number(field)));
         }},
        NUMBER_ROW("ysj_refreshtime", D::GetYSJRefreshTime, D::SetYSJRefreshTime),
        {"ei_reward", Kind::Text, [] { return kEvenIceRewards.Text(); },
         [](const RecordReply& reply, const char* field) { kEvenIceRewards.Apply(reply.Text(field)); }},
        {"tl_reward", Kind::Text, [] { return kTuLuRewards.Text(); },
         [](const RecordReply& reply, const char* field) { kTuLuRewards.Apply(reply.Text(field)); }},
        {"DailyChest", Kind::Number, [] { return Bit(D::GetEventState("DailyChest")); },
         [](const RecordReply& reply, const char* field) { D::SetEventState(field, reply.Number(field)); }},
        {"DayEnemyOpen", Kind::Number, [] { return Bit(D::GetEventState("DayEnemyOpen")); },
         [](const RecordReply& reply, const char* field) { D::SetEventState(field, reply.Number(field)); }},
        {"save_v", Kind::Number, [] { return Int(D::Instance()->GetSaveVersion()); },
         [](const RecordReply& reply, const char* field) { D::Instance()->SetSaveVersion(reply.Number(field)); }},
        {"platform", Kind::Number, nullptr, nullptr},
        {"payreward_state", Kind::Text, [] { return kPayRewards.Text(); },
         [](const RecordReply& reply, const char* field) { kPayRewards.Apply(reply.Text(field)); }},
        {"userp", Kind::Number, [] { return Int(Utils::CalcPower()); }, nullptr},
        TEXT_ROW("qd_state", D::Instance()->GetQianDaoStateStr, ApplyQianDao),
        {"mztz_state", Kind::Text, [] { return D::GetMZTZStateStr(); },
         [](const RecordReply& reply, const char* field) {
             // An empty text is passed over, so it does not wipe the state in the store.
             if (const std::string text = reply.Text(field); !text.empty()) D::SetMZTZStateStr(text);
         }},
    };
    return rows;
}

#undef NUMBER_ROW
#undef TEXT_ROW

// The download takes the rows in their order but for two moves: the merchants before the anomalies, and the real
// name and ID number after the daily enemy, so that the ID check sees the rest of the record.
std::vector<const Row*> DownloadOrder() {
    std::vector<const Row*> order;
    for (const Row& row : Rows()) order.push_back(&row);
    // Finds a row anew by name on each call, since every erase and insert below makes earlier
    // iterators invalid. The results are used without a test for the end, so each name asked for
    // here must stay in the table.
    const auto find = [&](std::string_view name) {
        return std::ranges::find_if(order, [&](const Row* row) { return row->name == name; });
    };
    // These two are neighbours in the table, so the swap moves no other row; a row put between
    // them would keep its place while they changed sides.
    std::iter_swap(find("ei_sr"), find("ei_chest_opened"));
    // Both go directly behind DayEnemyOpen, and the later insertion pushes the earlier one back,
    // so sfz has to come first in this list for the final order to be DayEnemyOpen, realname, sfz.
    for (const char* name : {"sfz", "realname"}) {
        // The pointer is saved before the erase, which removes only the entry in the vector; the
        // row itself lives on in the static table.
        const Row* row = *find(name);
        order.erase(find(name));
        order.insert(std::next(find("DayEnemyOpen")), row);
    }
    return order;
}

bool Sound(const RecordReply& reply, const Row& row) {
    switch (row.kind) {
        case Kind::Number:
        case Kind::Exact:
            return reply.IsNumber(row.name);
        case Kind::Text:
            // The order of the tests matters: the kind comes first, and an absent field skips the
            // row's own check, which would otherwise be handed a text that the reply never had.
            return reply.IsText(row.name) && (!row.sound || !reply.Has(row.name) || row.sound(reply.Text(row.name)));
    }
    return false;
}

}  // namespace

CloudForm CloudRecords::UserInfoFields(int save_type, std::optional<int> platform) {
    CloudForm form;
    for (const Row& row : Rows()) {
        const std::string_view name = row.name;
        // These two rows have a null upload and must be caught by name before the last branch,
        // which calls the pointer untested.
        if (name == "save_type") {
            form.emplace_back(name, Int(save_type));
        } else if (name == "platform") {
            // Without a platform the field is left out altogether, not sent empty.
            if (platform) form.emplace_back(name, Int(*platform));
        } else {
            form.emplace_back(name, row.upload());
        }
    }
    return form;
}

CloudApplied CloudRecords::ApplyUserInfo(std::string_view reply_text) {
    // Unlike the other records, this one is parsed without dropping the two-character breaks
    // first.
    const auto reply = RecordReply::Read(reply_text, false);
    if (!reply) return {.error = "the user record is no JSON object"};
    if (!reply->Succeeded()) return {.error = "the user record's code is not 0"};
    // Goes in table order, so the error names the first damaged row of the table. Rows that are
    // not read cannot refuse the reply.
    for (const Row& row : Rows()) {
        if (row.download && !Sound(*reply, row))
            return {.error = std::string("the user record's ") + row.name + " is damaged"};
    }
    // From here on the store changes and no error is returned any more, so a new check belongs in
    // the loop above.
    for (const Row* row : DownloadOrder()) {
        // Absent fields leave the store as it is, which lets a reply with fewer fields still load.
        if (row->download && reply->Has(row->name)) row->download(*reply, row->name);
    }
    return {.ok = true};
}
