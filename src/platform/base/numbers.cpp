/*
 * Parses and prints numbers with std::from_chars and std::to_chars, so the locale plays no part.
 * Fixed rounds the decimal digits as text rather than the binary value.
 */
#include "platform/base/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/strings.h"

namespace {

template <class T>
std::string PlainDigits(T value) {
    char buffer[400];
    return {buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed).ptr};
}

template <class T>
std::string Fixed(T value, int decimals) {
    if (!std::isfinite(value)) return PlainDigits(value);
    std::string digits = PlainDigits(std::abs(value));
    // Without a point, the whole text is the integer part.
    const size_t point = std::min(digits.find('.'), digits.size());
    digits.erase(point, 1);
    // Keeps one digit past the wanted places to decide the rounding: 9.96 to one place becomes
    // "996", the 6 carries through "99" to "00", and the leading 1 makes "10.0".
    digits.resize(point + decimals + 1, '0');
    bool carry = digits.back() >= '5';
    digits.pop_back();
    for (auto digit = digits.rbegin(); carry && digit != digits.rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : *digit + 1;
    }
    if (carry) digits.insert(0, "1");
    // A value that rounds to zero loses its minus: -0.001 to two places is "0.00".
    const bool negative = value < 0 && digits.find_first_not_of('0') != digits.npos;
    if (decimals > 0) digits.insert(digits.size() - decimals, ".");
    return negative ? "-" + digits : digits;
}

}  // namespace

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes no plus sign, so one is dropped; "+-5" keeps its plus and is refused.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

template std::optional<int> ParseNumber(std::string_view);
template std::optional<int64_t> ParseNumber(std::string_view);
template std::optional<float> ParseNumber(std::string_view);
template std::optional<double> ParseNumber(std::string_view);

std::string ShortestText(float value) {
    return PlainDigits(value);
}

std::string ShortestText(double value) {
    return PlainDigits(value);
}

std::string FixedText(float value, int decimals) {
    // Stays in float: widened to double, 0.285f would show digits just below 0.285 and round to
    // "0.28".
    return Fixed(value, decimals);
}

std::string FixedText(double value, int decimals) {
    return Fixed(value, decimals);
}
