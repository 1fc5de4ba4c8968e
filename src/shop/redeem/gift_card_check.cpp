/*
 * Checks a redeem code locally and then asks the redeem service about it. CheckGiftCardCode tests
 * the length, adds the prefix and looks for endings already used here, then hands the code on to
 * CheckGiftCardCodeFromServer, which posts it and fills the shared result. Refusals go through
 * Refuse, so the tip and the stored key agree.
 */
#include "shop/redeem/gift_card_check.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/net/http.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/json.h"
#include "platform/text/text.h"

namespace gift_card {

namespace {

struct CardType {
    std::string_view name;
    int diamonds;
};
constexpr CardType kCardTypes[] = {{"k1", 100}, {"k2", 400}, {"k3", 1800}, {"k4", 5600}, {"k5", 15000}, {"k6", 100}};

constexpr const char* kRefused = "tip_giftcard_code_failed";
constexpr const char* kUnreachable = "ui_link_failed";

void Refuse(GiftCardResult& result, const char* key) {
    result.refusal = key;
    Utils::ShowTip(text::Get(key));
}

// The code's last two characters.
std::string LastTwo(const std::string& code) {
    // Cuts by whole characters, not bytes, so a multi-byte character is never split. "zpw6ab12"
    // gives "12", and a text shorter than two characters comes back whole.
    const std::u32string characters = DecodeUtf8(code);
    return EncodeUtf8(std::u32string_view(characters).substr(characters.size() >= 2 ? characters.size() - 2 : 0));
}

}  // namespace

bool HasService() {
    return !settings::Get("redeem_server").empty();
}

int DiamondsOf(const std::string& card_type) {
    for (const CardType& type : kCardTypes) {
        if (type.name == card_type) return type.diamonds;
    }
    return 100;
}

std::string RequestBody(const std::string& card, const std::string& device) {
    return Json::MakeObject({{"card", Json(card)}, {"ostype", Json("IOS")}, {"devnum", Json(device)}}).Dump();
}

Routine CheckGiftCardCode(std::string code, std::shared_ptr<GiftCardResult> result) {
    co_await Seconds(2);
    // Counted in UTF-16 units as typed, before the prefix.
    const size_t length = Utf16Length(code);
    // Lengths 5 and 30 still pass. Outside them the routine ends with the result untouched, so the
    // caller sees neither success nor refusal.
    if (code.empty() || length < kMinLength || length > kMaxLength) co_return;
    if (!code.starts_with(kPrefix)) code = std::string(kPrefix) + code;
    // Index 3 is the first character after the three-letter prefix. "6ab12" becomes "zpw6ab12" and
    // gives kind 6; a character that is no digit gives kind 0.
    const char digit = code.size() > 3 ? code[3] : '0';
    const int kind = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    // Kinds 6 to 9 are compared with the stored endings before anything is sent. The digit serves
    // this test only: the diamonds follow from the service's "cardtype".
    if (kind > 5 && DataControl::Instance()->IsGiftCardUsed(LastTwo(code))) co_return Refuse(*result, kRefused);
    co_await CheckGiftCardCodeFromServer(std::move(code), std::move(result));
}

Routine CheckGiftCardCodeFromServer(std::string code, std::shared_ptr<GiftCardResult> result) {
    const std::string service = settings::Get("redeem_server");
    if (service.empty()) co_return Refuse(*result, kUnreachable);
    // The code is worth money: it travels over https, or stays on this machine.
    if (!IsSafeServerAddress(service)) {
        LogWarning("the redeem service's address is neither https nor loopback");
        co_return Refuse(*result, kUnreachable);
    }
    const http::Headers headers = {{"Content-Type", "application/json"}, {"Api-Version", "1.0"}};
    // The code is a voucher: it goes in the body only, never into the log.
    const http::Reply reply = co_await http::Post(service + "/index.php/index/act",
                                                  RequestBody(code, application::DeviceIdentifier()), headers);
    if (!reply.ok()) {
        LogWarning("错误:{}", reply.error);
        co_return Refuse(*result, kUnreachable);
    }
    const std::optional<Json> json = Json::Parse(reply.body, {.float_numbers = true, .raw_strings = true});
    const std::string answer = json && json->Has("rsp_code") ? (*json)["rsp_code"].AsString() : std::string();
    LogDebug("the redeem service answered {}", answer.empty() ? std::string("nothing known") : answer);
    if (answer == "DATA_FAIL" || answer == "DATA_FAIL_LIMITED") {
        Refuse(*result, kRefused);
    } else if (answer == "DATA_SUCCESS") {
        // Reading json needs no further test, since answer can be "DATA_SUCCESS" only if parsing
        // worked.
        const std::string type = json->Has("cardtype") ? (*json)["cardtype"].AsString() : std::string();
        result->success = true;
        result->diamond = DiamondsOf(type);
        // Stores the same two characters that CheckGiftCardCode looks up later. Adding the prefix
        // does not change them, as it goes in front.
        if (type == "k6") DataControl::Instance()->SaveGiftCardState(LastTwo(code));
    }
}

}  // namespace gift_card
