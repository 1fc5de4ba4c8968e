#pragma once

#include <string>

#include "driver.h"

struct MonkeyOptions {
    double game_seconds = 60;
    int seed = 1;
    // "none" to play on the data folder as it is, "early" or "late" for a save that the story player makes first, or a
    // data folder whose save is copied.
    std::string save = "early";
};

// A player who touches, drags and types at random for so long on the stepped clock: on buttons more often than
// anywhere else, on the map, in inputs, and with the back key. It fails, saying why, on a logged error, on a screen
// that does not let it back to the map, and on a resident set that keeps growing after the warm-up. A crash ends it.
bool RunMonkey(Driver& driver, const MonkeyOptions& options);

// From the next start on, writes what the player owns to that file whenever it changes, for a test that kills the
// game at random: "L" for what a start found, "P" for what a frame is about to save, and "D" once that frame is over,
// so that a game killed after a "P" holds either that or what came before. The items are named by "N" lines.
void WatchHoldings(Driver& driver, const std::string& path);
