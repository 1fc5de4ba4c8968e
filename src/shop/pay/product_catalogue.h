#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// What the diamond store sells for real money: each product's id, price in whole yuan and the title that the payment
// providers show. An id is "Vellmoor_" and a product name, compared exactly.
namespace catalogue {

inline constexpr std::string_view kPrefix = "Vellmoor_";

// 999 for an id that the catalogue does not know.
int GetPayPrice(std::string_view buy_id);
// "unknown" for an id without a title.
std::string GetPayTitle(std::string_view buy_id);

// Which pack runs under a shared id: the 68-yuan id carries the first-buy pack (0) or limited pack 1 to 6, the
// 328-yuan id the first-buy pack (0) or the eternal-night pack (1).
struct Variants {
    int buy68_type = 0;
    int buy328_type = 0;
};
// The id under which the providers and the game server know a payment: the variant folded in.
std::string GetFinalPayItem(std::string_view buy_id, const Variants& variants);
// The purchase record's id: the bare shared ids take "_" and their variant's digit.
std::string ReceiptId(std::string_view buy_id, const Variants& variants);

// The grants of the diamond store, one per product.
enum class eGrant {
    YueKa,
    First6,
    First68,
    First328,
    Buy328YY,
    HD68_0,
    HD68_1,
    HD68_2,
    HD68_3,
    HD68_4,
    HD68_5,
    Buy12,
    Buy30,
    Buy68,
    Buy328,
    Buy648,
};
inline constexpr int kGrantCount = 16;

// A store button's product: what it hands to the purchase, what the pay route gets, and what a confirmation grants.
struct StoreProduct {
    std::string_view ready_id;  // the id that the button starts with
    std::string_view base_id;   // the id, title and price handed to the pay route
    std::string_view title;
    int price;
    std::optional<int> buy68_type, buy328_type;  // the variant that the pay operation sets
    eGrant grant;
};
const std::array<StoreProduct, kGrantCount>& StoreProducts();
// By the id that its button starts with; null outside the sixteen.
const StoreProduct* FindStoreProduct(std::string_view ready_id);
const StoreProduct& ProductOf(eGrant grant);

// The grant that a confirmed id earns, with the variants of this run for the shared ids; none for any other id.
std::optional<eGrant> GrantFor(std::string_view confirmed_id, const Variants& variants);

// The store's products by the gift list's names (the id without its prefix): "FirstBuy68_1" is limited pack 2.
std::optional<eGrant> GrantForGiftName(std::string_view name);

}  // namespace catalogue
