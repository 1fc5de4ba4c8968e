#pragma once

// Lets the smith, the advancement master and the gem cutter open their dialogs, and the equipment pop-up open
// advancement and rerolling.
void ConnectForge();
