/*
 * Turns text such as "3_4" into a MapIndex and back, giving nothing for text of another form.
 */
#include "world/map/map_index.h"

#include <fmt/format.h>

#include "platform/base/numbers.h"
#include "platform/base/strings.h"

std::optional<MapIndex> MapIndex::Parse(std::string_view text) {
    const auto parts = Split(text, '_');
    if (parts.size() != 2 || text.find_first_not_of("0123456789_") != text.npos) return {};
    const auto main = ParseNumber<int>(parts[0]), sub = ParseNumber<int>(parts[1]);
    // The limit keeps Reach() at 1009899 or less, well inside an int.
    constexpr int kLargest = 9999;
    if (!main || !sub || *main > kLargest || *sub > kLargest) return {};
    return MapIndex{*main, *sub};
}

std::string MapIndex::Text() const {
    return fmt::format("{}_{}", main, sub);
}
