/*
 * Matches placed units against the bag's equal stacks. BagHolds and CellsFreed share one
 * simulation that leaves the bag as it is, while Take really removes the units, one stack at a
 * time.
 */
#include "crafting/offering/placed_units.h"

#include <algorithm>
#include <map>

#include "items/storage/material_bag.h"

namespace {

// What is left in each stack of the bag once the units are taken, first stacks first, as the bag takes them.
std::map<const EquipMatItem*, int64_t> LeftAfter(const MaterialBag& bag, const std::vector<PlacedUnits>& placed,
                                                 bool& enough) {
    std::map<const EquipMatItem*, int64_t> left;
    enough = true;
    for (const auto& [like, count] : placed) {
        if (!like || count <= 0) continue;
        int64_t wanted = count;
        for (const auto& stack : bag.Select([&](const EquipMatItem& item) { return item.IsSame(*like); })) {
            // try_emplace keeps the remainder left by an earlier entry, so equal kinds draw on the
            // same stock. With stacks of 3 and 5, placing 2 and then 4 leaves 1 and 5, then 0 and
            // 2: enough, with one cell freed. Placing 2 and then 7 ends one short.
            auto [at, fresh] = left.try_emplace(stack.get(), stack->_count);
            const int64_t taken = std::min(wanted, at->second);
            at->second -= taken;
            wanted -= taken;
            if (wanted == 0) break;
        }
        if (wanted > 0) enough = false;
    }
    return left;
}

}  // namespace

namespace placed_units {

bool BagHolds(const MaterialBag& bag, const std::vector<PlacedUnits>& placed) {
    bool enough = true;
    LeftAfter(bag, placed, enough);
    return enough;
}

int CellsFreed(const MaterialBag& bag, const std::vector<PlacedUnits>& placed) {
    bool enough = true;
    const auto left = LeftAfter(bag, placed, enough);
    return static_cast<int>(std::ranges::count_if(left, [](const auto& entry) { return entry.second <= 0; }));
}

void Take(MaterialBag& bag, const std::vector<PlacedUnits>& placed) {
    for (const auto& [like, count] : placed) {
        if (!like) continue;
        for (int wanted = count; wanted > 0;) {
            const auto stack = bag.Find([&](const EquipMatItem& item) { return item.IsSame(*like); });
            if (!stack) break;
            const int taken = std::min(wanted, stack->_count);
            bag.RemoveItem(*like, taken);  // an empty stack is dropped, and the next is found
            // A removal of 0 that leaves the stack in the bag makes no progress, so the loop has
            // to stop here or it would never end.
            if (taken == 0 && bag.PosOf(*stack) >= 0) break;
            wanted -= taken;
        }
    }
}

}  // namespace placed_units
