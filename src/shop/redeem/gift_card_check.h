#pragma once

#include <memory>
#include <string>

#include "online/options/option_control.h"
#include "platform/routine/routine.h"

// Redeem codes: a local check of the code's form and of the endings already used on this device, then the redeem
// service, which says whether the code is good and which kind of card it is. The kind decides the diamonds.
namespace gift_card {

inline constexpr std::string_view kPrefix = "zpw";
inline constexpr int kMinLength = 5, kMaxLength = 30;

// Whether a redeem service is set ("redeem_server").
bool HasService();
// Fills `result`; shows its own refusals.
Routine CheckGiftCardCode(std::string code, std::shared_ptr<GiftCardResult> result);
Routine CheckGiftCardCodeFromServer(std::string code, std::shared_ptr<GiftCardResult> result);

// The request's body: "card", "ostype" "IOS" and "devnum", each escaped as JSON strings are.
std::string RequestBody(const std::string& card, const std::string& device);
// Diamonds of a card type; 100 for an absent or unknown one.
int DiamondsOf(const std::string& card_type);

}  // namespace gift_card
