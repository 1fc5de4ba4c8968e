/*
 * Plays the evenings at home by tapping widgets through the Driver, then reads the game's own
 * state to learn what a tap achieved. Time comes from the driver's stepped clock: KeepTime turns
 * it into a calendar date for the game, and Day decides when the dailies are due. Visits to the
 * cauldron, the traders and the smith go alike: walk there, wait for the dialog, act, close it.
 * Purchases are tallied only when gold or diamonds fell. Dailies does nothing on a later day until
 * NewEvening has noted that day.
 */
#include "home_chores.h"

#include <algorithm>
#include <array>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/utils.h"
#include "crafting/forge/forge_dlg.h"
#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "platform/ui/probe.h"
#include "platform/ui/widget.h"
#include "shop/daily/daily_chest_new.h"
#include "shop/daily/daily_qian_dao.h"
#include "shop/daily/time_reward_dlg.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/mist_shop_dlg.h"
#include "shop/shops/shop_dlg.h"
#include "ui/heroes/tavern/hire_hero_dlg.h"
#include "units/char_control.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/things/map_objects.h"

namespace {

// An evening of play a day, from seven o'clock on the first of a month.
constexpr double kMinutesADay = 60;
constexpr int kFirstHour = 19;
// Minutes of the stepped clock; between two feeds the game keeps the time it was last given.
constexpr int64_t kFeedEveryMinutes = 4;
// The storekeeper's gold is spent only while this share of the purse stays, for the tavern and the next day.
constexpr double kGoldKept = 0.4;
constexpr int kPotionsWanted = 15;
constexpr int kMostNewStocks = 3;
// The forge strikes while the bag keeps this many cells free, and so often in a visit at most.
constexpr int kRoomForForging = 14;
constexpr int kMostStrikes = 6;
// Taken in turn by the count of pieces forged in the whole run, so the rotation carries on from
// one visit to the next.
constexpr std::array kForgeTabs = {"forge_tab_weapon", "forge_tab_offhand", "forge_tab_armour"};

DateTime FirstEvening() {
    return {.year = 2024, .month = 3, .day = 1, .hour = kFirstHour};
}

// What the cheapest hero still in the tavern costs in that currency: the player saves that much for him.
double SavedForTheTavern(int currency) {
    // Zero stands for no hero found yet, which no real price can be, as prices of zero or less are
    // skipped. It is also the answer when no hero is left for that currency, and then nothing is
    // held back.
    double cheapest = 0;
    for (const CharControl* hero : DataControl::Instance()->_heros) {
        const CharState& state = hero->_charState;
        if (state._unlocked || state._buy_price <= 0 || state._buy_type != currency) continue;
        if (cheapest == 0 || state._buy_price < cheapest) cheapest = state._buy_price;
    }
    return cheapest;
}

}  // namespace

// The driver is kept by reference and must outlive this object; the two callbacks are owned here.
HomeChores::HomeChores(Driver& driver, std::function<void(std::string_view)> walk,
                       std::function<void(std::string_view)> fight)
    : _driver(driver), _walk(std::move(walk)), _fight(std::move(fight)) {}

// Days count from 0, and the cast drops the fraction: 7500 stepped seconds are 125 minutes, which
// is day 2.
int HomeChores::Day() const {
    return static_cast<int>(_driver.SteppedSeconds() / 60 / kMinutesADay);
}

// Cheap to call often, as it returns early unless a feed is due. The first call always feeds,
// because _fed_minute starts far below zero.
void HomeChores::KeepTime() {
    const double minutes = _driver.SteppedSeconds() / 60;
    const auto minute = static_cast<int64_t>(minutes);
    // Whole days are compared, so a new day is fed without waiting out the interval: after a feed
    // at minute 58, minute 60 feeds again though only two minutes have passed.
    const bool new_day =
        static_cast<int64_t>(minute / kMinutesADay) != static_cast<int64_t>(_fed_minute / kMinutesADay);
    if (!new_day && minute - _fed_minute < kFeedEveryMinutes) return;
    _fed_minute = minute;
    // An evening takes 60 minutes of the clock, but the date moves on by 24 hours. Minute 75 is
    // day 1 with 15 minutes gone, so the game is told 19:15 on the second of March.
    const int64_t into_evening = minute - static_cast<int64_t>(Day() * kMinutesADay);
    const int64_t seconds = FirstEvening().ToSeconds() + int64_t{Day()} * 24 * 3600 + into_evening * 60;
    OfflineManager::Instance()->SetCurTime(Utils::GetStringFromDateTime(DateTime::FromSeconds(seconds)));
}

