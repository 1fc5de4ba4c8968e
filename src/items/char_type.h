#pragma once

#include "platform/base/named_enum.h"

// The main attribute of a unit or a soul. Only souls have `All`.
NAMED_ENUM(eCharType, Str = 0, Dex = 1, Int = 2, All = 3);
