#pragma once

// The cactus fields, the training dummies and the reset dialogs of the special maps.
void ConnectModes();
