/*
 * Checks the four things the item base class works out for any kind of item: its alchemy score,
 * its price in three currencies, its sort key, and the colours, count text and icon of its tile.
 * The same static calls take equipment, material stacks and null, and the result depends on which
 * of them the pointer holds. Small helpers build the items, and tables of expected numbers do the
 * rest. Some prices are checked twice, first with a tolerance and then almost to the last bit,
 * which fixes the float factors used on the way.
 */
#include "items/item_base.h"

#include "core/test_bed.h"
#include "items/equipment/equipment.h"
#include "items/materials/consume_item.h"
#include "items/materials/equip_mat_item.h"
#include "platform/text/json.h"
#include "support/game_test.h"

namespace {

using enum eEquipMatItemType;

class ItemBaseTest : public GameTest {};

// Fills in only the kind, star and count, so a test that needs an icon has to set its name itself.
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
    // Prices start at 350 crystal, with 100 more for quality 5, 100 more above level 50 and 3000
    // more for "yg" 2; a gem and a suit each multiply by 1.3. The last row is (350 + 100 + 100 +
    // 3000) * 1.3 * 1.3 = 3550 * 1.69. Forging adds to the score but not to the price, as the
    // first two rows show.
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
        // The count of 7 has no effect, since a piece of equipment is scored as a single item.
        EXPECT_EQ(ItemBase::GetItemScore(&piece, 7), score);
        EXPECT_NEAR(ItemBase::GetSellValue(&piece, eShopCoinType::YeShuiJing), crystal, 0.01);
        // Gold is 50 times the crystal price, so it also magnifies the rounding of the 1.3 factors
        // and gets a wider tolerance.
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
    // For plain materials the star doubles score and gold but leaves diamonds alone: three BuPi of
    // star 2 score 8 * 4 * 3 = 96 and cost 250 * 4 * 3 = 3000 gold, yet 4 * 3 = 12 diamonds. Kinds
    // such as Other_ExpBook2 and YuanGuYuShi are scored by count alone.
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
    // Null gets the same huge prices as DaKongQi, a kind with no ordinary price, while its score
    // is 0.
    ExpectPrices(nullptr, 9999999, 99900, 999);
    EXPECT_EQ(ItemBase::GetItemScore(nullptr, 1), 0);
}

TEST_F(ItemBaseTest, MaterialsSortWithThornsFirstAndGemsLast) {
    // Listed from the highest key to the lowest. ShouGu puts the higher star first, but
    // YinYangShenShi puts the lower one first. For gems the colour counts before the star, so a
    // red gem of star 0 still comes ahead of an orange one of star 8.
    const EquipMatItem sorted[] = {
        Stack(XianRenZhangDeCi, 5, 1), Stack(HunZhuYuanPei, 5, 1),  Stack(ShouGu, 2, 1),    Stack(ShouGu, 0, 1),
        Stack(YinYangShenShi, 1, 1),   Stack(YinYangShenShi, 9, 1), Stack(HunZhu20, 1, 1),  Stack(HunZhu0, 5, 1),
        Stack(Gem_Red, 8, 1),          Stack(Gem_Red, 0, 1),        Stack(Gem_Orange, 8, 1)};
    // Comparing neighbours is enough, because strict order carries over to the whole list.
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
    // ShouGu takes one colour for all three parts from its star, while the other kinds here have
    // fixed colours and a white name.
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
    // Equipment shows its bare level where a stack shows "x" and its count.
    EXPECT_EQ(piece.GetLvCountInfo(), "18");
    EXPECT_EQ(piece.GetIconTexture().path(), "Equipments/ChestF3");
}

// Diamonds are a fiftieth of a percent of the gold, by the single-precision factor.
double DiamondsFor(double gold) {
    // Widened to double, 0.002f is about 0.002000000095, a difference that EXPECT_DOUBLE_EQ would
    // notice if the plain double were used instead.
    return gold * static_cast<double>(0.002f);
}

// Takes quality and yuangu first because the tables vary them most; the constructor wants level
// and forge ahead of them, so the order changes here.
Equipment Piece(int quality, int yuangu, int level, int forge = 0, int gem = 0, eSuitType suit = eSuitType::None) {
    return Equipment(eEquipmentType::Weapon_Sword, level, forge, quality, yuangu, 0, false, {}, 0, gem, suit);
}

