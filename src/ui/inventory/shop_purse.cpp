/*
 * Both functions work on one of three currencies: `ShowPrice` compares the price with what
 * `PurseOf` finds, and `Pay` takes it from the same store. Nothing is reserved between the two, so
 * the result of `Pay` decides whether the player gets the goods.
 */
#include "ui/inventory/shop_purse.h"

#include <cmath>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "items/storage/material_bag.h"
#include "platform/base/numbers.h"
#include "ui/theme/theme.h"

namespace {

struct Purse {
    Picture icon;
    double amount;
};

Purse PurseOf(eShopCoinType coin) {
    const GlobalThings& things = *GlobalThings::Instance();
    if (coin == eShopCoinType::Gold) return {things._icon_gold, DataControl::Instance()->GetGold()};
    if (coin == eShopCoinType::Diamond) return {things._icon_diamond, 1.0 * DataControl::Instance()->GetDiamond()};
    return {things._icon_yeshuijing, 1.0 * MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YeShuiJing)};
}

}  // namespace

void shop_purse::ShowPrice(eShopCoinType coin, double price, Sprite& icon, Label& value, ButtonState& buy) {
    const Purse purse = PurseOf(coin);
    // Compared in whole units, as `Pay` takes it: a price of 10.7 YeShuiJing counts as 10, so 10
    // in the bag are enough.
    const bool affordable = (coin == eShopCoinType::YeShuiJing ? std::trunc(price) : price) <= purse.amount;
    icon.SetPicture(purse.icon);
    value.SetText(Utils::GetNumberStr(price));
    value.SetColor(affordable ? Color{0.8f, 0.8f, 0.8f} : Color{1, 0, 0});
    buy.SetAvailable(affordable);
}

bool shop_purse::Pay(eShopCoinType coin, double price) {
    // Gold is taken by adding a negative amount, fraction included.
    if (coin == eShopCoinType::Gold) return DataControl::Instance()->AddGold(-price);
    if (coin == eShopCoinType::Diamond) return DataControl::Instance()->AddDiamond(-Truncate<int>(price));
    return MaterialBag::Instance()->ConsumeYeShuiJing(Truncate<int>(price));
}
