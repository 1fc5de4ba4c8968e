/*
 * Checks the product catalogue against literal values: an id goes in, and a price, title, final
 * id, receipt id or grant comes out. The lookups take the variant numbers as an argument, so no
 * scene is started and a new case is one more table row. The first test uses hand-written ids with
 * near misses among them, the second walks the catalogue's own product list and checks that the
 * lookups agree on each entry, and the third covers gift names, which are a separate set of keys
 * from the store ids.
 */
#include "shop/pay/product_catalogue.h"

#include <gtest/gtest.h>

namespace {

using catalogue::eGrant;

TEST(Catalogue, PricesTitlesAndFinalIdsAreExact) {
    struct Case {
        const char* id;
        int price;
        const char* title;
    };
    // An id has to match exactly: another letter case, a trailing space or a missing prefix gives
    // the fallback price 999 and the title "unknown". Price and title are looked up apart, so one
    // can miss alone: "Vellmoor_FirstBuy68_9" still costs 68 but is "unknown", while
    // "Vellmoor_FirstBuy68_10" misses both.
    for (const Case& c : std::vector<Case>{{"Vellmoor_Buy648", 648, "紫晶：648元"},
                                           {"Buy648", 999, "unknown"},
                                           {"vellmoor_Buy648", 999, "unknown"},
                                           {"Vellmoor_FirstBuy68_9", 68, "unknown"},
                                           {"Vellmoor_FirstBuy68_0", 68, "紫晶：首充68元"},
                                           {"Vellmoor_FirstBuy68_7", 68, "特惠活动（7）"},
                                           {"Vellmoor_FirstBuy68_8", 68, "特惠活动（8）"},
                                           {"Vellmoor_Order", 30, "月卡"},
                                           {"Vellmoor_First328_YY", 328, "永夜礼遇"},
                                           {"", 999, "unknown"},
                                           {"Vellmoor_FirstBuy6", 6, "紫晶：首充6元"},
                                           {"Vellmoor_FirstBuy68", 68, "紫晶：首充68元"},
                                           {"Vellmoor_FirstBuy68_1", 68, "特惠活动（1）"},
                                           {"Vellmoor_FirstBuy68_6", 68, "特惠活动（6）"},
                                           {"Vellmoor_First328", 328, "紫晶：首充328元"},
                                           {"Vellmoor_Buy12", 12, "紫晶：12元"},
                                           {"Vellmoor_Buy30", 30, "紫晶：30元"},
                                           {"Vellmoor_Buy68", 68, "紫晶：68元"},
                                           {"Vellmoor_Buy328", 328, "紫晶：328元"},
                                           {"Vellmoor_buy648", 999, "unknown"},
                                           {"Vellmoor_Buy648 ", 999, "unknown"},
                                           {"Vellmoor_FirstBuy68_10", 999, "unknown"},
                                           {"Vellmoor_Buy100", 999, "unknown"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(catalogue::GetPayPrice(c.id), c.price);
        EXPECT_EQ(catalogue::GetPayTitle(c.id), c.title);
    }
    // The final id takes a suffix just for a variant that has one, while the receipt id appends
    // the number as it is. With buy68 at 9 the final id stays "Vellmoor_FirstBuy68" and the
    // receipt id ends in "_9"; with buy328 at 1 they end in "_YY" and "_1". An id that already has
    // its suffix passes through both unchanged.
    struct Final {
        const char* id;
        int buy68, buy328;
        const char* final_id;
        const char* receipt;
    };
    for (const Final& c : std::vector<Final>{
             {"Vellmoor_FirstBuy68", 3, 0, "Vellmoor_FirstBuy68_3", "Vellmoor_FirstBuy68_3"},
             {"Vellmoor_FirstBuy68", 0, 0, "Vellmoor_FirstBuy68", "Vellmoor_FirstBuy68_0"},
             {"Vellmoor_FirstBuy68", 8, 0, "Vellmoor_FirstBuy68_8", "Vellmoor_FirstBuy68_8"},
             {"Vellmoor_FirstBuy68", 9, 0, "Vellmoor_FirstBuy68", "Vellmoor_FirstBuy68_9"},
             {"Vellmoor_First328", 0, 1, "Vellmoor_First328_YY", "Vellmoor_First328_1"},
             {"Vellmoor_First328", 0, 0, "Vellmoor_First328", "Vellmoor_First328_0"},
             {"Vellmoor_First328_YY", 0, 1, "Vellmoor_First328_YY", "Vellmoor_First328_YY"},
             {"Vellmoor_FirstBuy68_3", 5, 1, "Vellmoor_FirstBuy68_3", "Vellmoor_FirstBuy68_3"},
             {"Vellmoor_FirstBuy68", 1, 0, "Vellmoor_FirstBuy68_1", "Vellmoor_FirstBuy68_1"},
             {"Vellmoor_FirstBuy68", 10, 0, "Vellmoor_FirstBuy68", "Vellmoor_FirstBuy68_10"},
             {"Vellmoor_FirstBuy68", -1, 0, "Vellmoor_FirstBuy68", "Vellmoor_FirstBuy68_-1"},
             {"Vellmoor_First328", 0, 2, "Vellmoor_First328", "Vellmoor_First328_2"},
             {"Vellmoor_Buy328", 5, 1, "Vellmoor_Buy328", "Vellmoor_Buy328"},
             {"Foo", 5, 1, "Foo", "Foo"},
         }) {
        SCOPED_TRACE(c.id);
        const catalogue::Variants variants{c.buy68, c.buy328};
        EXPECT_EQ(catalogue::GetFinalPayItem(c.id, variants), c.final_id);
        EXPECT_EQ(catalogue::ReceiptId(c.id, variants), c.receipt);
    }
}

TEST(Catalogue, EachStoreProductPaysItsOwnPriceAndEarnsItsOwnGrant) {
    int seen = 0;
    // The loop variable must stay a reference, because the last check compares its address with
    // the pointer FindStoreProduct returns; a copy would never match.
    for (const catalogue::StoreProduct& product : catalogue::StoreProducts()) {
        SCOPED_TRACE(std::string(product.ready_id));
        ++seen;
        // Both spending gates see the same price.
        EXPECT_EQ(catalogue::GetPayPrice(product.ready_id), product.price);
        // The title is asked for by the final id, since the base id alone names the plain product:
        // "Vellmoor_FirstBuy68" with type 3 becomes "Vellmoor_FirstBuy68_3", which is titled pack
        // 3. A product without a type counts as 0 and gets no suffix.
        EXPECT_EQ(catalogue::GetPayTitle(catalogue::GetFinalPayItem(
                      product.base_id, {product.buy68_type.value_or(0), product.buy328_type.value_or(0)})),
                  product.title);
        const catalogue::Variants variants{product.buy68_type.value_or(0), product.buy328_type.value_or(0)};
        // Confirmed under the base id with this run's variant, or under the final id after a restart.
        EXPECT_EQ(catalogue::GrantFor(product.base_id, variants), product.grant);
        // No variants are passed here, so the suffix in the final id has to settle the grant by
        // itself.
        EXPECT_EQ(catalogue::GrantFor(catalogue::GetFinalPayItem(product.base_id, variants), {}), product.grant);
        EXPECT_EQ(catalogue::FindStoreProduct(product.ready_id), &product);
    }
    // Without this count an empty product list would pass the loop unnoticed. Adding or removing a
    // store product means changing the number.
    EXPECT_EQ(seen, 16);
    // The limited pack bought by the button ending in 2 is paid as pack 3.
    const auto* pack = catalogue::FindStoreProduct("Vellmoor_FirstBuy68_2");
    // Two numberings meet in a limited pack: the ready id and the grant's name count from 0, the
    // type and the title from 1. So "_2" goes with HD68_2, type 3 and the title of pack 3.
    EXPECT_EQ(pack->base_id, "Vellmoor_FirstBuy68");
    EXPECT_EQ(pack->title, "特惠活动（3）");
    EXPECT_EQ(pack->buy68_type, 3);
    EXPECT_EQ(pack->grant, eGrant::HD68_2);
    for (const char* id :
         {"Vellmoor_FirstBuy68_0", "Vellmoor_FirstBuy68_7", "Vellmoor_FirstBuy68_9", "Vellmoor_X", ""}) {
        // Having a price or a title does not mean having a grant: "Vellmoor_FirstBuy68_7" costs 68
        // and has a title in the first test, yet grants nothing.
        EXPECT_FALSE(catalogue::GrantFor(id, {}).has_value()) << id;
    }
    // The same text is a valid final id, that of pack 6, but no product has it as its ready id.
    EXPECT_EQ(catalogue::FindStoreProduct("Vellmoor_FirstBuy68_6"), nullptr);
    // A bare 68-yuan id outside the limited packs' variants is the first-buy pack; the plain 328 diamonds are never
    // taken for a 328-yuan pack.
    struct Confirmed {
        const char* id;
        int buy68, buy328;
        eGrant grant;
    };
    // A bare base id with type 7 or 10 falls back to the first-buy grant, unlike the id that
    // spells out "_7" and grants nothing. Types 1 and 6 give HD68_0 and HD68_5, one less than the
    // type.
    for (const Confirmed& c : std::vector<Confirmed>{{"Vellmoor_FirstBuy68", 7, 0, eGrant::First68},
                                                     {"Vellmoor_FirstBuy68", 10, 0, eGrant::First68},
                                                     {"Vellmoor_FirstBuy68", 1, 0, eGrant::HD68_0},
                                                     {"Vellmoor_FirstBuy68", 6, 0, eGrant::HD68_5},
                                                     {"Vellmoor_Buy328", 0, 1, eGrant::Buy328},
                                                     {"Vellmoor_First328_YY", 0, 0, eGrant::Buy328YY}}) {
        EXPECT_EQ(catalogue::GrantFor(c.id, {c.buy68, c.buy328}), c.grant) << c.id << " " << c.buy68;
    }
}

TEST(Catalogue, GiftNamesGrantAsTheCheckInsTableSays) {
    struct Case {
        const char* name;
        std::optional<eGrant> grant;
    };
    // Gift names drop the prefix and follow their own rule for the bare 68 id: "FirstBuy68" grants
    // nothing and "FirstBuy68_0" is the first-buy pack, the reverse of the store ids, where the
    // bare one grants and "_0" does not.
    for (const Case& c : std::vector<Case>{{"FirstBuy6", eGrant::First6},
                                           {"FirstBuy68_0", eGrant::First68},
                                           {"FirstBuy68_1", eGrant::HD68_0},
                                           {"FirstBuy68_6", eGrant::HD68_5},
                                           {"First328", eGrant::First328},
                                           {"First328_YY", eGrant::Buy328YY},
                                           {"Order", eGrant::YueKa},
                                           {"Buy648", eGrant::Buy648},
                                           {"FirstBuy68", std::nullopt},
                                           {"FirstBuy68_7", std::nullopt},
                                           {"buy648", std::nullopt},
                                           {"Vellmoor_Buy68", std::nullopt}}) {
        EXPECT_EQ(catalogue::GrantForGiftName(c.name), c.grant) << c.name;
    }
}

}  // namespace