TEST_F(ItemBaseTest, AlchemyCountsFinePiecesByGradeAndLevelBand) {
    struct Case {
        int quality, yuangu, level, forge, score;
    };
    // The score is (grade + 125 * forge) * band. Quality 4 counts 150 and quality 5 counts 200,
    // times 1.5 for yuangu 1 or 15 for yuangu 2. The band is 1 below level 10, then 2, 4 and 8 for
    // each further ten levels, and 16 from level 40. So quality 4, yuangu 2, level 39, forge 2
    // gives (2250 + 250) * 8 = 20000. The pairs 19 and 20, and 29 and 30, pin the band edges.
    for (const Case& c :
         {Case{5, 1, 45, 0, 4800}, Case{5, 0, 9, 0, 200}, Case{4, 2, 39, 2, 20000}, Case{4, 0, 15, 1, 550},
          Case{4, 1, 10, 0, 450}, Case{4, 1, 40, 0, 3600}, Case{4, 2, 40, 0, 36000}, Case{4, 1, 45, 3, 9600},
          Case{4, 0, 30, 1, 2200}, Case{4, 0, 29, 1, 1100}, Case{4, 0, 20, 1, 1100}, Case{4, 0, 19, 1, 550},
          Case{4, 0, 1, 1, 275}}) {
        const Equipment piece = Piece(c.quality, c.yuangu, c.level, c.forge);
        EXPECT_EQ(ItemBase::GetItemScore(&piece, 1), c.score) << c.quality << " " << c.yuangu << " " << c.level;
    }
    struct MaterialCase {
        eEquipMatItemType type;
        int star, count, score;
    };
    // Five ShouGu of star 3 score 2 * 8 * 5 = 80. Potions, gems, YeShuiJing and YongYeZhiCi score
    // 0 whatever their count.
    const MaterialCase materials[] = {{TieKuangShi, 2, 3, 96},
                                      {HeiYaoShi, 0, 1, 32},
                                      {ShouGu, 3, 5, 80},
                                      {YuanGuYuShi, 0, 2, 256000},
                                      {Other_ExpBook, 0, 7, 700},
                                      {HunZhu10, 0, 1, 5000},
                                      {Other_NuQiYaoShui, 0, 9, 0},
                                      {Gem_Red, 0, 3, 0},
                                      {ShouGu, 1, 3, 12},
                                      {BuPi, 3, 1, 64},
                                      {BingJingShi, 0, 1, 16},
                                      {HeiYaoShi, 3, 1, 256},
                                      {Other_HuiChengJuanZhou, 0, 1, 16},
                                      {Other_ChongXiuJuanZhou, 0, 1, 160},
                                      {SkillRune_HaoBo, 0, 1, 500},
                                      {YiShiYunTie, 0, 1, 8000},
                                      {ZhiReRongHe, 0, 1, 1000},
                                      {YinYangShenShi, 0, 1, 5000},
                                      {HunZhuYuanPei, 0, 1, 5000},
                                      {YeShuiJing, 0, 1, 0},
                                      {YongYeZhiCi, 0, 1, 0}};
    for (const MaterialCase& c : materials) {
        const EquipMatItem stack = Stack(c.type, c.star, c.count);
        EXPECT_EQ(ItemBase::GetItemScore(&stack, c.count), c.score) << EnumName(c.type);
    }
}

