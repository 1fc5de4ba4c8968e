/*
 * Converts the records of used map objects between the store and the texts that the cloud carries.
 * Opened chests are packed into one bit mask per story map, and the dungeons' lists are joined
 * with '|'. In both forms a field's position is all that tells which map it belongs to, so empty
 * fields are kept and the order has to stay fixed.
 */
#include <fmt/core.h>

#include <algorithm>

#include "core/data/any_radix_convert.h"
#include "core/data/world_records.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"

namespace {

// A chest's id is "c", the two digits of its map, and its ordinal there.
constexpr int kChestMaps = 70;
// With bits 0 to 30, a mask is at most 2147483647 and fits the 32 bits to which
// `ReverseChestOpenedStrHex` narrows it.
constexpr int kLastChestOrdinal = 30;

bool IsDigit(char letter) {
    return letter >= '0' && letter <= '9';
}

}  // namespace

std::string WorldRecords::GetChestOpenedStrPlain() {
    return ReplaceAll(ReadString("chest_opened"), "c", "");
}

std::string WorldRecords::GetChestOpenedStrHex() {
    std::array<int64_t, kChestMaps> masks{};
    for (const std::string& id : Split(GetChestOpenedStrPlain(), ',')) {
        // What does not start with two digits and an ordinal has no place in a mask. With the "c"
        // gone, "0412" is map 4, ordinal 12, and sets bit 12 of the fifth mask.
        if (id.size() <= 2 || !IsDigit(id[0]) || !IsDigit(id[1])) continue;
        const int map = (id[0] - '0') * 10 + (id[1] - '0');
        // An unreadable ordinal becomes -1, which the range check below turns away.
        const int ordinal = ParseNumber<int>(id.substr(2)).value_or(-1);
        if (map < kChestMaps && ordinal >= 0 && ordinal <= kLastChestOrdinal) masks[map] |= int64_t{1} << ordinal;
    }
    std::string text;
    for (const int64_t mask : masks) text += AnyRadixConvert::h2x(mask, 36) + '|';
    return text;
}

std::string WorldRecords::ReverseChestOpenedStrHex(std::string_view chest_hex_str) {
    std::vector<std::string> ids;
    const auto fields = Split(chest_hex_str, '|');
    for (size_t map = 0; map < fields.size(); ++map) {
        // Unsigned, so that the shift brings in zeros and the loop ends. A 5 in field 12 has bits
        // 0 and 2 set, and gives c120 and c122.
        auto mask = static_cast<uint32_t>(AnyRadixConvert::x2h(fields[map], 36));
        for (int ordinal = 0; mask != 0; ++ordinal, mask >>= 1) {
            if (mask & 1) ids.push_back(fmt::format("c{:02}{}", map, ordinal));
        }
    }
    return Join(ids, ",");
}

void WorldRecords::SetChestOpenedStr(std::string_view text) {
    // No chest id contains '|', so a single one is enough to tell masks from a plain list.
    const bool masks = text.find('|') != text.npos;
    auto ids = Split(masks ? ReverseChestOpenedStrHex(text) : std::string(text), ',');
    // Splitting can leave blank entries, which must go before the loop looks at each id's first
    // letter.
    std::erase(ids, "");
    // The plain form lost the "c" of every chest; an altar's id has none, and must not gain one.
    for (std::string& id : ids) {
        if (id.find('c') == id.npos && IsDigit(id[0])) id.insert(id.begin(), 'c');
    }
    WriteString("chest_opened", Join(ids, ","));
}

std::string WorldRecords::JoinFuBenLists(std::string_view stem) {
    std::vector<std::string> lists;
    for (int i = 0; i < kFuBenCount; ++i) lists.push_back(ReadString(Key(stem, i)));
    return Join(lists, "|");
}

void WorldRecords::WriteFuBenLists(std::string_view stem, std::string_view text) {
    int index = 0;
    // The first field goes to dungeon 0, the next to dungeon 1. A text with fewer fields leaves
    // the later dungeons' lists as stored.
    for (const std::string& list : Split(text, '|')) WriteString(Key(stem, index++), list);
}

std::string WorldRecords::GetEnemyFuBenKilledStr() {
    std::vector<std::string> lists;
    for (const int index : kDailyMaps) lists.push_back(ReadString(KillKey(index)));
    return Join(lists, "|");
}

void WorldRecords::SetEnemyFuBenKilledStr(std::string_view text) {
    const auto lists = Split(text, '|');
    // Fields 0 to 5 are the dungeons, 6 the mine and 7 the fire land. Surplus fields are dropped,
    // and missing ones leave the stored kills alone.
    for (size_t i = 0; i < std::min(lists.size(), std::size(kDailyMaps)); ++i) {
        WriteString(KillKey(kDailyMaps[i]), lists[i]);
    }
}
