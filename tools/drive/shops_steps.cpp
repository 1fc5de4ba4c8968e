/*
 * Checks purchases by comparing the purse before and after. `note-purse` stores gold, diamonds and
 * crystals in one static `Purse`, and the later payment steps subtract the current amounts from
 * it, so it has to run before the purchase. `ExpectBought` works without that note: it looks into
 * the bag that suits the kind of offer. The two remaining steps open reward windows directly, with
 * contents given by the tour.
 */
#include <cmath>

#include "core/data_control.h"
#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "items/storage/soul_bag.h"
#include "shop/daily/daily_chest_dlg.h"
#include "shop/reward/global_get_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "tour.h"

// The shops' offers: what a purchase took and gave, whatever the stock happened to hold.
namespace {

// Gold is a double and can hold fractions; the other two are whole counts.
struct Purse {
    double gold = 0;
    int diamonds = 0, crystals = 0;
};
// All zeros until `NotePurse` runs, and kept from one step to the next until it runs again.
Purse noted;

// The values follow the order of the fields: gold, diamonds, crystals.
Purse Now() {
    return {DataControl::Instance()->GetGold(), DataControl::Instance()->GetDiamond(),
            MaterialBag::Instance()->GetItemCount(eEquipMatItemType::YeShuiJing)};
}

// Takes one word from the arguments, the name of the object that carries the offer, and fails if
// that object has no `RewardItemControl`.
RewardItemControl& Offer(Driver& driver, Arguments& arguments) {
    const std::string name = arguments.Word();
    auto* cell = driver.Get(name).Get<RewardItemControl>();
    if (!cell) throw DriveFailure("'{}' is no offer", name);
    return *cell;
}

void NotePurse(Driver&, Arguments&) {
    noted = Now();
}

// The offer is sold, and the purse of its currency holds its price less than when noted.
void ExpectPaid(Driver& driver, Arguments& arguments) {
    const RewardItemControl& cell = Offer(driver, arguments);
    if (!cell.IsSoldout()) throw DriveFailure("the offer is not sold");
    const Purse now = Now();
    const double price = cell.Price();
    double paid = 0;
    switch (cell.coin_type()) {
        case eShopCoinType::Gold:
            paid = noted.gold - now.gold;
            break;
        case eShopCoinType::Diamond:
            paid = noted.diamonds - now.diamonds;
            break;
        case eShopCoinType::YeShuiJing:
            paid = noted.crystals - now.crystals;
            break;
    }
    // Diamonds and crystals are whole, so a fractional price is expected to be cut down: at 12.5,
    // going from 100 diamonds to 88 pays 12 and passes. Gold must match the full 12.5.
    const double expected = cell.coin_type() == eShopCoinType::Gold ? price : std::trunc(price);
    // The small tolerance absorbs the rounding of floating-point subtraction.
    if (std::abs(paid - expected) > 1e-6) throw DriveFailure("{} was paid for a price of {}", paid, expected);
    // Each line passes if its currency is the one that paid, or if its amount is the same as
    // noted.
    const bool others_kept = (cell.coin_type() == eShopCoinType::Gold || now.gold == noted.gold) &&
                             (cell.coin_type() == eShopCoinType::Diamond || now.diamonds == noted.diamonds) &&
                             (cell.coin_type() == eShopCoinType::YeShuiJing || now.crystals == noted.crystals);
    if (!others_kept) throw DriveFailure("another currency was spent as well");
}

// COIN AMOUNT: so much of that currency has gone since the purse was noted.
void ExpectSpent(Driver&, Arguments& arguments) {
    const auto coin = arguments.Enum<eShopCoinType>();
    const double amount = arguments.Number();
    const Purse now = Now();
    // A currency other than gold or diamonds is counted as crystals. A gain gives a negative
    // number, so it does not match a positive amount.
    const double spent = coin == eShopCoinType::Gold      ? noted.gold - now.gold
                         : coin == eShopCoinType::Diamond ? noted.diamonds - now.diamonds
                                                          : noted.crystals - now.crystals;
    if (std::abs(spent - amount) > 1e-6) throw DriveFailure("{} was spent", spent);
}

// The bag holds an unlocked copy of what the offer shows, not the shop's own.
void ExpectBought(Driver& driver, Arguments& arguments) {
    const RewardItemControl& cell = Offer(driver, arguments);
    bool found = false;
    if (const auto* piece = dynamic_cast<const Equipment*>(cell.GetItem().get())) {
        const EquipmentData& offered = piece->_data;
        found = !EquipmentBag::Instance()
                     ->Select([&](const ItemBase& item) {
                         const auto* owned = dynamic_cast<const Equipment*>(&item);
                         // Comparing addresses rules out the very object that the offer shows; a
                         // bag holding that same object does not count as a copy.
                         if (!owned || owned == piece || owned->_locked) return false;
                         const EquipmentData& data = owned->_data;
                         // Of the attributes just their number is compared, not their kinds or
                         // values.
                         return data._type == offered._type && data._level == offered._level &&
                                data._quality == offered._quality && data._unique_id == offered._unique_id &&
                                data._attrs.size() == offered._attrs.size();
                     })
                     .empty();
    } else if (const auto* stack = dynamic_cast<const EquipMatItem*>(cell.GetItem().get())) {
        found = !MaterialBag::Instance()
                     ->Select([&](const EquipMatItem& owned) {
                         // At least the offered count, since the bag's stack may have held some
                         // before: 3 owned and 5 bought make 8, which passes.
                         return &owned != stack && owned._type == stack->_type && !owned._locked &&
                                owned._count >= stack->_count;
                     })
                     .empty();
    } else if (const auto& soul = cell.GetMoHun()) {
        // Souls match by type alone. An offer that is neither equipment, material nor soul leaves
        // `found` false and fails below.
        found = !SoulBag::Instance()
                     ->Select([&](const MoHun& owned) {
                         return &owned != soul.get() && owned._type == soul->_type && !owned._locked;
                     })
                     .empty();
    }
    if (!found) throw DriveFailure("the bag holds no unlocked copy of the offer");
}

// KIND COUNT, as often as wanted: the reward list, as a daily reward shows it.
void ShowRewards(Driver&, Arguments& arguments) {
    std::vector<std::shared_ptr<ItemBase>> rewards;
    while (!arguments.empty()) {
        // The kind is read in a statement of its own, because C++ does not fix the order in which
        // the arguments of one call are evaluated.
        const auto type = arguments.Enum<eEquipMatItemType>();
        rewards.push_back(EquipMatItem::GenerateEquipMatByType(type, arguments.Int(), 0));
    }
    GlobalGetRewardDlg::Instance()->ShowRewards(rewards);
}

// PERCENT: the older daily chests, which no button opens: their window, with the current chest filled so much more.
void ShowDailyChests(Driver&, Arguments& arguments) {
    DailyChestDlg& chests = *DailyChestDlg::Instance();
    // Opened only when it is not showing already, so the step can be repeated to add more
    // progress.
    if (!chests._dlg->active()) chests.OnClickOpenDlg();
    chests.AddProgress(arguments.Int());
}

const TourSteps kSteps = {
    {"note-purse", NotePurse},       {"expect-paid", ExpectPaid},   {"expect-spent", ExpectSpent},
    {"expect-bought", ExpectBought}, {"show-rewards", ShowRewards}, {"show-daily-chests", ShowDailyChests},
};

}  // namespace
