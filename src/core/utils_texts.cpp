/*
 * Turns numbers, lists and times into text, and times and lists back again. The number forms share
 * FixedText for rounding and differ in their thresholds, their suffixes and whether trailing zeros
 * stay. GetNumberStr and GetBattleNumberStr choose units by the current language, while
 * GetBigNumberStr uses one table for all. Time texts are read by ParseTime alone, so the validity
 * check and the conversion agree on what is accepted.
 */
#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "core/utils.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"

namespace {

bool InEnglish() {
    return text::CurrentLanguage() == Language::English;
}

std::string WithoutTrailingZeros(std::string number) {
    // Without a point the zeros are part of the value: "100" must not become "1".
    if (number.find('.') == std::string::npos) return number;
    while (number.ends_with('0')) number.pop_back();
    if (number.ends_with('.')) number.pop_back();
    return number;
}

// Reads up to `max_digits` digits off the front of `text`.
std::optional<int> TakeNumber(std::string_view& text, size_t max_digits) {
    // When no other character follows, the search gives npos and `max_digits` is the limit. With
    // no digit in front, nothing is taken off.
    const std::string_view digits = text.substr(0, std::min(max_digits, text.find_first_not_of("0123456789")));
    text.remove_prefix(digits.size());
    return ParseNumber<int>(digits);
}

// Needs every field down to the seconds, so "2024-03-05" alone is refused. Single digits and a T
// are accepted, as in "2024-3-5T7:08:09".
std::optional<DateTime> ParseTime(std::string_view text) {
    struct Field {
        std::string_view separators;  // one of these comes before it
        int DateTime::*value;
    };
    static constexpr Field kAfterYear[] = {{"-/", &DateTime::month},
                                           {"-/", &DateTime::day},
                                           {" T", &DateTime::hour},
                                           {":", &DateTime::minute},
                                           {":", &DateTime::second}};
    text = Trim(text);
    DateTime time{.year = TakeNumber(text, 4).value_or(0)};
    for (const auto& [separators, value] : kAfterYear) {
        if (text.empty() || separators.find(text.front()) == std::string_view::npos) return std::nullopt;
        text.remove_prefix(1);
        // A missing number becomes -1, and a missing year 0, which leaves the refusal to the check
        // of the whole time at the end.
        time.*value = TakeNumber(text, 2).value_or(-1);
    }
    // Text left over after the seconds, such as a fraction, makes the whole time invalid.
    return text.empty() && time.valid() ? std::optional(time) : std::nullopt;
}

}  // namespace

std::string Utils::GetNumberStr(double numb, int pointafter) {
    const int decimals = pointafter == 0 || pointafter == 1 ? pointafter : 2;
    const auto shortened = [&](auto value, const char* suffix) {
        return WithoutTrailingZeros(FixedText(value, decimals)) + suffix;
    };
    if (InEnglish()) {
        // Millions start only above ten million, so 5000000 reads "5000K" and 12345678 reads
        // "12.35M". Negative numbers pass every threshold by and are written whole.
        if (numb > 1e7) return shortened(static_cast<float>(numb) / 1e6f, "M");
        if (numb > 1e3) return shortened(static_cast<float>(numb) / 1e3f, "K");
    } else {
        if (numb > 1e8) return shortened(numb / 1e8, "亿");
        if (numb > 1e4) return shortened(numb / 1e4, "万");
    }
    return FixedText(numb, 0);
}

std::string Utils::GetBattleNumberStr(float numb) {
    struct Unit {
        float size;
        const char* suffix;
    };
    static constexpr Unit kEnglish[] = {{1e6f, "M"}, {1e3f, "K"}};
    static constexpr Unit kChinese[] = {{1e8f, "亿"}, {1e4f, "万"}};
    for (const auto& [size, suffix] : InEnglish() ? kEnglish : kChinese) {
        // Ten units or fewer get two decimals and more get one, with zeros kept: 1500 reads
        // "1.50K" and 15000 reads "15.0K" in English.
        if (numb > size) return FixedText(numb / size, numb > size * 10 ? 1 : 2) + suffix;
    }
    return FixedText(numb, 0);
}

void Utils::BuildNumExt() {
    // The position is the power of a thousand: "K" is 1, "T" is 4 and "AA" is 5. The empty entry
    // holds place 0.
    _big_num_ext.insert(_big_num_ext.end(), {"", "K", "M", "G", "T"});
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (char second = 'A'; second <= 'Z'; ++second) _big_num_ext.push_back({first, second});
    }
}

std::string Utils::GetBigNumberStr(double number) {
    if (number < 0) return "-" + GetBigNumberStr(-number);
    if (_big_num_ext.empty()) BuildNumExt();
    size_t index = 0;
    double factor = 1;
    // The comparison is strict, so 1000 stays "1000" and 1000000 reads "1000.00K". The largest
    // double stops at index 102, well inside the 681 suffixes.
    for (; number > factor * 1000; factor *= 1000) ++index;
    return index == 0 ? FixedText(number, 0) : FixedText(number / factor, 2) + _big_num_ext[index];
}

std::string Utils::StrNumAddSplt(std::string_view strnum) {
    std::string grouped;
    for (size_t i = 0; i < strnum.size(); ++i) {
        // Counts the characters that remain, so groups form from the right: in "1234567" six
        // remain at index 1, and a space goes in. A sign or a point would be counted as a digit.
        if (i > 0 && (strnum.size() - i) % 3 == 0) grouped += ' ';
        grouped += strnum[i];
    }
    return grouped;
}

std::string Utils::ToString1(float value) {
    return ToStringCount(value, 1);
}

std::string Utils::ToStringCount(float value, int count) {
    return WithoutTrailingZeros(FixedText(value, std::max(count, 0)));
}

std::string Utils::SecondToTime(int sec) {
    // Hours are not cut at a day: 90000 seconds read "25:00:00".
    return fmt::format("{:02}:{:02}:{:02}", sec / 3600, sec % 3600 / 60, sec % 60);
}

std::string Utils::GetStringFromDateTime(const DateTime& time) {
    return fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}", time.year, time.month, time.day, time.hour, time.minute,
                       time.second);
}

bool Utils::IsValidTimeString(std::string_view time) {
    return ParseTime(time).has_value();
}

DateTime Utils::GetTimeFromString(std::string_view time) {
    return ParseTime(time).value_or(DateTime{});
}

std::string Utils::ListToString(const std::vector<std::string>& list) {
    // Commas inside an entry are not escaped, so StringToList would split such an entry in two.
    return Join(list, ",");
}

std::vector<std::string> Utils::StringToList(std::string_view content) {
    return content.empty() ? std::vector<std::string>{} : Split(content, ',');
}

double Utils::Pow(double a, int b) {
    double power = 1;
    // A `b` of zero or less skips the loop and gives 1.
    for (int i = 0; i < b; ++i) power *= a;
    return power;
}
