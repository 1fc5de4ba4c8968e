#pragma once

// Starts the cloud upload from the options screen's button and after every map move.
void ConnectCloudSync();
