#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Keeps empty fields: "a,,b" has three, and "" has one.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& fields, std::string_view separator);
std::string_view Trim(std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// A malformed byte decodes as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
// The length of a text as the player's forms count it: in UTF-16 units, so that a character beyond the first 65,536
// counts twice. A malformed byte counts once.
size_t Utf16Length(std::string_view text);
// The UTF-16 units of a text; a malformed byte gives U+FFFD.
std::u16string Utf16Units(std::string_view text);

struct StringHash : std::hash<std::string_view> {
    using is_transparent = void;
};

// A hash map that is searched by string_view without a copy.
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
