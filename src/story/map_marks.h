#pragma once

// A mode's marks at the top left of the map (its banner, the thorn counters) stand right of the column of round
// buttons that runs down the left edge under the map's name.
inline constexpr float kModeMarkX = 200;
