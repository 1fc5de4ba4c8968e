#pragma once

// Ties the daily systems to the trusted clock, the battles, the map and the story: the sign-in calendar, the daily
// quests, the daily enemy and the cauldron.
void ConnectDaily();
