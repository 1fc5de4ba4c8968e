#pragma once

// Has the frame's countdown start the check-in, and a refused upload's newer cloud save open the same sync dialog.
void ConnectCheckIn();
