#pragma once

// Connects the title and the talks to the map, the battles and the dialogs.
void ConnectStory();
