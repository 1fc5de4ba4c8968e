#pragma once

// Connects the title's more-games button to the list of the maker's other games and its panel.
void ConnectPromo();
