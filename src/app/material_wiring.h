#pragma once

// Lets tiles open the material pop-up, and the map and the bag reach the potion bar.
void ConnectMaterials();
