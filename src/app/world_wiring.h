#pragma once

// Ties the maps to the store, the team and the battles.
void ConnectWorld();
