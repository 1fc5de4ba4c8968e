#pragma once

#include "driver.h"

// A player who starts from an empty data folder and plays the story by touches alone until the last boss of the
// last map that the content has is beaten. It prints a row for each map, and returns false, saying why, if it got
// stuck on the way.
bool RunPlaythrough(Driver& driver);
