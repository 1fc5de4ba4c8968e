#pragma once

// Starts the cloud upload from the options screen's button, after every map move and after a bind; the download
// after a login; and opens the save-sync dialog when the server holds a newer save.
void ConnectCloudSync();
