#include "items/materials/equip_mat_item.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "items/equipment/equipment.h"
#include "items/equipment/gem.h"
#include "items/materials/consume_item.h"
#include "platform/base/random.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "support/game_test.h"

namespace {

using enum eEquipMatItemType;
using testing::AllOf, testing::ElementsAre, testing::Ge, testing::HasSubstr, testing::Le;

class MaterialTest : public GameTest {};

std::shared_ptr<EquipMatItem> Stack(eEquipMatItemType type, int star = 0) {
    return EquipMatItem::GenerateEquipMatByType(type, 1, star);
}

std::shared_ptr<EquipMatItem> Read(std::string_view text) {
    return EquipMatItem::Load(7, Json::Parse(text).value());
}

TEST_F(MaterialTest, OnlyGradedKindsKeepTheirStarAndStackByIt) {
    for (const auto type : {None, ShouGu, Gem_Red, YinYangShenShi, HunZhu3}) {
        EXPECT_EQ(Stack(type, 3)->_star, 3);
        EXPECT_FALSE(Stack(type, 2)->IsSame(*Stack(type, 3)));
        EXPECT_TRUE(Stack(type, 3)->IsSame(*Stack(type, 3)));
    }
    EXPECT_EQ(Stack(RuneRed)->_star, 5);
    EXPECT_EQ(Stack(GemIXBag, 8)->_star, 5);
    EXPECT_TRUE(Stack(RuneRed)->IsSame(*Read(R"({"type":100,"star":0})")));
    EXPECT_FALSE(Stack(RuneRed)->IsSame(*Stack(RuneBlue)));
}

TEST_F(MaterialTest, WhatCanBeSoldHasARealPrice) {
    std::set<int> sellable;
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        const auto item = Stack(type);
        if (!item->CanSell()) continue;
        EXPECT_LT(ItemBase::GetSellValue(item.get(), eShopCoinType::Gold), 9'999'999) << EnumName(type);
        if (!IsBaseMaterial(type) && !IsGem(type) && !IsHunZhu(type)) sellable.insert(ToInt(type));
    }
    EXPECT_THAT(sellable,
                ElementsAre(300, 301, 302, 303, 304, 305, 306, 308, 309, 310, 311, 312, 313, 322, 325, 326, 327, 328));
    for (const auto type : {HeiYaoShi, Gem_Orange, HunZhu20}) EXPECT_TRUE(Stack(type)->CanSell());
}

TEST_F(MaterialTest, ForgeValuesAndCapsFollowTheKind) {
    struct Case {
        eEquipMatItemType type;
        int star, forge, quality, cap;
    };
    for (const Case& c : {Case{ShouPi, 0, 15, 25, 999}, Case{JianJiao, 1, 30, 45, 999}, Case{YuYanShi, 2, 65, 65, 999},
                          Case{YuanGuSuiPian, 3, 13, 1, 1999}, Case{YongYeZhiCi, 0, 40, 125, 199},
                          Case{ZhiHanBinJing, 0, 40, 125, 2999}, Case{Other_ExpBook2, 0, 40, 125, 9999},
                          Case{TieKuangShi, 0, 35, 25, 999}, Case{HeiYaoShi, 1, 60, 45, 999},
                          Case{Gem_Red, 8, 55, 185, 999}, Case{XianRenZhangDeCi, 0, 40, 125, 199},
                          Case{YeShuiJing, 0, 40, 125, 9999}, Case{QianNengShi, 0, 40, 125, 9999},
                          Case{YuanGuYuShi, 0, 40, 125, 1999}, Case{Other_ExpBook, 0, 40, 125, 9999}}) {
        SCOPED_TRACE(EnumName(c.type));
        EXPECT_EQ(Stack(c.type, c.star)->GetForgeValue(), c.forge);
        EXPECT_EQ(Stack(c.type, c.star)->GetQualityValue(), c.quality);
        EXPECT_EQ(EquipMatItem::GetItemMaxCount(c.type), c.cap);
    }
}

TEST_F(MaterialTest, OnlyScrollsPotionsThornsAndOneCharmAreUsed) {
    std::set<int> usable;
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        if (Stack(type)->CanUse()) usable.insert(ToInt(type));
    }
    EXPECT_THAT(usable, ElementsAre(301, 302, 303, 304, 305, 307, 315, 318));
}

