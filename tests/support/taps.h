#pragma once

#include <string_view>

#include "platform/ui/canvas.h"

// Every layer of the interface.
Object& WholeCanvas();
// The first active object of that name below `parent`, found the way a player's eye would: hidden parents hide it.
Object* Shown(std::string_view name, Object& parent = WholeCanvas());
// Clicks it, if it is shown and can be clicked.
bool Click(std::string_view name, Object& parent = WholeCanvas());
// Hides every dialog and pop-up.
void CloseEverything();
