#pragma once

// Lets the story's traders open the shops, the eternal night bring its pedlar anew, and the pop-ups mark what they
// sold.
void ConnectShops();