TEST_F(MaterialTest, ACloneIsTheSameGoodsBelongingToNoBag) {
    const auto gem = Stack(Gem_Yellow, 3);
    gem->_count = 7;
    gem->_save_id = 4;
    gem->_bag_pos = 9;
    gem->_price = 100;
    gem->_locked = gem->_isnew = true;
    const auto copy = gem->Clone();
    EXPECT_EQ(std::tuple(copy->_type, copy->_star, copy->_count, copy->_desc, copy->_iconName, copy->_descname),
              std::tuple(gem->_type, gem->_star, gem->_count, gem->_desc, gem->_iconName, gem->_descname));
    EXPECT_EQ(std::tuple(copy->_save_id, copy->_bag_pos, copy->_price, copy->_locked, copy->_isnew),
              std::tuple(0, 0, 20, false, false));
    copy->_count = 1;
    EXPECT_EQ(gem->_count, 7);
}

TEST_F(MaterialTest, TextsShowTheGrade) {
    text::SetLanguage(Language::English);
    EXPECT_EQ(EquipMatItem::GetName(ShouGu, 1), "Fine Beast Bone");
    EXPECT_EQ(EquipMatItem::GetName(ShouGu, 5), "Beast Bone");
    EXPECT_EQ(EquipMatItem::GetName(Gem_Red, 9), "Ruby X");
    EXPECT_EQ(EquipMatItem::GetName(Gem_Red, 10), "Ruby");
    EXPECT_EQ(EquipMatItem::GetName(YinYangShenShi, 0), "Yin-Yang Stone");
    EXPECT_EQ(EquipMatItem::GetName(YinYangShenShi, 4), "Yin-Yang Stone-" + text::Get("Suit_ExVit_name"));
    EXPECT_EQ(Stack(Gem_Blue, 2)->_iconName, "Gems/blue3");

    EXPECT_THAT(Stack(YuYanShi, 1)->_desc, HasSubstr("progress +60, quality +45"));
    EXPECT_THAT(Stack(HunZhu15, 4)->_desc, HasSubstr("200%"));
    EXPECT_THAT(Stack(YinYangShenShi, 4)->_desc, HasSubstr("3 pieces: " + Suit::GetDesc(eSuitType::ExVit, 3)));
    EXPECT_THAT(Stack(Gem_Red, 8)->_desc,
                AllOf(HasSubstr("Weapon: " + GemAttr::GetGemAttrDesc(eEquipmentAttrType::Damage_Percent, 30)),
                      HasSubstr("Off hand: " + GemAttr::GetGemAttrDesc(eEquipmentAttrType::CritRate, 20))));
}

TEST_F(MaterialTest, RandomMaterialsSuitTheLevel) {
    for (const auto& [level, first] : std::map<int, int>{{-5, 0}, {10, 0}, {11, 2}, {40, 6}, {41, 8}, {99, 8}}) {
        std::set<int> kinds;
        for (int i = 0; i < 40; ++i) kinds.insert(ToInt(EquipMatItem::GenerateEquipMat(level, 1)->_type));
        EXPECT_THAT(kinds, ElementsAre(first, first + 1)) << level;
    }
    std::map<int, int> stars;
    std::set<int> runes;
    for (int i = 0; i < 5000; ++i) {
        ++stars[EquipMatItem::GenerateEquipMat(1, 1)->_star];
        runes.insert(ToInt(EquipMatItem::GenerateRandomRuneStone(1)->_type));
    }
    EXPECT_NEAR(stars[1], 400, 90);
    EXPECT_NEAR(stars[2], 100, 45);
    EXPECT_THAT(runes, ElementsAre(309, 310, 311, 312, 313));
}

TEST_F(MaterialTest, SoulBoxesHoldAMaterialEquipmentAndRuneStones) {
    EXPECT_TRUE(EquipMatItem::GetSoulRewards(*Stack(ShouGu), 1).empty());
    int diamond_bags = 0;
    for (int i = 0; i < 400; ++i) {
        const bool rare = i % 2;
        const auto rewards = EquipMatItem::GetSoulRewards(*Stack(rare ? Soul_Rare : Soul_Normal), 4);
        ASSERT_EQ(rewards.size(), 3u);
        const auto& first = dynamic_cast<EquipMatItem&>(*rewards[0]);
        const auto& equipment = dynamic_cast<Equipment&>(*rewards[1]);
        const auto& runes = dynamic_cast<EquipMatItem&>(*rewards[2]);
        if (rare && first._type == Other_DiamondBag) {
            ++diamond_bags;
            EXPECT_THAT(first._count, AllOf(Ge(8), Le(13)));
        } else {
            EXPECT_EQ(ToInt(first._type) / 2, 1);
            EXPECT_GE(first._star, rare ? 2 : 1);
            EXPECT_THAT(first._count, rare ? AllOf(Ge(6), Le(9)) : AllOf(Ge(3), Le(5)));
        }
        EXPECT_THAT(equipment._data._level, AllOf(Ge(11), Le(20)));
        EXPECT_TRUE(!rare || equipment._data._quality == 3);
        EXPECT_THAT(ToInt(runes._type), AllOf(Ge(100), Le(102)));
        EXPECT_THAT(runes._count - rare, AllOf(Ge(1), Le(2)));
    }
    EXPECT_NEAR(diamond_bags, 50, 25);
}

