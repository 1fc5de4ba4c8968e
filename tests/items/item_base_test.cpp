#include "items/item_base.h"

#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "platform/text/json.h"
#include "support/game_test.h"

namespace {

using enum eEquipMatItemType;

class ItemBaseTest : public GameTest {};

EquipMatItem Stack(eEquipMatItemType type, int star, int count) {
    EquipMatItem stack;
    stack._type = type;
    stack._star = star;
    stack._count = count;
    return stack;
}

void ExpectPrices(const ItemBase* item, double gold, double diamonds, double crystal) {
    EXPECT_NEAR(ItemBase::GetSellValue(item, eShopCoinType::Gold), gold, 0.01);
    EXPECT_NEAR(ItemBase::GetSellValue(item, eShopCoinType::Diamond), diamonds, 0.01);
    EXPECT_NEAR(ItemBase::GetSellValue(item, eShopCoinType::YeShuiJing), crystal, 0.01);
}

TEST_F(ItemBaseTest, EquipmentIsWorthItsQualityGradeAndLevel) {
    struct Case {
        const char* json;
        int score;
        double crystal;
    };
    for (const auto& [json, score, crystal] : {
             Case{R"({"t":1,"lv":25,"q":2})", 0, 350},
             Case{R"({"t":1,"lv":25,"q":2,"flv":3})", 1500, 350},
             Case{R"({"t":1,"lv":9,"q":4,"yg":1})", 225, 650},
             Case{R"({"t":1,"lv":39,"q":4,"gi":1})", 1200, 455},
             Case{R"({"t":1,"lv":50,"q":5})", 3200, 450},
             Case{R"({"t":1,"lv":51,"q":5,"yg":2,"gi":101,"st":3})", 48000, 3550 * 1.69},
         }) {
        SCOPED_TRACE(json);
        const Equipment piece(0, *Json::Parse(json));
        EXPECT_EQ(ItemBase::GetItemScore(&piece, 7), score);
        EXPECT_NEAR(ItemBase::GetSellValue(&piece, eShopCoinType::YeShuiJing), crystal, 0.01);
        EXPECT_NEAR(ItemBase::GetSellValue(&piece, eShopCoinType::Gold), crystal * 50, 0.5);
        EXPECT_NEAR(ItemBase::GetSellValue(&piece, eShopCoinType::Diamond), crystal / 10, 0.01);
    }
}

TEST_F(ItemBaseTest, MaterialsAreWorthTheirKindStarAndCount) {
    struct Case {
        eEquipMatItemType type;
        int star, score;
        double gold, diamonds, crystal = 999;
    };
    for (const Case& c : {
             Case{ShouGu, 0, 6, 240, 6},
             Case{BuPi, 2, 96, 3000, 12},
             Case{HeiYaoShi, 1, 192, 4080, 18},
             Case{Other_ShengMingYaoShui, 5, 0, 180, 6},
             Case{XianRenZhangDeCi, 5, 0, 3000, 30},
             Case{SkillRune_MianBing, 0, 1500, 45000, 45},
             Case{YongYeFuShi, 5, 0, 90000, 900, 60},
             Case{Other_ExpBook2, 5, 3000, 15000, 30},
             Case{YuanGuYuShi, 5, 384000, 216000, 2400},
             Case{DaKongQi, 5, 3000, 9999999, 99900},
             Case{Gem_Blue, 3, 0, 96000, 192},
             Case{HunZhu7, 2, 15000, 108000, 216},
         }) {
        SCOPED_TRACE(EnumName(c.type));
        const EquipMatItem stack = Stack(c.type, c.star, 3);
        EXPECT_EQ(ItemBase::GetItemScore(&stack, 3), c.score);
        ExpectPrices(&stack, c.gold, c.diamonds, c.crystal);
    }
    ExpectPrices(nullptr, 9999999, 99900, 999);
    EXPECT_EQ(ItemBase::GetItemScore(nullptr, 1), 0);
}

TEST_F(ItemBaseTest, MaterialsSortWithThornsFirstAndGemsLast) {
    const EquipMatItem sorted[] = {
        Stack(XianRenZhangDeCi, 5, 1), Stack(HunZhuYuanPei, 5, 1),  Stack(ShouGu, 2, 1),    Stack(ShouGu, 0, 1),
        Stack(YinYangShenShi, 1, 1),   Stack(YinYangShenShi, 9, 1), Stack(HunZhu20, 1, 1),  Stack(HunZhu0, 5, 1),
        Stack(Gem_Red, 8, 1),          Stack(Gem_Red, 0, 1),        Stack(Gem_Orange, 8, 1)};
    for (size_t i = 1; i < std::size(sorted); ++i) {
        EXPECT_GT(ItemBase::GetItemValue(&sorted[i - 1]), ItemBase::GetItemValue(&sorted[i])) << i;
    }
}

TEST_F(ItemBaseTest, TilesTakeTheirColoursFromTheItem) {
    struct Case {
        eEquipMatItemType type;
        Color background, frame, name;
    };
    const Color teal = Color::Bytes(0, 200, 200);
    for (const Case& c : {
             Case{ShouGu, teal, teal, teal},
             Case{RuneBlue, {0, 0, 1}, kBlack, kWhite},
             Case{Soul_Rare, kWhite, {1, 0, 0}, kWhite},
             Case{Gem_Green, {0, 1, 0}, {0, 1, 0}, kWhite},
             Case{HunZhu3, kWhite, {1, 0, 0.25f}, kWhite},
         }) {
        const EquipMatItem stack = Stack(c.type, 1, 12);
        EXPECT_EQ(stack.GetIconBGColor(), c.background) << EnumName(c.type);
        EXPECT_EQ(stack.GetFrameColor(), c.frame) << EnumName(c.type);
        EXPECT_EQ(stack.GetNameColor(), c.name) << EnumName(c.type);
        EXPECT_EQ(stack.GetLvCountInfo(), "x12");
    }
    const Equipment piece(0, *Json::Parse(R"({"t":23,"lv":18,"flv":2,"q":5,"u":103})"));
    EXPECT_EQ(piece.GetNameColor(), Equipment::GetColor(5));
    EXPECT_EQ(piece.GetLvCountInfo(), "18");
    EXPECT_EQ(piece.GetIconTexture().path(), "Equipments/ChestF3");
}

}  // namespace
