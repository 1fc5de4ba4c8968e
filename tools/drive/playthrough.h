#pragma once

#include "driver.h"

#include <string>

// A player who starts from an empty data folder and plays the story by touches alone until the last boss of the
// last map that the content has is beaten, or those of `until` when it is given. It prints a row for each map, and
// returns false, saying why, if it got stuck on the way. An `unprepared` player takes no daily rewards, neither shops
// nor forges, and wears and reads nothing that the story hands him: the bosses are to beat him.
bool RunPlaythrough(Driver& driver, const std::string& until = {}, bool unprepared = false);
