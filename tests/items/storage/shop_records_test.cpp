#include "items/storage/storage_test.h"

namespace {

using enum eEquipMatItemType;
using testing::ElementsAre, testing::IsEmpty, testing::SizeIs;

class ShopStockTest : public StorageTest {};

TEST_F(ShopStockTest, AStockComesBackInOrderWithWhatWasSold) {
    const std::vector<std::shared_ptr<ItemBase>> items{Stack(ShouGu, 3), Stack(Gem_Red, 1, 2), Piece(4)};
    const auto sold = Soul(eMoHunType::WangHun, 3, 30);
    sold->_locked = true;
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
    store::Set("shop_mohun_0", R"({"mh_ty)");
    store::Delete("shop_mohun_2");
    const auto offers = DataControl::GetShopMoHuns("");
    ASSERT_THAT(offers, SizeIs(1));
    EXPECT_EQ(offers[0]->_type, eMoHunType::XueTu);
}

TEST_F(ShopStockTest, TheMistShopKeepsItsCounts) {
    EXPECT_THAT(DataControl::GetMistShopState(), IsEmpty());
    DataControl::SetMistShopState({3, -1, 0});
    EXPECT_EQ(Stored("mistshop_state"), "3|-1|0");
    DataControl::SetMistShopStateStr("|2||x|-1");
    EXPECT_THAT(DataControl::GetMistShopState(), ElementsAre(2, 0, -1));
}

}  // namespace