// Compares prices with the whole purse, without the share that shopping leaves alone. A hero not
// sold for gold is weighed against the diamonds.
bool HomeChores::CanHire() {
    const DataControl& data = *DataControl::Instance();
    return std::ranges::any_of(data._heros, [&](const CharControl* hero) {
        const CharState& state = hero->_charState;
        if (state._unlocked || state._buy_price <= 0) return false;
        return state._buy_type == HireHeroDlg::kGold ? data.GetGold() >= state._buy_price
                                                     : data.GetDiamond() >= state._buy_price;
    });
}

// Answers true once for each new day it is asked on. _evening_day starts at 0, so the run's first
// day answers false: that evening is already under way.
bool HomeChores::NewEvening() {
    if (_evening_day == Day()) return false;
    _evening_day = Day();
    _fed_minute = -1000;  // the new game asks the time again
    return true;
}

// Out of sight it is switched off, and the map's list still holds it.
bool HomeChores::DayEnemyStands() const {
    const Ref<MapThingDefine>& map = MapControl::Instance()->_map_define;
    if (!map) return false;
    return std::ranges::any_of(Present(map->_enemys), [](const EnemyGroupDefine* group) {
        return group->object().name == "day_enemy" && !group->_is_dead;
    });
}

void HomeChores::Dailies() {
    KeepTime();
    // A day that began while this game ran waits for the next start: the calendar keeps the day it opened on.
    if (Day() != _evening_day) return;
    // The day is marked before anything is tried, so DailiesDue turns false and the calendar and
    // the day's enemy get at most one attempt a day. Quests and the cauldron are seen to again on
    // further calls the same day.
    const bool new_day = _dailies_day != Day();
    _dailies_day = Day();
    if (!OfflineManager::Instance()->ServerValid()) return;
    if (new_day) {
        ++_tally.days;
        SignIn();
        // Once the story has opened it, the day's enemy waits where the first scout stood.
        if (DayEnemyStands()) {
            // The fight callback returns no result, so a win is read from the diamonds: it counts
            // only if they rose.
            const int diamonds = DataControl::Instance()->GetDiamond();
            _fight("day_enemy");
            if (DataControl::Instance()->GetDiamond() > diamonds) ++_tally.day_enemies;
        }
    }
    Quests();
    Cauldron();
}

void HomeChores::SignIn() {
    if (!Reachable("open_qiandao")) return;
    Tap("open_qiandao", 0.6f);
    // The date that KeepTime fed picks the cell: on the fifth it is qd_day5.
    const DateTime today = OfflineManager::Instance()->GetCurDay();
    const std::string cell = fmt::format("qd_day{}", today.day);
    _driver.WaitUntil([&] { return Shown(cell); }, "today on the calendar");
    if (const auto* day = _driver.Get(cell).Get<QianDaoItemControl>();
        day && day->GetCurState() == eQianDaoState::CurrentNotGot) {
        Tap(cell, 1);
        // The state is asked again after the tap, so a tap that changed nothing is not counted.
        if (_driver.Get(cell).Get<QianDaoItemControl>()->GetCurState() != eQianDaoState::CurrentNotGot)
            ++_tally.signed_days;
    }
    // The milestones of gold, molten cores and drills; the boss soul's wants a choice that this player leaves.
    for (const int milestone : {0, 2, 3}) {
        const std::string name = fmt::format("qdtotal{}", milestone);
        // Find comes first because Get fails the run on a missing name, while a milestone that is
        // not there is merely passed over.
        const auto* total = _driver.Find(name) ? _driver.Get(name).Get<QianDaoTotalItem>() : nullptr;
        // A completed milestone has been paid already. The same flag, read again after the tap,
        // tells whether this one was paid.
        if (!total || total->IsQuestComplete() || !total->CanGetReward()) continue;
        Tap(fmt::format("qdtotal_get{}", milestone), 1);
        if (total->IsQuestComplete()) ++_tally.milestones;
    }
    Close("qiandao");
    _driver.Wait(3);  // what it gave falls at the hero's feet
}

