#pragma once

#include "items/materials/equip_mat_item_type.h"

namespace forge_units {

// The units of a kind over every stack, whatever the star.
int Owned(eEquipMatItemType type);
// Takes `count` units of the kind from as many stacks as it needs. Nothing when there are fewer: false.
bool Spend(eEquipMatItemType type, int count);

}  // namespace forge_units
