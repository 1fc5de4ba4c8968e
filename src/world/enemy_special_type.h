#pragma once

#include "platform/base/named_enum.h"

// The mode that an enemy group was set up for. Its rewards depend on it.
NAMED_ENUM(eEnemySpecialType, Normal = 0, EvenIce = 1, Heaven = 2);
