#pragma once

// Lets the keepers open the storehouse, its tiles move items, and weak loot be dismantled as it is picked up.
void ConnectDocks();
