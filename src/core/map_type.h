#pragma once

#include "platform/base/named_enum.h"

// The mode that a map runs. `LianHunJJ` is the soul-refining arena.
NAMED_ENUM(eMapType, Normal = 0, EvenIce = 1, Mine = 2, FireLand = 3, Heaven = 4, LianHunJJ = 5);
