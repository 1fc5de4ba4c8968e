#pragma once

#include "items/item_base.h"

class ButtonState;
class Label;
class Sprite;

// Paying for a shop's offer from a pop-up. Only gold is counted in fractions.
namespace shop_purse {

// Shows the currency and the price, in red and with the button greyed when the player has too little.
void ShowPrice(eShopCoinType coin, double price, Sprite& icon, Label& value, ButtonState& buy);
// A refusal shows its tip.
bool Pay(eShopCoinType coin, double price);

}  // namespace shop_purse
