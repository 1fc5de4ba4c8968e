/*
 * Maps the day record between the store and its form through one table, whose rows pair a field's
 * name with a getter for the upload and a setter for the download. DayInfoFields emits the rows in
 * table order, whereas ApplyDayInfo walks them twice, first to check and then to write. The table
 * alone therefore settles the names, the order and the types of the fields.
 */
#include <string>

#include "core/data_control.h"
#include "online/records/cloud_records.h"
#include "online/records/record_reply.h"

namespace {

using D = DataControl;

// The kind steers only the check: Number and Time must be numbers, Text and Nested strings. The
// conversion itself lies in each row's download function.
enum class Kind { Number, Time, Text, Nested };  // a nested text holds JSON, and comes back without backslashes

// The functions are plain pointers, so a row's lambda can capture nothing: what it needs must be a
// literal, a macro argument or something at namespace scope.
struct Row {
    const char* name;
    Kind kind;
    // Must not be null, since DayInfoFields calls it for each row.
    std::string (*upload)();
    void (*download)(const RecordReply&, const char* name);  // null: not read
};

std::string Int(int64_t value) {
    return std::to_string(value);
}

// Times are never clamped here: one never set goes as the low bits of its distance from the epoch.
std::string Time(int64_t trusted_seconds) {
    return Int(CloudRecords::ToEpochSeconds(trusted_seconds, false));
}

// The number passes through a 32-bit float, which between 2^27 and 2^28 holds only multiples of
// 16: 150000005 seconds are read as 150000000.
int64_t TimeOf(const RecordReply& reply, const char* name) {
    return CloudRecords::FromEpochSeconds(reply.Number(name));
}

#define NUMBER_ROW(name, get, set)                                                        \
    Row {                                                                                 \
        name, Kind::Number, [] { return Int(get()); },                                    \
            [](const RecordReply& reply, const char* field) { set(reply.Number(field)); } \
    }
#define TIME_ROW(name, get, set)                                                           \
    Row {                                                                                  \
        name, Kind::Time, [] { return Time(get()); },                                      \
            [](const RecordReply& reply, const char* field) { set(TimeOf(reply, field)); } \
    }
// The index is turned into text for the name, so it must be written as a bare digit: XRZ_ROW(3)
// gives "lastxrztime3" and reads key 3.
#define XRZ_ROW(i)                                                                                                   \
    Row {                                                                                                            \
        "lastxrztime" #i, Kind::Time, [] { return Time(D::GetLastXianRenZhangTime(i)); },                            \
            [](const RecordReply& reply, const char* field) { D::SetLastXianRenZhangTime(i, TimeOf(reply, field)); } \
    }

const std::string kNightShop = "ei_";

// Built on the first call and kept. The three daily_chest_ rows have no download: they are sent,
// but in a reply they are neither checked nor written. The flag yyzf_state travels as 1 or 0, and
// a number other than 1 is read as false.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"daily_chest_count", Kind::Number, [] { return Int(D::GetDailyChestCount()); }, nullptr},
        {"daily_chest_progress", Kind::Number, [] { return Int(D::GetDailyChestProgress()); }, nullptr},
        {"daily_chest_type", Kind::Number, [] { return Int(D::GetDailyChestType()); }, nullptr},
        {"daily_quest_states", Kind::Text, D::GetDailyQuestStateStr,
         [](const RecordReply& reply, const char* field) { D::SetDailyQuestStateStr(reply.Text(field)); }},
        NUMBER_ROW("day_gold_count", D::GetDayRandomGoldEnemyCount, D::SetDayRandomGoldEnemyCount),
        NUMBER_ROW("dayenemy_index", D::GetDayEnemyIndex, D::SetDayEnemyIndex),
        TIME_ROW("lastdailychesttime", D::GetLastDailyChestTime, D::SetLastDailyChestTime),
        TIME_ROW("lastdayenemytime", D::GetLastDayEnemyTime, D::SetLastDayEnemyTime),
        TIME_ROW("lastfubentime", D::GetLastRefreshFuBenTime, D::SetLastRefreshFuBenTime),
        TIME_ROW("lastplaytime", D::Instance()->GetLastPlayTime, D::SetLastPlayTime),
        TIME_ROW("lastrefreshmistshop", D::GetLastRefreshMistShopTime, D::SetLastRefreshMistShopTime),
        TIME_ROW("lastrefreshshop", D::GetLastRefreshShopTime, D::SetLastRefreshShopTime),
        TIME_ROW("lastrefreshysjshop", D::GetLastRefreshYSJShopTime, D::SetLastRefreshYSJShopTime),
        XRZ_ROW(0),
        XRZ_ROW(1),
        XRZ_ROW(2),
        XRZ_ROW(3),
        XRZ_ROW(4),
        TIME_ROW("lastbookmattime", D::GetLastUseBookMatTime, D::SetLastUseBookMatTime),
        {"mistshop_state", Kind::Text, D::GetMistShopStateStr,
         [](const RecordReply& reply, const char* field) { D::SetMistShopStateStr(reply.Text(field)); }},
        {"ei_shop_item", Kind::Nested, [] { return D::GetShopItemStr(kNightShop); },
         [](const RecordReply& reply, const char* field) { D::SetShopItemStr(kNightShop, reply.Unescaped(field)); }},
        {"ei_shop_mohun", Kind::Nested, [] { return D::GetShopMoHunStr(kNightShop); },
         [](const RecordReply& reply, const char* field) { D::SetShopMoHunStr(kNightShop, reply.Unescaped(field)); }},
        {"ei_shop_state", Kind::Text, [] { return D::GetShopStateStr(kNightShop); },
         [](const RecordReply& reply, const char* field) { D::SetShopStateStr(kNightShop, reply.Text(field)); }},
        NUMBER_ROW("resetmine_time", D::GetResetMineTime, D::SetResetMineTime),
        NUMBER_ROW("resetfl_time", D::GetResetFirelandTime, D::SetResetFirelandTime),
        {"yyzf_state", Kind::Number, [] { return Int(D::GetYongYeZhuFuState() ? 1 : 0); },
         [](const RecordReply& reply, const char* field) { D::SetYongYeZhuFuState(reply.Number(field) == 1); }},
        NUMBER_ROW("yyzf_used", D::GetYongYeZhuFuUsedCount, D::SetYongYeZhuFuUsedCount),
        NUMBER_ROW("lh_diff", D::GetLianHunDiff, D::SetLianHunDiff),
    };
    return rows;
}

#undef NUMBER_ROW
#undef TIME_ROW
#undef XRZ_ROW

}  // namespace

CloudForm CloudRecords::DayInfoFields() {
    CloudForm form;
    for (const Row& row : Rows()) form.emplace_back(row.name, row.upload());
    return form;
}

CloudApplied CloudRecords::ApplyDayInfo(std::string_view reply_text) {
    const auto reply = RecordReply::Read(reply_text, true);
    if (!reply) return {.error = "the day record is no JSON object"};
    if (!reply->Succeeded()) return {.error = "the day record's code is not 0"};
    // This pass has to end before the first write: were both done in one loop, a damaged lh_diff,
    // the last row, would be found only after the rows before it had changed the store. A field
    // that is absent passes.
    for (const Row& row : Rows()) {
        const bool text = row.kind == Kind::Text || row.kind == Kind::Nested;
        if (row.download && !(text ? reply->IsText(row.name) : reply->IsNumber(row.name))) {
            return {.error = std::string("the day record's ") + row.name + " is damaged"};
        }
    }
    // A field that the reply lacks is skipped, so the store keeps the value it had.
    for (const Row& row : Rows()) {
        if (row.download && reply->Has(row.name)) row.download(*reply, row.name);
    }
    return {.ok = true};
}
