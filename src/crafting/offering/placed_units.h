#pragma once

#include <memory>
#include <vector>

#include "items/materials/equip_mat_item.h"

class MaterialBag;

// Units placed in a dialog from the copy of a bag's stack, to be taken from the bag's equal stacks.
struct PlacedUnits {
    std::shared_ptr<EquipMatItem> like;
    int count = 0;
};

namespace placed_units {

// Whether the bag still holds every unit placed, equal kinds placed from several tiles counted together.
bool BagHolds(const MaterialBag& bag, const std::vector<PlacedUnits>& placed);
// How many cells taking them would empty.
int CellsFreed(const MaterialBag& bag, const std::vector<PlacedUnits>& placed);
// Takes them, from as many equal stacks as it needs. Ask `BagHolds` first.
void Take(MaterialBag& bag, const std::vector<PlacedUnits>& placed);

}  // namespace placed_units
