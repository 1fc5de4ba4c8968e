#pragma once

#include <functional>

class Object;

// The game's scene with its title put aside: nothing covers the screen, and no map is entered.
void BuildGameWithoutTitle(Object& root);
// Starts the title that was put aside.
void BringBackTitle();
// The same, and then taps it and steps until the map is in view; false if that never happens.
bool PassTitle(const std::function<void()>& step);
// Whether no black mask is up, so that a tap reaches the title or the map.
bool IsScreenClear();
