/*
 * Maps product ids between the forms in which they are bought, paid, recorded and granted. Two
 * shared ids stand for several goods each, and the Variants passed in tell which one is meant; the
 * other ids speak for themselves. Prices and titles are looked up by paid id in one table, while
 * the second ties each store button to its paid id, variant and grant. The functions keep no
 * state, so the caller must pass the variants that belong to the purchase.
 */
#include "shop/pay/product_catalogue.h"

#include <algorithm>

namespace catalogue {

namespace {

// A row for an id that can be paid, which need not have a store button: "Vellmoor_FirstBuy68_7"
// has a price here but no product in kStore.
struct Entry {
    std::string_view id;
    int price;
    std::string_view title;  // empty: none
};

// The titles are the providers' own texts, with full-width punctuation.
constexpr Entry kCatalogue[] = {
    {"Vellmoor_Order", 30, "月卡"},
    {"Vellmoor_FirstBuy6", 6, "紫晶：首充6元"},
    {"Vellmoor_FirstBuy68", 68, "紫晶：首充68元"},
    {"Vellmoor_FirstBuy68_0", 68, "紫晶：首充68元"},
    {"Vellmoor_FirstBuy68_1", 68, "特惠活动（1）"},
    {"Vellmoor_FirstBuy68_2", 68, "特惠活动（2）"},
    {"Vellmoor_FirstBuy68_3", 68, "特惠活动（3）"},
    {"Vellmoor_FirstBuy68_4", 68, "特惠活动（4）"},
    {"Vellmoor_FirstBuy68_5", 68, "特惠活动（5）"},
    {"Vellmoor_FirstBuy68_6", 68, "特惠活动（6）"},
    {"Vellmoor_FirstBuy68_7", 68, "特惠活动（7）"},
    {"Vellmoor_FirstBuy68_8", 68, "特惠活动（8）"},
    {"Vellmoor_FirstBuy68_9", 68, ""},
    {"Vellmoor_First328", 328, "紫晶：首充328元"},
    {"Vellmoor_First328_YY", 328, "永夜礼遇"},
    {"Vellmoor_Buy12", 12, "紫晶：12元"},
    {"Vellmoor_Buy30", 30, "紫晶：30元"},
    {"Vellmoor_Buy68", 68, "紫晶：68元"},
    {"Vellmoor_Buy328", 328, "紫晶：328元"},
    {"Vellmoor_Buy648", 648, "紫晶：648元"},
};

// Matches the whole id exactly. The pointer refers to the constant table, so it stays valid; null
// means an unknown id.
const Entry* Find(std::string_view id) {
    const auto* entry = std::ranges::find(kCatalogue, id, &Entry::id);
    return entry == std::end(kCatalogue) ? nullptr : entry;
}

constexpr std::string_view kShared68 = "Vellmoor_FirstBuy68", kShared328 = "Vellmoor_First328";

// A limited pack n (1 to 6) is bought by the button ending in n - 1, and paid and recorded as the id ending in n.
constexpr std::array<StoreProduct, kGrantCount> kStore = {{
    {"Vellmoor_Order", "Vellmoor_Order", "月卡", 30, {}, {}, eGrant::YueKa},
    {"Vellmoor_FirstBuy6", "Vellmoor_FirstBuy6", "紫晶：首充6元", 6, {}, {}, eGrant::First6},
    {"Vellmoor_FirstBuy68", kShared68, "紫晶：首充68元", 68, 0, {}, eGrant::First68},
    {"Vellmoor_First328", kShared328, "紫晶：首充328元", 328, {}, 0, eGrant::First328},
    {"Vellmoor_First328_YY", kShared328, "永夜礼遇", 328, {}, 1, eGrant::Buy328YY},
    {"Vellmoor_FirstBuy68_0", kShared68, "特惠活动（1）", 68, 1, {}, eGrant::HD68_0},
    {"Vellmoor_FirstBuy68_1", kShared68, "特惠活动（2）", 68, 2, {}, eGrant::HD68_1},
    {"Vellmoor_FirstBuy68_2", kShared68, "特惠活动（3）", 68, 3, {}, eGrant::HD68_2},
    {"Vellmoor_FirstBuy68_3", kShared68, "特惠活动（4）", 68, 4, {}, eGrant::HD68_3},
    {"Vellmoor_FirstBuy68_4", kShared68, "特惠活动（5）", 68, 5, {}, eGrant::HD68_4},
    {"Vellmoor_FirstBuy68_5", kShared68, "特惠活动（6）", 68, 6, {}, eGrant::HD68_5},
    {"Vellmoor_Buy12", "Vellmoor_Buy12", "紫晶：12元", 12, {}, {}, eGrant::Buy12},
    {"Vellmoor_Buy30", "Vellmoor_Buy30", "紫晶：30元", 30, {}, {}, eGrant::Buy30},
    {"Vellmoor_Buy68", "Vellmoor_Buy68", "紫晶：68元", 68, {}, {}, eGrant::Buy68},
    {"Vellmoor_Buy328", "Vellmoor_Buy328", "紫晶：328元", 328, {}, {}, eGrant::Buy328},
    {"Vellmoor_Buy648", "Vellmoor_Buy648", "紫晶：648元", 648, {}, {}, eGrant::Buy648},
}};

// Indexed by variant minus one: variant 1 is HD68_0 and variant 6 is HD68_5.
constexpr eGrant kLimited[] = {eGrant::HD68_0, eGrant::HD68_1, eGrant::HD68_2,
                               eGrant::HD68_3, eGrant::HD68_4, eGrant::HD68_5};

}  // namespace

// An unknown id counts as 999, and PayFlow adds that figure to the paid total.
int GetPayPrice(std::string_view buy_id) {
    const Entry* entry = Find(buy_id);
    return entry ? entry->price : 999;
}

std::string GetPayTitle(std::string_view buy_id) {
    const Entry* entry = Find(buy_id);
    return entry && !entry->title.empty() ? std::string(entry->title) : "unknown";
}

// Variant 3 turns "Vellmoor_FirstBuy68" into "Vellmoor_FirstBuy68_3", while variant 0 or one above
// 8 leaves it bare. An id that already has its suffix passes through unchanged.
std::string GetFinalPayItem(std::string_view buy_id, const Variants& variants) {
    std::string id(buy_id);
    if (id == kShared68 && variants.buy68_type >= 1 && variants.buy68_type <= 8) {
        id += "_" + std::to_string(variants.buy68_type);
    }
    if (id == kShared328 && variants.buy328_type == 1) id = "Vellmoor_First328_YY";
    return id;
}

// Unlike the final pay id, the record always gets a number, even 0: the first 68-yuan purchase
// becomes "Vellmoor_FirstBuy68_0", and variant 1 of the 328 id ends in "_1", not "_YY".
std::string ReceiptId(std::string_view buy_id, const Variants& variants) {
    std::string id(buy_id);
    if (id == kShared68) id += "_" + std::to_string(variants.buy68_type);
    if (id == kShared328) id += "_" + std::to_string(variants.buy328_type);
    return id;
}

const std::array<StoreProduct, kGrantCount>& StoreProducts() {
    return kStore;
}

// Looks up the button's id, not the paid one: "Vellmoor_FirstBuy68_2" finds the pack with variant
// 3.
const StoreProduct* FindStoreProduct(std::string_view ready_id) {
    const auto* product = std::ranges::find(kStore, ready_id, &StoreProduct::ready_id);
    return product == kStore.end() ? nullptr : product;
}

// The result is dereferenced without a test for the end, so each eGrant value passed in needs a
// row in kStore.
const StoreProduct& ProductOf(eGrant grant) {
    return *std::ranges::find(kStore, grant, &StoreProduct::grant);
}

// Takes paid ids, whose numbers run one ahead of the buttons': "Vellmoor_FirstBuy68_2" gives
// HD68_1 here, though the button of that name sells HD68_2. Mixing the two forms grants the
// neighbouring pack.
std::optional<eGrant> GrantFor(std::string_view id, const Variants& variants) {
    if (id == kShared68) {
        const int n = variants.buy68_type;
        // A variant outside 1 to 6 falls back to the first-buy pack.
        return n >= 1 && n <= 6 ? kLimited[n - 1] : eGrant::First68;
    }
    if (id == kShared328) return variants.buy328_type == 1 ? eGrant::Buy328YY : eGrant::First328;
    // Accepts exactly one character after the underscore. The digits 1 to 6 name packs; "_0" and
    // "_7" to "_9" grant nothing.
    if (id.size() == kShared68.size() + 2 && id.starts_with(kShared68) && id[kShared68.size()] == '_') {
        const char digit = id.back();
        if (digit >= '1' && digit <= '6') return kLimited[digit - '1'];
        return std::nullopt;
    }
    // Needs its own line, since this product's base id is the shared one and the loop below would
    // not find it.
    if (id == "Vellmoor_First328_YY") return eGrant::Buy328YY;
    for (const StoreProduct& product : kStore) {
        if (product.base_id == id && product.base_id == product.ready_id) return product.grant;
    }
    return std::nullopt;
}

std::optional<eGrant> GrantForGiftName(std::string_view name) {
    // The shared 68-yuan id is no gift name by itself: its first-buy pack is named with the digit 0.
    if (name == "FirstBuy68_0") return eGrant::First68;
    // Must come before GrantFor, which always answers the bare shared id with some pack.
    if (name == "FirstBuy68") return std::nullopt;
    // Default variants keep the player's latest purchase choice out of it. "FirstBuy68_3" gives
    // HD68_2, as for a paid id.
    return GrantFor(std::string(kPrefix) + std::string(name), {});
}

}  // namespace catalogue
