#include <gmock/gmock.h>

#include "core/data_control.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "support/game_test.h"
#include "ui/inventory/materials/item_manager.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "units/char_control.h"
#include "world/map/map_control.h"

namespace {

using enum eEquipMatItemType;

class MaterialScreensTest : public GameTest {
protected:
    static MaterialBag& bag() { return *MaterialBag::Instance(); }
    static auto Stack(eEquipMatItemType type, int count) { return EquipMatItem::GenerateEquipMatByType(type, count); }
};

TEST_F(MaterialScreensTest, APotionGainedSinceTheBarOpenedIsDrunkWhereAllowedAndNeeded) {
    ItemManager& bar = *ItemManager::Instance();
    CharControl& hero = *DataControl::Instance()->_heros[0];
    MapControl::Instance()->_map_heros = {Ref<CharControl>(&hero)};
    bag().AddItem(Stack(Other_ShengMingYaoShui, 2), false);
    hero._charState._hp = 1;

    bar.SetConsumeItemMapEnable(false);
    EXPECT_FALSE(bar.UseItem(Other_ShengMingYaoShui));
    bar.SetConsumeItemMapEnable(true);
    EXPECT_TRUE(bar.UseItem(Other_ShengMingYaoShui));
    EXPECT_EQ(hero._charState._hp, hero._charAttribute.Life());
    EXPECT_FALSE(bar.UseItem(Other_ShengMingYaoShui));
    EXPECT_EQ(bag().GetItemCount(Other_ShengMingYaoShui), 1);

    bar.SetupItem({});
    EXPECT_EQ(bar._bag_items[0]->GetItem()->_count, 0);
}

TEST_F(MaterialScreensTest, APotionPickedUpWhileTheBarIsOpenIsCountedAtOnce) {
    ItemManager& bar = *ItemManager::Instance();
    bar.SetupItem({});
    bag().AddItem(Stack(Other_NuQiYaoShui, 3), true);
    bag().AddItem(Stack(Other_NuQiYaoShui, 2), true);
    bag().AddItem(Stack(ShouGu, 4), true);
    for (const auto& slot : bar._bag_items) {
        EXPECT_EQ(slot->GetItem()->_count, slot->GetItem()->_type == Other_NuQiYaoShui ? 5 : 0);
    }
}

TEST_F(MaterialScreensTest, OnlyWhatTheBagHoldsIsSold) {
    SingleMatShow& popup = *SingleMatShow::Instance();
    const double gold = DataControl::Instance()->GetGold();
    const auto sell_four = [&] {
        popup.Show(Stack(Other_FaLiYaoShui, 8), EquipmentItemBottomBtnType::Sell);
        popup.OnClickSell();
        popup.OnClickConfirmSell();
    };
    bag().AddItem(Stack(Other_FaLiYaoShui, 3), false);
    sell_four();
    EXPECT_EQ(bag().GetItemCount(Other_FaLiYaoShui), 3);
    EXPECT_EQ(DataControl::Instance()->GetGold(), gold);

    bag().AddItem(Stack(Other_FaLiYaoShui, 2), false);
    sell_four();
    EXPECT_EQ(bag().GetItemCount(Other_FaLiYaoShui), 1);
    EXPECT_GT(DataControl::Instance()->GetGold(), gold);
}

TEST_F(MaterialScreensTest, ThornsAreNotBoughtBeyondTheirCap) {
    bag().AddItem(Stack(XianRenZhangDeCi, DataControl::Instance()->_maxXianRenZhangCiCount - 4), false);
    SingleMatShow::BuyItem(*Stack(XianRenZhangDeCi, 5), eShopCoinType::Gold, nullptr);
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_item_max")));
}

}  // namespace
