/*
 * Checks how a shop's stock is written to the key-value store and read back. SetShopItems writes
 * one state text of tokens, m for a material, e for equipment and h for a soul, next to one text
 * for each item and soul, all under a key prefix that may be empty. The getters read the state
 * first and then fetch the numbered keys it calls for, while the Str getters and setters move the
 * same records as texts joined by bars. Several tests write or delete keys directly, so that the
 * state and the keys disagree.
 */
#include "items/storage/storage_test.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre, testing::IsEmpty, testing::SizeIs;

class ShopStockTest : public StorageTest {};

TEST_F(ShopStockTest, AStockComesBackInOrderWithWhatWasSold) {
    const std::vector<std::shared_ptr<ItemBase>> items{Stack(ShouGu, 3), Stack(Gem_Red, 1, 2), Piece(4)};
    const auto sold = Soul(eMoHunType::WangHun, 3, 30);
    sold->_locked = true;
    // The null entry leaves no token and takes no number: the three items give m|m|e and the two
    // souls h|h, so the sold soul, second in its list, lands in shop_mohun_1.
    DataControl::SetShopItems({items[0], nullptr, items[1], items[2]}, {Soul(), sold}, "dia_");
    EXPECT_EQ(Stored("dia_shop_state"), "m|m|e|h|h");
    EXPECT_EQ(Stored("dia_shop_mohun_1"), R"({"mh_type":206,"sold":1})");

    const auto stock = DataControl::GetShopItems("dia_");
    ASSERT_THAT(stock, SizeIs(3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StoredText(*stock[i]), StoredText(*items[i]));
    const auto offers = DataControl::GetShopMoHuns("dia_");
    ASSERT_THAT(offers, SizeIs(2));
    EXPECT_FALSE(offers[0]->_locked);
    EXPECT_TRUE(offers[1]->_locked);
    // The soul went in with 3 stars at level 30, but its record holds just the type and the sold
    // mark, so it comes back like a new one of its type.
    EXPECT_EQ(StoredText(*offers[1]), StoredText(*Soul(eMoHunType::WangHun)));
    EXPECT_THAT(DataControl::GetShopItems(""), IsEmpty());

    DataControl::SetShopItems({Piece()}, {}, "dia_");
    EXPECT_THAT(DataControl::GetShopItems("dia_"), SizeIs(1));
    EXPECT_THAT(DataControl::GetShopMoHuns("dia_"), IsEmpty());
}

TEST_F(ShopStockTest, TheCloudTextsRestoreEquipmentAndSouls) {
    DataControl::SetShopItems({Piece(4), Piece(5)}, {Soul(), Soul(eMoHunType::XueTu)}, "ei_");
    DataControl::SetShopStateStr("", DataControl::GetShopStateStr("ei_"));
    DataControl::SetShopItemStr("", DataControl::GetShopItemStr("ei_"));
    DataControl::SetShopMoHunStr("", DataControl::GetShopMoHunStr("ei_"));
    for (const std::string key : {"shop_state", "shop_item_0", "shop_item_1", "shop_mohun_0", "shop_mohun_1"}) {
        EXPECT_TRUE(store::Has(key));
        EXPECT_EQ(Stored(key), Stored("ei_" + key));
    }
}

TEST_F(ShopStockTest, ADamagedOrMissingSoulIsNotOffered) {
    DataControl::SetShopItems({}, {Soul(), Soul(eMoHunType::XueTu), Soul()}, "");
    // The state still says three souls. The cut-off text at 0 is skipped and reading goes on to 1,
    // then the missing key at 2 ends it, which leaves one offer.
    store::Set("shop_mohun_0", R"({"mh_ty)");
    store::Delete("shop_mohun_2");
    const auto offers = DataControl::GetShopMoHuns("");
    ASSERT_THAT(offers, SizeIs(1));
    EXPECT_EQ(offers[0]->_type, eMoHunType::XueTu);
}

// Items are read at the key of their token's place, souls by a count that stops at the first missing key.
TEST_F(ShopStockTest, TheStateSaysWhichKeysAreRead) {
    const auto stone = Stack(ShouGu, 2);
    const auto piece = Piece();
    DataControl::SetShopStateStr("", "m|h|e");
    store::Set("shop_item_0", StoredText(*stone));
    // The place of the h token. This piece lies at a key that no item token points to, so it must
    // turn up in neither the stock nor the joined text.
    store::Set("shop_item_1", StoredText(*Piece()));
    store::Set("shop_item_2", StoredText(*piece));
    const auto stock = DataControl::GetShopItems("");
    ASSERT_THAT(stock, SizeIs(2));
    EXPECT_EQ(StoredText(*stock[0]), StoredText(*stone));
    EXPECT_EQ(StoredText(*stock[1]), StoredText(*piece));
    EXPECT_EQ(stock[1]->_save_id, -1);
    EXPECT_EQ(DataControl::GetShopItemStr(""), StoredText(*piece));

    // Three h tokens, but key 1 is missing, so the soul at key 2 is not reached and one offer
    // remains.
    DataControl::SetShopStateStr("", "h|h|h");
    store::Set("shop_mohun_0", R"({"mh_type":206,"sold":1})");
    store::Set("shop_mohun_2", R"({"mh_type":8,"sold":0})");
    EXPECT_THAT(DataControl::GetShopMoHuns(""), SizeIs(1));
    EXPECT_EQ(DataControl::GetShopMoHunStr(""), R"({"mh_type":206,"sold":1})");

    // An empty field writes no key, and keys beyond the given fields are left as they are: after
    // "F0" the texts at 2 and 3 still stand.
    DataControl::SetShopItemStr("ei_", "E0||E2");
    store::Set("ei_shop_item_3", "E3");
    DataControl::SetShopItemStr("ei_", "F0");
    EXPECT_EQ(Stored("ei_shop_item_0"), "F0");
    EXPECT_FALSE(store::Has("ei_shop_item_1"));
    EXPECT_EQ(Stored("ei_shop_item_2"), "E2");
    EXPECT_EQ(Stored("ei_shop_item_3"), "E3");
}

TEST_F(ShopStockTest, TheMistShopKeepsItsCounts) {
    EXPECT_THAT(DataControl::GetMistShopState(), IsEmpty());
    DataControl::SetMistShopState({3, -1, 0});
    EXPECT_EQ(Stored("mistshop_state"), "3|-1|0");
    DataControl::SetMistShopState({});
    EXPECT_TRUE(store::Has("mistshop_state"));
    EXPECT_EQ(Stored("mistshop_state"), "");
    // Empty fields are dropped and a field that is no number reads as 0, so the five fields give
    // 2, 0 and -1.
    DataControl::SetMistShopStateStr("|2||x|-1");
    EXPECT_THAT(DataControl::GetMistShopState(), ElementsAre(2, 0, -1));
}

TEST_F(ShopStockTest, AnEmptyStockIsStoredEmptyAndOnlyASoldMarkOf1CountsAsSold) {
    DataControl::SetShopItems({Stack(ShouGu, 1), Piece()}, {}, "dia_");
    // Taken after the first write; the shop writes that follow in this test must leave the save
    // version at this value.
    const int version = SaveVersion();
    DataControl::SetShopItems({}, {}, "dia_");
    EXPECT_TRUE(store::Has("dia_shop_state"));
    EXPECT_EQ(Stored("dia_shop_state"), "");
    // Emptying the stock leaves the old item texts behind. The empty state alone makes the getters
    // return nothing.
    EXPECT_TRUE(store::Has("dia_shop_item_1"));
    EXPECT_THAT(DataControl::GetShopItems("dia_"), IsEmpty());
    EXPECT_THAT(DataControl::GetShopMoHuns("dia_"), IsEmpty());
    EXPECT_EQ(DataControl::GetShopItemStr("dia_"), "");

    DataControl::SetShopStateStr("dia_", "h|h");
    store::Set("dia_shop_mohun_0", R"({"mh_type":5,"sold":2})");
    store::Set("dia_shop_mohun_1", R"({"mh_type":5,"sold":1})");
    const auto offers = DataControl::GetShopMoHuns("dia_");
    ASSERT_THAT(offers, SizeIs(2));
    EXPECT_FALSE(offers[0]->_locked);
    EXPECT_TRUE(offers[1]->_locked);

    // The cloud's text of the equipment leaves the materials out.
    DataControl::SetShopStateStr("ei_", "e|m|e|h");
    for (const auto& [key, text] : {std::pair{"ei_shop_item_0", "A"}, {"ei_shop_item_1", "B"}, {"ei_shop_item_2", "C"}})
        store::Set(key, text);
    // The equipment tokens stand at places 0 and 2, so the text B at the material's place is
    // passed over.
    EXPECT_EQ(DataControl::GetShopItemStr("ei_"), "A|C");
    DataControl::SetShopMoHunStr("ei_", "P||Q");
    EXPECT_EQ(Stored("ei_shop_mohun_0"), "P");
    EXPECT_FALSE(store::Has("ei_shop_mohun_1"));
    EXPECT_EQ(Stored("ei_shop_mohun_2"), "Q");

    DataControl::SetMistShopState({1});
    DataControl::SetShopItemStr("ei_", "A");
    DataControl::SetLastRefreshShopTime(5);
    EXPECT_EQ(SaveVersion(), version);
}

TEST_F(ShopStockTest, RefreshTimesKeepTheirWholeSecondsAndEachSwitchItsOwnKey) {
    EXPECT_EQ(DataControl::GetLastRefreshYSJShopTime(), 0);
    // Too large for 32 bits, so a narrower type anywhere on the way to the store and back would
    // change it.
    DataControl::SetLastRefreshYSJShopTime(63'776'000'000);
    DataControl::SetYSJRefreshTime(3);
    EXPECT_EQ(DataControl::GetLastRefreshYSJShopTime(), 63'776'000'000);
    EXPECT_EQ(store::Get<int64_t>("lastrefreshysjshop"), 63'776'000'000);
    EXPECT_EQ(DataControl::GetLastRefreshShopTime(), 0);
    EXPECT_EQ(DataControl::GetYSJRefreshTime(), 3);
    EXPECT_EQ(DataControl::GetDiamondRefreshTime(), 0);

    store::Set("shop_qr", 2);
    store::Set("yyshop_qr", 1);
    // The switch holds 2, and just 1 counts as on; the quick-buy switch has no key yet and reads
    // as off.
    EXPECT_FALSE(DataControl::GetShopQuickRefresh());
    EXPECT_FALSE(DataControl::GetShopQuickBuy());
    EXPECT_TRUE(DataControl::GetYYShopQuickRefresh());
    DataControl::SetShopQuickBuy(true);
    DataControl::SetYYShopQuickRefresh(false);
    EXPECT_EQ(store::Get<int>("shop_qb"), 1);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store::Get<int>("yyshop_qr", -1), 0);
    EXPECT_EQ(store::Get<int>("shop_qr"), 2);
}

}  // namespace
