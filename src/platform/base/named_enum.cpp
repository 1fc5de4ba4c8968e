/*
 * Builds an enumeration's table by parsing the declaration text that NAMED_ENUM captures, then
 * searches it in order, so the first of several equal values wins.
 */
#include "platform/base/named_enum.h"

#include <algorithm>

#include "platform/base/numbers.h"
#include "platform/base/strings.h"

EnumTable::EnumTable(std::string_view type_name, std::string_view declaration) : type_name(type_name) {
    int next = 0;
    for (const std::string& entry : Split(declaration, ',')) {
        if (Trim(entry).empty()) continue;
        const auto sides = Split(entry, '=');
        // "A, B = 5, C" gives 0, 5 and 6. A value that is not a decimal int makes value() throw.
        if (sides.size() > 1) next = ParseNumber<int>(sides[1]).value();
        members.push_back({std::string(Trim(sides[0])), next++});
    }
}

const EnumTable::Member* EnumTable::Find(int value) const {
    const auto found = std::ranges::find(members, value, &Member::value);
    return found == members.end() ? nullptr : &*found;
}

const EnumTable::Member* EnumTable::Find(std::string_view name) const {
    const auto found = std::ranges::find(members, name, &Member::name);
    return found == members.end() ? nullptr : &*found;
}
