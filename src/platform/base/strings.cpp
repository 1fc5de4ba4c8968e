/*
 * Splits, joins and trims text, and converts between UTF-8, code points and UTF-16. Utf16Units and
 * Utf16Length both go through DecodeUtf8, so they agree on how malformed bytes count.
 */
#include "platform/base/strings.h"

#include <bit>

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        fields.emplace_back(text.substr(0, end));
    }
    fields.emplace_back(text);
    return fields;
}

std::string Join(const std::vector<std::string>& fields, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text.append(i ? separator : "").append(fields[i]);
    return text;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    // The result is a view into the caller's text, which must outlive it.
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at the start forever, so it leaves the text as it is. Inserted
    // text is not searched again, so replacing "a" with "aa" ends.
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        // The leading one bits give the sequence length: 0 for ASCII, 2 to 4 for a lead byte; 1 is
        // a stray continuation byte. For C3 A9 the mask leaves 3, and the next byte's six bits
        // make U+00E9.
        const size_t ones = std::countl_one(lead);
        char32_t code = lead & (0x7f >> ones);
        bool sound = ones != 1 && ones <= 4 && ones <= text.size();
        for (size_t i = 1; sound && i < ones; ++i) {
            sound = (text[i] & 0xc0) == 0x80;
            code = code << 6 | (text[i] & 0x3f);
        }
        result += sound ? code : U'\uFFFD';
        // After a malformed sequence only one byte is skipped, so a good character right behind it
        // is still read.
        text.remove_prefix(sound && ones ? ones : 1);
    }
    return result;
}

size_t Utf16Length(std::string_view text) {
    return Utf16Units(text).size();
}

std::u16string Utf16Units(std::string_view text) {
    std::u16string units;
    for (char32_t code : DecodeUtf8(text)) {
        if (code < 0x10000) {
            units += static_cast<char16_t>(code);
        } else {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            units += static_cast<char16_t>(0xd800 + (code >> 10));
            units += static_cast<char16_t>(0xdc00 + (code & 0x3ff));
        }
    }
    return units;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t code : text) {
        const int tail = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        // The shift puts the length marker in the low byte, which the cast keeps: one tail byte
        // gives C0, two E0, three F0.
        result += static_cast<char>((tail ? 0xff80 >> tail : 0) | code >> 6 * tail);
        for (int i = tail - 1; i >= 0; --i) result += static_cast<char>(0x80 | (code >> 6 * i & 0x3f));
    }
    return result;
}