// The band is (level - 1) / 2 x 10, truncated toward zero: level 0 gives the first band, as level 1 does.
TEST_F(MaterialTest, TheCauldronsRewardLevelPicksTheBandOfWhatABoxHolds) {
    for (const auto& [reward_lv, band] : std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 10}, {5, 20}}) {
        for (int i = 0; i < 40; ++i) {
            const auto rewards = EquipMatItem::GetSoulRewards(*Stack(Soul_Normal), reward_lv);
            ASSERT_EQ(rewards.size(), 3u);
            EXPECT_EQ(ToInt(dynamic_cast<EquipMatItem&>(*rewards[0])._type) / 2, band / 10) << reward_lv;
            EXPECT_THAT(dynamic_cast<Equipment&>(*rewards[1])._data._level, AllOf(Ge(band + 1), Le(band + 10)));
            EXPECT_EQ(dynamic_cast<EquipMatItem&>(*rewards[2])._star, 5);
        }
    }
}

TEST_F(MaterialTest, TheStoredTextIsExactAndReadsBack) {
    constexpr auto kText = R"({"type":306,"star":0,"count":12,"locked":0,"pos":5})";
    EXPECT_EQ(EquipMatItem::Save(*Read(kText)).Dump(), kText);
    EXPECT_EQ(Read(kText)->_save_id, 7);
    EXPECT_EQ(EquipMatItem::Save(*Read(R"({"locked":2,"count":3.9,"pos":-3.7})")).Dump(),
              R"({"type":0,"star":0,"count":3,"locked":0,"pos":-3})");
    EXPECT_EQ(Read(R"({"type":350,"count":50000})")->_star, 0);

    Random random(1);
    for (const auto type : EnumValues<eEquipMatItemType>()) {
        for (int i = 0; i < 30; ++i) {
            const auto item = EquipMatItem::GenerateEquipMatByType(type, random.Range(1, 2'000'000'000), i % 9);
            item->_locked = i % 2;
            item->_bag_pos = random.Range(0, 256);
            const auto back = Read(EquipMatItem::Save(*item).Dump());
            const auto fields = [](const EquipMatItem& m) {
                return std::tuple(m._type, m._star, m._count, m._locked, m._bag_pos, m._descname, m._desc);
            };
            ASSERT_EQ(fields(*back), fields(*item));
        }
    }
}

TEST_F(MaterialTest, ConsumablesLoadPricedAndHeldToNinetyNine) {
    const ConsumeItemGenerator& generator = *ConsumeItemGenerator::GetInstance();
    const auto wine = generator.Load(*Json::Parse(R"({"type":106,"count":250})"));
    EXPECT_EQ(generator.Save(*wine, true).Dump(), R"({"type":106,"count":99})");
    EXPECT_EQ(wine->GetTotalPrice(), 99'000);
    EXPECT_EQ(wine->_iconName, "item_MiJiu");
    EXPECT_EQ(generator.Load(Json::MakeObject())->_count, 0);
    EXPECT_EQ(generator.Load(Json::MakeObject())->_iconName, "item_ShengMingYaoShui");
    EXPECT_EQ(generator.Load(*Json::Parse(R"({"count":99})"))->_count, 99);
    EXPECT_EQ(generator.Load(*Json::Parse(R"({"count":100})"))->_count, 99);
    for (const int type : {3, -1, 109}) {
        EXPECT_EQ(generator.GetComsumeItemBase(static_cast<ConsumeItemType>(type)), "item_");
    }
    EXPECT_EQ(ConsumeItem()._price, 20);

    std::set<int> kinds;
    for (int i = 0; i < 60; ++i) kinds.insert(ToInt(generator.GeneratorRandom()->_type));
    EXPECT_THAT(kinds, ElementsAre(0, 1, 2));
}

}  // namespace
