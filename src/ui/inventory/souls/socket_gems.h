#pragma once

#include <memory>

class EquipMatItem;
class MoHun;

// How a soul's gem finds its way back to the material bag.
namespace socket_gems {

// A new stack of one, or null when the socket code holds no gem.
std::shared_ptr<EquipMatItem> GemOf(int code);
// Tells the player when the material bag is full.
bool CheckRoom();
// Destroys a soul of the bag and saves its gem. False, with nothing changed, when either cannot be done.
bool TakeSoulFromBag(const MoHun& soul);

}  // namespace socket_gems
