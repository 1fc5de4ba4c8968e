/*
 * Creates the account id on first request and keeps it in the player store; the password goes
 * through the secrets store.
 */
#include "core/data/account_records.h"

#include <random>

#include "platform/store/secrets.h"

namespace {

// A version 4 UUID. It must differ between players, so the game's seedable generators will not do.
std::string NewUuid() {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::random_device entropy;
    std::string uuid = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& digit : uuid) {
        if (digit == 'x') digit = kDigits[entropy() % 16];
        // The y digit holds the UUID variant, so it is drawn from 8, 9, a and b. A hex digit just
        // written is never 'y', so no place is drawn twice.
        if (digit == 'y') digit = kDigits[8 + entropy() % 4];
    }
    return uuid;
}

}  // namespace

std::string AccountRecords::GetUUID() {
    if (!HaveUUID()) SetUUID(NewUuid());
    return ReadString("uuid");
}

std::string AccountRecords::GetPassword() {
    return secrets::Get("password").value_or("");
}

void AccountRecords::SetPassword(std::string_view pass) {
    secrets::Set("password", pass);
}

void AccountRecords::ClearBuyHD() {
    DeleteFamily("buy1_HD68_", {0, 5});
}