void HomeChores::Quests() {
    if (!Reachable("open_quests")) return;
    Tap("open_quests", 0.6f);
    _driver.WaitUntil([&] { return Shown("daily_quests"); }, "the daily quests");
    for (int index = 0; index < DailyChestNew::kQuests; ++index) {
        const std::string name = fmt::format("quest{}", index);
        const auto* quest = _driver.Find(name) ? _driver.Get(name).Get<QuestItemControl>() : nullptr;
        if (!quest || !quest->Vaild() || !quest->CanGetReward()) continue;
        Tap(fmt::format("quest_get{}", index), 1);
        if (quest->IsQuestComplete()) ++_tally.quests;
        // The rewards' dialog, if one came up, is closed by its own button.
        if (Shown("quest_rewards")) Close("quest_rewards");
    }
    Close("daily_quests");
    _driver.Wait(3);
}

void HomeChores::Cauldron() {
    _walk("CollectTimeReward");
    _driver.WaitUntil([&] { return Shown("cauldron"); }, "the cauldron");
    _driver.Wait(0.6f);
    ++_tally.cauldron_visits;
    const MaterialBag& bag = *MaterialBag::Instance();
    // The slots are numbered from 0 without gaps, and the first missing name ends the loop.
    for (int index = 0;; ++index) {
        const std::string name = fmt::format("cauldron_slot{}", index);
        if (!_driver.Find(name)) break;
        const auto* slot = _driver.Get(name).Get<TimeMaterialControl>();
        if (!slot) break;
        if (slot->IsReady()) {
            Tap(name, 0.6f);
            if (Shown("got_rewards")) {
                Tap("got_rewards_ok", 0.6f);
                ++_tally.boxes_opened;
            }
        }
        // A soul box from the calendar goes into an empty slot, to open on a later visit.
        const bool boxes =
            bag.GetItemCount(eEquipMatItemType::Soul_Normal) + bag.GetItemCount(eEquipMatItemType::Soul_Rare) > 0;
        // Asked after the tap above, so a slot that was just emptied can be filled again in the
        // same pass.
        if (slot->IsEmpty() && boxes) {
            Tap(name, 0.6f);
            if (!Shown("cauldron_pick")) continue;
            if (Reachable("cauldron_soul0")) {
                Tap("cauldron_soul0");
                Tap("cauldron_pick_do", 0.6f);
            }
            // The picker may have gone by itself after the choice, and Close would fail on a
            // button that is not there.
            if (Shown("cauldron_pick")) Close("cauldron_pick");
        }
    }
    Close("cauldron");
    _driver.Wait(3);
}

void HomeChores::Shop(bool hard_pressed) {
    KeepTime();
    _walk("shopkeeper");
    _driver.WaitUntil([&] { return Shown("shop"); }, "the storekeeper's goods");
    _driver.Wait(0.6f);
    DataControl& data = *DataControl::Instance();
    // The gold that must remain, fixed on entry so that buying does not lower it. With 10000 gold
    // and the cheapest hero at 5500, the share is 4000 and the hero's price wins: 4500 may be
    // spent.
    const double floor = std::max(data.GetGold() * kGoldKept, SavedForTheTavern(HireHeroDlg::kGold));
    BuyWhatHelps(floor);
    // Beaten, the player pays for new stock while the purse allows, for the books it may bring.
    for (int stock = 0; hard_pressed && stock < kMostNewStocks; ++stock) {
        const double gold = data.GetGold();
        if (gold - ShopDlg::RefreshCost(data.GetHeroAvgLevel()) < floor) break;
        Tap("shop_refresh", 0.6f);
        if (Shown("shop_confirm")) Tap("shop_confirm_ok", 0.6f);
        // If the gold did not fall, no stock was paid for, and another try is not made.
        if (data.GetGold() >= gold) break;
        _tally.gold_spent += gold - data.GetGold();
        ++_tally.new_stocks;
        BuyWhatHelps(floor);
    }
    Close("shop");
    _driver.Wait(4);  // what was bought falls at the hero's feet
    MistShop();
}

