#pragma once

// The eternal night answers the map, the battle and the story.
void ConnectEvenIce();
