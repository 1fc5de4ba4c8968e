#pragma once

#include <string_view>

// What the bags and the dock tell the player when an item cannot go where it should.
namespace bag_tips {

// Hands `stored` back, having said so if it is false.
bool CheckStored(bool stored);
// The text at `key` takes the page and the place on it, both counted from 1.
void ShowCellTaken(std::string_view key, int pos, int page_size);

}  // namespace bag_tips
