#pragma once

#include "driver.h"

#include <string>

// A player who starts from an empty data folder and plays the story by touches alone until the last boss of the
// last map that the content has is beaten, or those of `until` when it is given. It prints a row for each map, and
// returns false, saying why, if it got stuck on the way.
bool RunPlaythrough(Driver& driver, const std::string& until = {});
