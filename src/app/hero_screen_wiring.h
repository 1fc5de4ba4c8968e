#pragma once

// Tells equipment and the soul dialogs which hero is on the hero screen.
void ConnectHeroScreen();
