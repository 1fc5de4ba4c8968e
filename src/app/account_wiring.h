#pragma once

// Puts the account gate in front of the title tap, connects the options screen's account buttons to the account
// dialogs, and lets a bind from the title lead into the real-name dialog.
void ConnectAccount();
