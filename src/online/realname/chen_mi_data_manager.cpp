/*
 * Stores the registered identity, checks ID numbers and works out ages. Validate only judges a
 * number, while Check also writes its birthday, from which AgeOn later counts the years. Birthdays
 * and the current date share the numbering of DayNumber, so they can be compared and subtracted
 * directly.
 */
#include "online/realname/chen_mi_data_manager.h"

#include <algorithm>
#include <charconv>

#include "platform/store/secrets.h"

// The weights of the first 17 digits, and the check code for each remainder (10 is "X"), of a national ID number.
const int ChenMiDataManager::_factors[18] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
const int ChenMiDataManager::_codes[11] = {1, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2};

namespace {

// Older saves kept these in the store: they move to the secrets when first read.
std::string ReadSecret(std::string_view key, std::string (*read_plain)(std::string_view),
                       void (*forget_plain)(std::string_view)) {
    // A kept secret wins over the store, so an old plain copy is looked at only when there is
    // none.
    if (auto kept = secrets::Get(key)) return *kept;
    std::string plain = read_plain(key);
    // The plain copy goes only after the secret was written; if that fails, it stays and the next
    // read tries again.
    if (!plain.empty() && secrets::Set(key, plain)) forget_plain(key);
    return plain;
}

std::optional<int> Digits(std::string_view text) {
    int value = 0;
    // The test for digits comes first because from_chars would accept a minus sign and would stop
    // quietly at a letter, reading "12a4" as 12.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::string ChenMiDataManager::GetRealName() {
    return ReadSecret(
        "realname", [](std::string_view k) { return ReadString(k); }, &DeleteKey);
}

void ChenMiDataManager::SetRealName(std::string_view name) {
    secrets::Set("realname", name);
    DeleteKey("realname");
}

std::string ChenMiDataManager::GetShenFenZheng() {
    return ReadSecret(
        "sfz", [](std::string_view k) { return ReadString(k); }, &DeleteKey);
}

void ChenMiDataManager::SetShenFenZheng(std::string_view sfz) {
    secrets::Set("sfz", sfz);
    DeleteKey("sfz");
}

// Both places must be cleared: a plain copy left in the store would be moved back into the secrets
// by the next read.
void ChenMiDataManager::ForgetIdentity() {
    secrets::Delete("realname");
    secrets::Delete("sfz");
    DeleteKeys({"realname", "sfz"});
}

int ChenMiDataManager::DayNumber(const DateTime& date) {
    int day_of_year = date.day;
    for (int month = 1; month < date.month; ++month) day_of_year += DateTime::DaysInMonth(date.year, month);
    // With 366 days to each year, a later date always has a larger number, though the numbers skip
    // one after a common year. 1 March 2023 is 2023 x 366 + 60 = 740478.
    return date.year * 366 + day_of_year;
}

int ChenMiDataManager::Today() {
    return DayNumber(device_clock::Local());
}

std::optional<int> ChenMiDataManager::ValidBirthday(std::string_view idcard) {
    // The date sits in characters 6 to 13 as year, month and day, so 14 characters are enough for
    // this step.
    if (idcard.size() < 14) return std::nullopt;
    const auto year = Digits(idcard.substr(6, 4)), month = Digits(idcard.substr(10, 2)),
               day = Digits(idcard.substr(12, 2));
    if (!year || !month || !day || *year < 1) return std::nullopt;
    const DateTime date{.year = *year, .month = *month, .day = *day};
    if (!date.valid()) return std::nullopt;
    return DayNumber(date);
}

bool ChenMiDataManager::ValidateCode(std::string_view idcard) {
    if (idcard.size() != 18) return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const char c = idcard[i];
        if (c < '0' || c > '9') return false;
        sum += _factors[i] * (c - '0');
    }
    const char last = idcard[17];
    int code = 0;
    if (last == 'x' || last == 'X') {
        code = 10;
    } else if (last >= '0' && last <= '9') {
        code = last - '0';
    } else {
        return false;
    }
    // A 1 followed by sixteen zeros sums to 7; 7 % 11 picks code 5, so only "5" passes as the last
    // character. A remainder of 2 asks for "X", in either case.
    return code == _codes[sum % 11];
}

std::optional<int> ChenMiDataManager::Validate(std::string_view idcard) {
    if (!HasIdLength(idcard)) return std::nullopt;
    const auto birthday = ValidBirthday(idcard);
    if (!birthday || !ValidateCode(idcard)) return std::nullopt;
    return birthday;
}

bool ChenMiDataManager::Check(std::string_view idcard) {
    const auto birthday = Validate(idcard);
    // A refused number leaves the birthday stored before untouched.
    if (birthday) SetBirthDay(*birthday);
    return birthday.has_value();
}

int ChenMiDataManager::AgeOn(int today) {
    if (!HasBirthDay()) return 0;
    // From day 100 of 2010 to day 99 of 2026 is 16 x 366 - 1, which gives 15; one day later gives
    // 16. A birthday after `today` gives 0, the same as none stored.
    return std::max(0, (today - GetBirthDay()) / 366);
}
