/*
 * Asks the parameter server for the review flag when the object starts, and can post the account's
 * figures as a form. `OnCreate` derives both addresses from one setting, and an empty address
 * turns its request off. A request that fails leaves `_shenhe` as it was.
 */
#include "online/params/www_online.h"

#include <cctype>

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/net/http.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/json.h"

namespace {

// Percent-encodes each byte of the value outside the unreserved set, so "a b&c" becomes
// "a%20b%26c". The name goes in unchanged and must need no encoding. The bytes are read as
// unsigned because `std::isalnum` is undefined for negative values.
std::string FormField(std::string_view name, std::string_view value) {
    std::string field(name);
    field += '=';
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            field += static_cast<char>(c);
        } else {
            field += fmt::format("%{:02X}", c);
        }
    }
    return field;
}

}  // namespace

void WWWOnline::OnCreate() {
    const std::string base = settings::Get("param_server");
    if (base.empty()) return;
    _url = base + "/getparams";
    _report_url = base + "/adddb";
}

void WWWOnline::OnStart() {
    Start(GetOnlineParam());
}

std::optional<bool> WWWOnline::ReadShenHe(std::string_view reply) {
    const std::optional<Json> params = Json::Parse(reply, {.float_numbers = true});
    if (!params || !params->is_object() || !params->Has("shenhe")) return std::nullopt;
    const float shenhe = (*params)["shenhe"].AsFloat();
    // Both 1 and 2 mean review. Another number, such as 0, is a real answer of false and not a
    // missing one.
    return shenhe == 1 || shenhe == 2;
}

std::string WWWOnline::UserStatsForm() {
    DataControl& data = *DataControl::Instance();
    return FormField("id", application::DeviceIdentifier()) + "&" +
           FormField("diamond", std::to_string(data.GetDiamond())) + "&" +
           FormField("hero_unlock_count", std::to_string(data.GetUnlockedHeroCount())) + "&" +
           FormField("max_block_lv", std::to_string(data._reached_map_difficulty)) + "&" +
           FormField("hero_power_all", Utils::GetBigNumberStr(data.GetAllHeroPower()));
}

Routine WWWOnline::GetOnlineParam() {
    if (_url.empty()) co_return;
    const http::Reply reply = co_await http::Get(_url);
    if (!reply.ok()) {
        LogDebug("the parameter server did not answer: {}", reply.error);
        co_return;
    }
    LogDebug("rt:{}", reply.body);
    // A reply without a usable flag keeps the earlier value, while a plain false overwrites it.
    if (const std::optional<bool> shenhe = ReadShenHe(reply.body)) _shenhe = *shenhe;
}

Routine WWWOnline::ReportUserInfo() {
    co_await Seconds(1);
    if (_report_url.empty()) co_return;
    const http::Headers headers;
    const http::Reply reply = co_await http::Post(_report_url, UserStatsForm(), headers);
    if (!reply.ok()) LogWarning("the statistics report was not taken: {}", reply.error);
}
