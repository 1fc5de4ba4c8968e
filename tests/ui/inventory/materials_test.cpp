#include <gmock/gmock.h>

#include "core/data_control.h"
#include "core/dlg_all.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "support/game_test.h"
#include "support/taps.h"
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

TEST_F(MaterialScreensTest, AnOfferIsPaidInItsCurrencyAndArrivesAsAnUnlockedCopy) {
    Play();
    SingleMatShow& popup = *SingleMatShow::Instance();
    DataControl& data = *DataControl::Instance();
    std::vector<eShopCoinType> bought;
    popup._offer_bought.Connect(*this, [&](Component*, eShopCoinType coin) { bought.push_back(coin); });
    for (const eShopCoinType coin : {eShopCoinType::Gold, eShopCoinType::Diamond}) {
        const auto offer = Stack(Gem_Red, 3);
        offer->_locked = true;
        const double price = ItemBase::GetSellValue(offer.get(), coin);
        const auto pay = [&](double amount) {
            coin == eShopCoinType::Gold ? data.SetGold(amount) : data.SetDiamond(static_cast<int>(amount));
        };
        const auto balance = [&] { return coin == eShopCoinType::Gold ? data.GetGold() : data.GetDiamond(); };
        for (const double held : {price - 1, price}) {
            pay(held);
            popup.Show(offer, EquipmentItemBottomBtnType::None);
            popup.ShowAsShopItem(coin, nullptr);
            Step();
            ASSERT_TRUE(Click("material_buy"));
            Step();
            EXPECT_FALSE(popup._dlg->active());
        }
        EXPECT_EQ(balance(), 0);
        ASSERT_TRUE(RunUntil([&] { return bag().GetItemCount(Gem_Red) == 3; }, 20)) << EnumName(coin);
        EXPECT_FALSE(bag().GetItemByType(Gem_Red)->_locked);
        EXPECT_NE(bag().GetItemByType(Gem_Red), offer);
        bag().RemoveItem(Gem_Red, 3);
    }
    EXPECT_THAT(bought, testing::ElementsAre(eShopCoinType::Gold, eShopCoinType::Diamond));
}

TEST_F(MaterialScreensTest, AReturnScrollTakesTheTeamHomeAndIsSpentOnce) {
    Play();
    MapControl& map = *MapControl::Instance();
    map.MoveToMap("0_1", false);
    Step();
    const auto scrolls = Stack(Other_HuiChengJuanZhou, 1);
    bag().AddItem(scrolls, false);
    DlgAll::Instance()->OnClickOpenDlg(0);
    SingleMatShow::Instance()->Show(scrolls, EquipmentItemBottomBtnType::Sell);
    Step();
    ASSERT_TRUE(Click("material_use"));
    EXPECT_EQ(bag().GetItemCount(Other_HuiChengJuanZhou), 0);
    EXPECT_FALSE(SingleMatShow::Instance()->_dlg->active());
    EXPECT_FALSE(DlgAll::Instance()->_dlg->active());
    ASSERT_TRUE(RunUntil([&] { return map._cur_map_index == "0_0"; }, 20));

    // The pop-up of a stack that has been spent meanwhile goes nowhere.
    map.MoveToMap("0_1", false);
    SingleMatShow::Instance()->Show(scrolls, EquipmentItemBottomBtnType::Sell);
    SingleMatShow::Instance()->OnClickUse();
    RunFor(3);
    EXPECT_EQ(map._cur_map_index, "0_1");
}

}  // namespace