TEST_F(ItemBaseTest, PricesUseTheSinglePrecisionFactors) {
    // The factor is a float widened to double, so the expected prices must carry the same rounding
    // to match.
    const double fine = static_cast<double>(1.3f);
    struct Case {
        Equipment piece;
        double crystal;
    };
    // A gem code of 1 already brings the 1.3 factor, although the gem tests find no colour in it.
    // With a suit as well the factor applies twice: 350 * 1.3 * 1.3.
    for (const auto& [piece, crystal] : {
             Case{Piece(5, 0, 50), 450},
             Case{Piece(3, 0, 51), 450},
             Case{Piece(3, 0, 50), 350},
             Case{Piece(5, 1, 60), 1750},
             Case{Piece(4, 2, 50), 3350},
             Case{Piece(3, 0, 50, 0, 1, eSuitType::ExStr), 350 * fine * fine},
             Case{Piece(3, 0, 50, 0, 0, eSuitType::ExStr), 350 * fine},
             Case{Piece(3, 0, 50, 0, 305), 350 * fine},
         }) {
        SCOPED_TRACE(crystal);
        EXPECT_DOUBLE_EQ(ItemBase::GetSellValue(&piece, eShopCoinType::YeShuiJing), crystal);
        EXPECT_DOUBLE_EQ(ItemBase::GetSellValue(&piece, eShopCoinType::Gold), 50 * crystal);
        EXPECT_DOUBLE_EQ(ItemBase::GetSellValue(&piece, eShopCoinType::Diamond), DiamondsFor(50 * crystal));
        EXPECT_EQ(ItemBase::GetSellValue(&piece, 1, eShopCoinType::Gold),
                  ItemBase::GetSellValue(&piece, eShopCoinType::Gold));
    }

    // Set before any material is priced. XianRenZhangDeCi costs 1300 gold apiece in this table,
    // against 1000 in the earlier one, which leaves this setting alone and uses star 5 instead of
    // 0.
    TestBed::Instance()->_force_avg_lv = 37;
    struct MaterialCase {
        eEquipMatItemType type;
        int star, count;
        double gold, diamonds, crystal = 999;
    };
    // Gem gold doubles with each star, 4000 * 8 * 2 = 64000 for two of star 3, while HunZhu gold
    // triples, 4000 * 9 = 36000 at star 2. The crystal price of YongYeFuShi stays 60 for four
    // pieces just as it did for three.
    for (const MaterialCase& c : {
             MaterialCase{BuPi, 2, 3, 3000, 12},
             MaterialCase{ShouGu, 0, 1, 80, 2},
             MaterialCase{ShouGu, 1, 1, 160, 2},
             MaterialCase{HeiYaoShi, 1, 2, 2720, 12},
             MaterialCase{Gem_Red, 3, 2, 64000, DiamondsFor(64000)},
             MaterialCase{Gem_Red, 0, 1, 4000, DiamondsFor(4000)},
             MaterialCase{HunZhu5, 2, 1, 36000, DiamondsFor(36000)},
             MaterialCase{HunZhu5, 0, 1, 4000, DiamondsFor(4000)},
             MaterialCase{YongYeFuShi, 0, 4, 120000, 1200, 60},
             MaterialCase{XianRenZhangDeCi, 0, 2, 2600, 20},
             MaterialCase{DaKongQi, 0, 5, 9999999, 99900},
             MaterialCase{Other_ExpBook2, 0, 3, 15000, DiamondsFor(15000)},
             MaterialCase{YinYangShenShi, 0, 1, 400000, 1000},
         }) {
        SCOPED_TRACE(EnumName(c.type));
        // The stack holds 99 so that a price taken from its own count, and not from the argument,
        // would stand out.
        const EquipMatItem stack = Stack(c.type, c.star, 99);
        EXPECT_DOUBLE_EQ(ItemBase::GetSellValue(&stack, c.count, eShopCoinType::Gold), c.gold);
        EXPECT_DOUBLE_EQ(ItemBase::GetSellValue(&stack, c.count, eShopCoinType::Diamond), c.diamonds);
        EXPECT_DOUBLE_EQ(ItemBase::GetSellValue(&stack, c.count, eShopCoinType::YeShuiJing), c.crystal);
    }
    const EquipMatItem herbs = Stack(Other_MoCao, 0, 4);
    // Without a count argument the stack's own count is used: 4 * 5000 = 20000.
    EXPECT_EQ(ItemBase::GetSellValue(&herbs, eShopCoinType::Gold), 20000);
    // A currency outside the three known ones gives 999999 for null and for a real item alike.
    EXPECT_EQ(ItemBase::GetSellValue(nullptr, 1, static_cast<eShopCoinType>(3)), 999999);
    EXPECT_EQ(ItemBase::GetSellValue(&herbs, 1, static_cast<eShopCoinType>(3)), 999999);
    EXPECT_EQ(ItemBase::GetItemValue(nullptr), 0);
}

