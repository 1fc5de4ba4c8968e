/*
 * Converts between 64-bit integers and digit texts, with int64_t as the middle form for text to
 * text. Failures are logged and end as 0 or an empty text.
 */
#include "core/data/any_radix_convert.h"

#include <limits>

#include "platform/base/log.h"
#include "platform/base/strings.h"

namespace {

bool CheckRadix(std::string_view name, int radix) {
    if (radix >= 2 && radix <= 36) return true;
    LogError("The {} radix \"{}\" is not in the range 2..36.", name, radix);
    return false;
}

char UpperCase(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

int64_t AnyRadixConvert::x2h(std::string_view value, int fromBase) {
    if (!CheckRadix("fromBase", fromBase)) return 0;
    const std::string_view digits = rDigits.substr(0, fromBase);
    int64_t number = 0;
    for (const char written : Trim(value)) {
        const char letter = UpperCase(written);
        // This test must come before getcharindex, which gives 0 for an absent letter and would
        // let a bad digit pass as zero. A minus sign is refused here as well.
        if (digits.find(letter) == digits.npos) {
            LogWarning("The argument \"{}\" is not in {} system.", letter, fromBase);
            return 0;
        }
        const int digit = getcharindex(digits, letter);
        // Tests the limit by division, before the multiplication below could overflow.
        if (number > (std::numeric_limits<int64_t>::max() - digit) / fromBase) {
            LogWarning("A number of {} digits in base {} is too large.", value.size(), fromBase);
            return 0;
        }
        number = number * fromBase + digit;
    }
    return number;
}

std::string AnyRadixConvert::h2x(int64_t value, int toBase) {
    if (!CheckRadix("toBase", toBase)) return {};
    std::string digits;
    // The remainder of a negative value is negative or zero, so its absolute value picks the
    // digit. The value itself is never negated, which the smallest int64_t would not survive. 19
    // in base 36 gives "J".
    for (; value != 0; value /= toBase) digits.insert(digits.begin(), rDigits[std::abs(value % toBase)]);
    return digits;
}

std::string AnyRadixConvert::X2X(std::string_view value, int fromBase, int toBase) {
    if (Trim(value).empty() || !CheckRadix("fromBase", fromBase) || !CheckRadix("toBase", toBase)) return {};
    return h2x(x2h(value, fromBase), toBase);
}

int AnyRadixConvert::getcharindex(std::string_view arr, char value) {
    const size_t index = arr.find(value);
    return index == arr.npos ? 0 : static_cast<int>(index);
}
