#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"

class Label;
class RewardItemControl;

// What the shops' dialogs have in common.
namespace shop_parts {

// A tick box whose `mark` its owner shows and hides.
View Switch(std::string name, Words words, bool on, std::function<void()> flip, Ref<Object>& mark);
// The player's purse of the shop's currency.
View Balance(Picture currency, Ref<Label>& amount);
// A well that holds the offers, `columns` to a row.
View Offers(Ref<Object>& grid, int columns);
View Countdown(Words caption, Ref<Label>& time);
// A row of offer cells.
View OfferRow(Ref<Object>& row, const char* name);

// A piece of equipment for sale, a little above or below `level`.
std::shared_ptr<ItemBase> Piece(int level, int quality, float ancient, int stream, float suit);

// Empties the grid and makes a cell for each soul, then each item, as an offer in `coin`. `on_sold` is the shop's own
// step after a purchase; none for a shop that keeps nothing.
std::vector<Ref<RewardItemControl>> FillOffers(Object& grid, const std::vector<std::shared_ptr<ItemBase>>& items,
                                               const std::vector<std::shared_ptr<MoHun>>& mohuns, eShopCoinType coin,
                                               std::function<void()> on_sold, bool show_name);
// The stock as the cells show it, sold flags and all.
std::vector<std::shared_ptr<ItemBase>> ItemsOf(const std::vector<Ref<RewardItemControl>>& cells);
std::vector<std::shared_ptr<MoHun>> MoHunsOf(const std::vector<Ref<RewardItemControl>>& cells);

}  // namespace shop_parts
