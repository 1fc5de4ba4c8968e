#pragma once

// Lets the notice of the rules for minors open the real-name dialog, and puts the spending gate in front of purchases.
void ConnectRealName();