// Goes over the offers once, and buys those worth having while at least `floor` gold remains.
void HomeChores::BuyWhatHelps(double floor) {
    const DataControl& data = *DataControl::Instance();
    const int level = data.GetHeroAvgLevel();
    const MaterialBag& bag = *MaterialBag::Instance();
    for (int index = 0; index < ShopDlg::kOffers; ++index) {
        const std::string name = fmt::format("shop/offer{}", index);
        if (!_driver.Find(name)) continue;
        const auto* offer = _driver.Get(name).Get<RewardItemControl>();
        if (!offer || !offer->IsOffer() || offer->IsSoldout() || offer->coin_type() != eShopCoinType::Gold) continue;
        // The purse is read anew for each offer, so earlier purchases count. With a floor of 4000
        // and 6000 in hand, an offer at 1500 passes and leaves 4500; one at 600 is then skipped,
        // as it would leave 3900.
        if (data.GetGold() - offer->Price() < floor) continue;
        // Borrowed from the offer. The casts below sort it by kind, and a null or any other kind
        // of item leaves `wanted` false.
        const ItemBase* item = offer->GetItem().get();
        bool wanted = false;
        std::string buy;
        if (const auto* piece = dynamic_cast<const Equipment*>(item)) {
            // A blue piece or better that the team can wear now, while the bag has room for it.
            wanted = piece->_data._quality >= 3 && piece->_data.RequireLv() <= level &&
                     !EquipmentBag::Instance()->IsFull(kRoomForForging);
            buy = "equipment_buy";
        } else if (const auto* mat = dynamic_cast<const EquipMatItem*>(item)) {
            using enum eEquipMatItemType;
            // Books are taken without a limit, potions only until the bag holds kPotionsWanted.
            wanted =
                mat->_type == Other_ExpBook || mat->_type == Other_ExpBook2 ||
                (mat->_type == Other_ShengMingYaoShui && bag.GetItemCount(Other_ShengMingYaoShui) < kPotionsWanted);
            buy = "material_buy";
        }
        if (!wanted) continue;
        const double gold = data.GetGold();
        Tap(name, 0.6f);
        if (Reachable(buy)) Tap(buy, 0.6f);
        if (data.GetGold() < gold) {
            _tally.gold_spent += gold - data.GetGold();
            ++_tally.bought;
        }
        // A popup left open could cover the next offer, so both are looked for whether or not the
        // purchase went through.
        for (const char* popup : {"equipment_popup", "material_popup"}) {
            if (Shown(popup)) Close(popup);
        }
    }
}

// The mist trader's first pack, of books and gold, for diamonds that the dailies earned.
void HomeChores::MistShop() {
    const int diamonds = DataControl::Instance()->GetDiamond();
    const auto& built = MistShopDlg::Instance()->_items;
    // Saves the walk when the price is already known and would eat into the savings: 300 diamonds
    // less a pack at 100 leave 200, too few beside a hero at 250. While the list is empty no price
    // is known, so the player goes to look.
    if (!built.empty() && built[0] && diamonds - built[0]->_price < SavedForTheTavern(HireHeroDlg::kDiamonds)) return;
    _walk("mist_trader");
    _driver.WaitUntil([&] { return Shown("mist_shop"); }, "the mist trader's packs");
    _driver.Wait(0.6f);
    // Looked at again with the dialog open, since the list may have been empty before the walk;
    // the savings are therefore tested here too.
    const auto& packs = MistShopDlg::Instance()->_items;
    if (!packs.empty() && packs[0] && packs[0]->_cur_left_time > 0 &&
        diamonds - packs[0]->_price >= SavedForTheTavern(HireHeroDlg::kDiamonds)) {
        Tap("mist_offer0", 0.6f);
        if (Reachable("mist_confirm_buy")) Tap("mist_confirm_buy", 1.5f);
        if (DataControl::Instance()->GetDiamond() < diamonds) {
            _tally.diamonds_spent += diamonds - DataControl::Instance()->GetDiamond();
            ++_tally.packs;
        }
        if (Shown("mist_confirm")) Close("mist_confirm");
    }
    // The rewards go first, because Close needs a button that a touch can reach, and they may lie
    // over the shop.
    for (const char* dialog : {"got_rewards", "mist_shop"}) {
        if (Shown(dialog)) Close(dialog);
    }
    _driver.Wait(2);
}

