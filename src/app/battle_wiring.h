#pragma once

// Tells the units of the battle and the map around them.
void ConnectBattle();
