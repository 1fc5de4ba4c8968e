#pragma once

#include "platform/base/math.h"

// The same number from 0 to 1 whenever the arguments are the same, and an unrelated one otherwise.
float Scatter(int x, int y, int seed = 0);
// Rolling hills from 0 to 1, about one unit across.
float Noise(Vec2 point, int seed = 0);
