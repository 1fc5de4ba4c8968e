#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as texts in any base from 2 to 36, written in upper case and read in either. Zero is the empty text.
class AnyRadixConvert {
public:
    // 0 for a text with a digit outside the base, or too large for the result.
    static int64_t x2h(std::string_view value, int fromBase);
    // The sign is dropped.
    static std::string h2x(int64_t value, int toBase);
    static std::string X2X(std::string_view value, int fromBase, int toBase);
    // 0 when it is absent.
    static int getcharindex(std::string_view arr, char value);

private:
    static constexpr std::string_view rDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
};
