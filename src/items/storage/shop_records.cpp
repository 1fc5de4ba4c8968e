/*
 * Stores a shop's stock as one text per entry, under numbered keys that start with the caller's
 * `prefix`. A state string lists the kind of each entry, and reading follows that list to decide
 * which keys to load and as what. Items and souls are numbered separately, each from 0, while
 * their kinds share the one list with the items first. The mist shop keeps just a list of numbers.
 */
#include "core/data/shop_records.h"

#include <fmt/format.h>

#include <algorithm>

#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun.h"
#include "items/storage/store_slots.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"

namespace {

// A stock's state is one of these for each entry. It alone says which keys count: a longer stock may have left more.
constexpr const char* kMaterial = "m";
constexpr const char* kEquipment = "e";
constexpr const char* kSoul = "h";

// Offers are built by the same loaders as bag items, which take a slot number. No slot is numbered
// -1, as slots count from 0.
constexpr int kNotInABag = -1;

std::vector<std::string> Tokens(const std::string& prefix) {
    return Split(ShopRecords::GetShopStateStr(prefix), '|');
}

StoreSlots ItemSlots(const std::string& prefix) {
    return {prefix + "shop_item_"};
}

StoreSlots SoulSlots(const std::string& prefix) {
    return {prefix + "shop_mohun_"};
}

// Counts up to the number of souls listed, but stops at the first missing key: three listed souls
// with keys 0 and 2 present give 1. Readers can therefore rely on each number below the result
// having a key.
int CountSoulOffers(const std::string& prefix) {
    const auto listed = std::ranges::count(Tokens(prefix), kSoul);
    int count = 0;
    while (count < listed && SoulSlots(prefix).Has(count)) ++count;
    return count;
}

void RestoreTexts(const StoreSlots& slots, std::string_view joined) {
    const auto texts = Split(joined, '|');
    for (int id = 0; id < std::ssize(texts); ++id) {
        // A piece's position is its slot number. An empty piece is passed over because `SetText`
        // would take it as an order to delete that slot's key.
        if (!texts[id].empty()) slots.SetText(id, texts[id]);
    }
}

}  // namespace

void ShopRecords::SetShopItems(const std::vector<std::shared_ptr<ItemBase>>& items,
                               const std::vector<std::shared_ptr<MoHun>>& mohuns, const std::string& prefix) {
    std::vector<std::string> tokens;
    for (const auto& item : items) {
        const std::string text = item ? StoredText(*item) : "";
        if (text.empty()) continue;
        // The number comes from the tokens so far and not from the position in `items`, so skipped
        // entries leave no gap. For a null followed by a sword, the sword gets key 0 and token 0,
        // and the two stay aligned for `GetShopItems`.
        ItemSlots(prefix).SetText(static_cast<int>(tokens.size()), text);
        tokens.push_back(dynamic_cast<const Equipment*>(item.get()) ? kEquipment : kMaterial);
    }
    for (int id = 0; id < std::ssize(mohuns); ++id) {
        // A null entry is skipped among the items, but here each pointer has to be valid.
        const MoHun& mohun = *mohuns[id];
        // Only the kind and the sold mark are kept. For a soul on offer, `_locked` means that it
        // is sold.
        const Json offer = Json::MakeObject({{"mh_type", ToInt(mohun._type)}, {"sold", mohun._locked ? 1 : 0}});
        SoulSlots(prefix).SetText(id, offer.Dump());
        tokens.push_back(kSoul);
    }
    // The state is written after the texts it lists. Keys left over from a longer stock remain,
    // but nothing in the new list refers to them.
    SetShopStateStr(prefix, Join(tokens, "|"));
}

std::vector<std::shared_ptr<ItemBase>> ShopRecords::GetShopItems(const std::string& prefix) {
    const auto tokens = Tokens(prefix);
    const StoreSlots slots = ItemSlots(prefix);
    std::vector<std::shared_ptr<ItemBase>> items;
    // The token's position is also the item's key number. With the state "e|m|h", keys 0 and 1 are
    // read as equipment and material, and the soul's token matches neither test.
    for (int id = 0; id < std::ssize(tokens); ++id) {
        if (tokens[id] == kMaterial) items.push_back(EquipMatItem::Load(kNotInABag, slots.Fields(id)));
        if (tokens[id] == kEquipment) items.push_back(std::make_shared<Equipment>(kNotInABag, slots.Fields(id)));
    }
    return items;
}

std::vector<std::shared_ptr<MoHun>> ShopRecords::GetShopMoHuns(const std::string& prefix) {
    std::vector<std::shared_ptr<MoHun>> mohuns;
    for (int id = 0, count = CountSoulOffers(prefix); id < count; ++id) {
        const Json offer = SoulSlots(prefix).Fields(id);
        // A damaged text comes back from `Fields` as an empty object, so its offer is dropped here
        // and the rest still load.
        if (!offer["mh_type"].is_number()) continue;
        // The soul is generated anew from its kind, as nothing else about it was stored; the sold
        // mark is then put back.
        mohuns.push_back(MoHun::GenerateMoHunBuType(static_cast<eMoHunType>(offer["mh_type"].AsInt())));
        mohuns.back()->_locked = offer["sold"].AsInt() == 1;
    }
    return mohuns;
}

void ShopRecords::SetShopStateStr(const std::string& prefix, std::string_view shop_state) {
    WriteString(prefix + "shop_state", shop_state);
}

std::string ShopRecords::GetShopItemStr(const std::string& prefix) {
    const auto tokens = Tokens(prefix);
    std::vector<std::string> texts;
    for (int id = 0; id < std::ssize(tokens); ++id) {
        if (tokens[id] == kEquipment) texts.push_back(ItemSlots(prefix).Text(id));
    }
    return Join(texts, "|");
}

void ShopRecords::SetShopItemStr(const std::string& prefix, std::string_view shop_item_str) {
    RestoreTexts(ItemSlots(prefix), shop_item_str);
}

std::string ShopRecords::GetShopMoHunStr(const std::string& prefix) {
    return SoulSlots(prefix).Page(0, CountSoulOffers(prefix));
}

void ShopRecords::SetShopMoHunStr(const std::string& prefix, std::string_view shop_mohun_str) {
    RestoreTexts(SoulSlots(prefix), shop_mohun_str);
}

std::vector<int> ShopRecords::GetMistShopState() {
    std::vector<int> states;
    for (const std::string& state : Split(GetMistShopStateStr(), '|')) {
        // Text that is no number becomes 0 and so keeps its place: "1|x|2" reads as 1, 0, 2. Empty
        // pieces are dropped, so an empty string gives an empty list.
        if (!state.empty()) states.push_back(ParseNumber<int>(state).value_or(0));
    }
    return states;
}

void ShopRecords::SetMistShopState(const std::vector<int>& states) {
    SetMistShopStateStr(fmt::to_string(fmt::join(states, "|")));
}
