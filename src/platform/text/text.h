#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/named_enum.h"
#include "platform/base/numbers.h"
#include "platform/base/signal.h"

NAMED_ENUM(Language, Chinese, English);

// The table of every text that a player reads, from content/text/:   tip_no_gold: {zh: 金币不足, en: Not enough gold}
namespace text {

Language CurrentLanguage();
void SetLanguage(Language language);
Signal<>& LanguageChanged();

bool Has(std::string_view key);
// A missing key gives the key itself, and logs an error.
std::string Get(std::string_view key);
std::string Get(std::string_view key, Language language);
std::vector<std::string> Keys();

// Replaces {0}, {1} and so on; any other brace is literal.
std::string Fill(std::string_view pattern, const std::vector<std::string>& arguments);

template <class T>
std::string Argument(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return ShortestText(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        return std::string(value);
    }
}

template <class... Args>
std::string Format(std::string_view key, const Args&... arguments) {
    return Fill(Get(key), {Argument(arguments)...});
}

}  // namespace text
