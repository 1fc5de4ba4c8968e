#pragma once

// Turns the running game into the largest save there is: every hero hired at the highest level with both sets of
// equipment and souls, and every bag and dock section full. It rolls with `Random::Shared()`.
void MakeFullSave();
