#pragma once

#include "platform/base/named_enum.h"

// The sections of the storage dock. A section's value is its number in the store's keys.
NAMED_ENUM(eEquipDockType, Weapon = 0, Offhand = 1, Armor = 2, MoHun = 3);

inline constexpr int kDockWidth = 4;
inline constexpr int kDockHeight = 8;
