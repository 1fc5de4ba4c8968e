#pragma once

// Lets the alchemist and the soul refiner open their dialogs, the material pop-up choose the soul gem to raise, and
// the arena's way in close the soul-refining dialog.
void ConnectTiles();
