/*
 * Counts and spends one kind of material across the bag's stacks; Spend asks Owned first, so a
 * shortage is refused before a stack is touched.
 */
#include "crafting/forge/units.h"

#include <algorithm>

#include "items/storage/material_bag.h"

namespace forge_units {

int Owned(eEquipMatItemType type) {
    return MaterialBag::Instance()->GetItemCount(type, -1);
}

bool Spend(eEquipMatItemType type, int count) {
    MaterialBag& bag = *MaterialBag::Instance();
    if (count <= 0) return true;
    if (Owned(type) < count) return false;
    for (const auto& stack : bag.Select([type](const EquipMatItem& item) { return item._type == type; })) {
        // Spending 5 from stacks of 3 and 4 takes 3, then 2.
        const int taken = std::min(count, stack->_count);
        bag.RemoveItem(*stack, taken);
        count -= taken;
        if (count == 0) break;
    }
    return true;
}

}  // namespace forge_units
