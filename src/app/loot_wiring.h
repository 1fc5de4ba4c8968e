#pragma once

// Lets battles and the heroes drop what they give on the map.
void ConnectLoot();
