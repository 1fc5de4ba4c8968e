#pragma once

#include <string>

#include "driver.h"

struct MonkeyOptions {
    double game_seconds = 60;
    int seed = 1;
    // "empty" for a new player, "early" or "late" for a save that the story player makes first, or a data folder
    // whose save is copied.
    std::string save = "early";
};

// A player who touches, drags and types at random for so long on the stepped clock: on buttons more often than
// anywhere else, on the map, in inputs, and with the back key. It fails, saying why, on a logged error, on a screen
// that does not let it back to the map, and on a resident set that keeps growing after the warm-up. A crash ends it.
bool RunMonkey(Driver& driver, const MonkeyOptions& options);