void HomeChores::Forge() {
    if (EquipmentBag::Instance()->IsFull(kRoomForForging)) return;
    _walk("forge_smith");
    _driver.WaitUntil([&] { return Shown("forge"); }, "the forge");
    _driver.Wait(0.6f);
    ForgeDlg& forge = *ForgeDlg::Instance();
    for (int strike = 0; strike < kMostStrikes && !EquipmentBag::Instance()->IsFull(kRoomForForging); ++strike) {
        // The tab follows the pieces forged so far: after 4 pieces, 4 % 3 is 1, the offhand tab. A
        // strike that fails adds nothing, so the next visit begins with the same tab.
        Tap(kForgeTabs[_tally.forged % kForgeTabs.size()], 0.4f);
        Tap("forge_auto", 0.6f);
        // Still short of the full measure after the automatic filling, the forge cannot be struck,
        // and the visit ends.
        if (forge.progress() < static_cast<float>(forge.GetForgeMax())) break;
        // Counted after the filling, so that the comparison below sees the strike alone.
        const auto pieces = EquipmentBag::Instance()->GetBagItemCount();
        Tap("forge_do", 1);
        if (Shown("equipment_popup")) Close("equipment_popup");
        if (EquipmentBag::Instance()->GetBagItemCount() <= pieces) break;
        ++_tally.forged;
    }
    Close("forge");
}

std::string HomeChores::Summary() const {
    const Tally& t = _tally;
    // The arguments follow the placeholders, not the order of Tally's fields; a new figure must go
    // into both lists at the same place.
    return fmt::format(
        "{} days: {} signed on the calendar and {} of its milestones, {} daily quests paid, {} daily enemies beaten, "
        "{} visits to the cauldron and {} soul boxes opened; {} goods bought for {:.0f} gold, {} mist packs for {} "
        "diamonds; {} new stocks paid for; {} pieces forged",
        t.days, t.signed_days, t.milestones, t.quests, t.day_enemies, t.cauldron_visits, t.boxes_opened, t.bought,
        t.gold_spent, t.packs, t.diamonds_spent, t.new_stocks, t.forged);
}

// Reach gives a point only where a touch gets to the widget, so a missing or covered one fails the
// run instead of pressing whatever lies over it. The wait lets the game run on before the caller
// reads the result.
void HomeChores::Tap(std::string_view name, float then) {
    _driver.Tap(_driver.Reach(name));
    _driver.Wait(then);
}

// Answers false for a missing object instead of throwing, so it can be polled in WaitUntil. An
// object without a Widget does not count.
bool HomeChores::Shown(std::string_view name) const {
    Object* found = _driver.Find(name);
    return found && found->Get<Widget>() && probe::IsVisible(*found);
}

// Tests the centre, where Tap would press. A hit on something inside the widget counts, while
// another widget lying over it does not.
bool HomeChores::Reachable(std::string_view name) const {
    if (!Shown(name)) return false;
    const Object* hit = probe::HitTest(probe::ScreenRect(*_driver.Find(name)).centre());
    return hit && hit->IsWithin(*_driver.Find(name));
}

// Relies on the naming of the buttons: "shop" is closed by "shop_close". A dialog still up after 5
// seconds fails the run.
void HomeChores::Close(const std::string& dialog) {
    Tap(dialog + "_close", 0.4f);
    _driver.WaitUntil([&] { return !Shown(dialog); }, dialog + " to close", 5);
}