TEST_F(ItemBaseTest, SortKeysFollowTheKindAndStar) {
    struct Case {
        eEquipMatItemType type;
        int star, key;
    };
    // Gem keys are 10000 minus 100 for each colour after red, plus the star, so blue at star 5 is
    // 10000 - 200 + 5 = 9805. YinYangShenShi subtracts its star from 2000000, which is why its
    // lower stars sort first.
    for (const Case& c : {Case{YinYangShenShi, 3, 1999997}, Case{Gem_Red, 0, 10000}, Case{Gem_Blue, 5, 9805},
                          Case{Gem_Orange, 8, 9608}, Case{HunZhu5, 2, 1050502}, Case{XianRenZhangDeCi, 0, 3040700},
                          Case{YongYeZhiCi, 1, 3041801}, Case{BuPi, 2, 3000502}}) {
        const EquipMatItem stack = Stack(c.type, c.star, 1);
        EXPECT_EQ(ItemBase::GetItemValue(&stack), c.key) << EnumName(c.type);
    }
    const Equipment piece = Piece(5, 0, 50);
    // Equipment has no sort key of its own here and gets 0, the same as null.
    EXPECT_EQ(ItemBase::GetItemValue(&piece), 0);
}

TEST_F(ItemBaseTest, TilesOfOtherKindsAndClasses) {
    struct Case {
        eEquipMatItemType type;
        int star;
        Color background, frame, name;
    };
    const Color lilac = Color::Bytes(165, 128, 255), teal = Color::Bytes(0, 200, 200);
    const Color sand = Color::Bytes(188, 188, 100), gold{1, 0.78f, 0};
    // YuanMu shows the star colours: sand at 0, teal at 1 and lilac at 2. For the other kinds the
    // frame may differ from the background, and the name stays white.
    for (const Case& c : {
             Case{YuanMu, 1, teal, teal, teal},
             Case{YuanMu, 2, lilac, lilac, lilac},
             Case{YuanMu, 0, sand, sand, sand},
             Case{Other_ExpBook, 0, gold, gold, kWhite},
             Case{YeShuiJing, 0, kWhite, Color::Bytes(200, 0, 160), kWhite},
             Case{DaKongQi, 0, kWhite, {1, 0.25f, 0}, kWhite},
             Case{TianShenYuanShi, 0, kWhite, {0, 1, 1}, kWhite},
             Case{Other_MoneyBag, 0, kWhite, kBlack, kWhite},
             Case{RewardDiamond, 0, {0.9f, 0.5f, 1}, {0.9f, 0.5f, 1}, kWhite},
         }) {
        const EquipMatItem stack = Stack(c.type, c.star, 1);
        EXPECT_EQ(stack.GetIconBGColor(), c.background) << EnumName(c.type);
        EXPECT_EQ(stack.GetFrameColor(), c.frame) << EnumName(c.type);
        EXPECT_EQ(stack.GetNameColor(), c.name) << EnumName(c.type);
    }
    const Equipment piece = Piece(3, 0, 50, 3);
    EXPECT_EQ(piece.GetIconBGColor(), Color::Bytes(230, 90, 250));
    EXPECT_EQ(piece.GetFrameColor(), Color::Bytes(230, 90, 250));
    // The forge level of 3 does not appear in the text.
    EXPECT_EQ(piece.GetLvCountInfo(), "50");

    const ConsumeItem potion = *ConsumeItemGenerator::GetInstance()->GenerateByType(ConsumeItemType::ShengMingYaoShui);
    const Color grey{0.5f, 0.5f, 0.5f};
    EXPECT_EQ(std::tuple(potion.GetIconBGColor(), potion.GetFrameColor(), potion.GetNameColor()),
              std::tuple(grey, grey, grey));
    EXPECT_EQ(potion.GetLvCountInfo(), "");
    // A bare base item belongs to no kind with an icon folder, so its texture is empty.
    EXPECT_TRUE(ItemBase().GetIconTexture().empty());
    EXPECT_EQ(potion.GetIconTexture().path(), "Items/" + potion._iconName);
    EquipMatItem potions = Stack(Other_NuQiYaoShui, 0, 0);
    potions._iconName = "Other_NuQiYaoShui";
    // The suffix goes straight onto the icon name, and the folder follows the class: EquipMat for
    // materials, Items for potions made by the generator.
    EXPECT_EQ(potions.GetIconTexture("_Gray").path(), "EquipMat/Other_NuQiYaoShui_Gray");
}

}  // namespace
