#pragma once

#include "platform/base/math.h"

// Gives `GlobalThings` the displays over units and map objects, and what floats up from them.
void RegisterDisplayTemplates();

// The highest that the top of a battle display `width` wide, over a point `x` across the canvas, may stand on a canvas
// of that half size: clear of the battle's buttons in the top corners, with room over it for its states. A display
// that its unit would carry higher stands there.
float HighestBattleDisplayTop(float x, float width, Vec2 half);
