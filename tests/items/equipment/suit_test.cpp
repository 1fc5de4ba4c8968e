/*
 * Checks how a suit's bonus grows with the pieces worn, which hero owns the suit, and how both
 * appear in its texts. Values, names and descriptions all start from a suit type and a piece
 * count, while ownership needs the type alone. Tests that compare texts choose English first,
 * because the expected strings are in that language.
 */
#include "items/equipment/suit.h"

#include "platform/text/text.h"
#include "support/game_test.h"

namespace {

using enum eSuitType;

class SuitTest : public GameTest {};

TEST_F(SuitTest, TheBonusNeedsTwoPiecesAndItsOwner) {
    // ExVit gives 600 a piece, but nothing below two pieces and no more beyond three: 2 * 600 =
    // 1200, then 1800 for both three and six.
    for (auto [pieces, value] : {std::pair{1, 0}, {2, 1200}, {3, 1800}, {6, 1800}}) {
        EXPECT_EQ(Suit::GetSuitValue(ExVit, pieces), value);
    }
    EXPECT_EQ(Suit::GetSuitValue(None, 3), 0);
    EXPECT_TRUE(Suit::HeroValid(WuJinYuanQuan, 7));
    EXPECT_TRUE(Suit::HeroValid(YuanSuZhangWo, 15));
    EXPECT_FALSE(Suit::HeroValid(YiShenShiDan, 1));
}

TEST_F(SuitTest, NamesShowTheOwnerAndTheCount) {
    text::SetLanguage(Language::English);
    EXPECT_EQ(Suit::GetName(YiShenShiDan, 2, false), "All Courage-Zhao Yun(2)");
    // A count of 0 drops the brackets, and the last argument set to true drops the owner.
    EXPECT_EQ(Suit::GetName(YiShenShiDan, 0, true), "All Courage");
    EXPECT_EQ(Suit::GetName(ExVit, 3, false), "Iron Bones(3)");
    EXPECT_EQ(Suit::GetDesc(ShenXingZhiShu, 3), "Attack speed +0.3");
}

TEST_F(SuitTest, SmallBasesAndTheirTexts) {
    // Dividing by the count gives the step for one piece: 1 for TianFuShenLi, 5 for KuangNuDouShi,
    // 100 for ZhuoYueBaoJi and 30 for YuanSuZhangWo.
    for (auto [suit, pieces, value] : {std::tuple{TianFuShenLi, 2, 2},
                                       {TianFuShenLi, 3, 3},
                                       {KuangNuDouShi, 3, 15},
                                       {ZhuoYueBaoJi, 3, 300},
                                       {YuanSuZhangWo, 2, 60}}) {
        EXPECT_EQ(Suit::GetSuitValue(suit, pieces), value) << EnumName(suit);
    }
    // Numbers without a suit keep the bare prefix instead of giving an empty string.
    for (auto [number, base] :
         {std::pair{1, "Suit_ExStr"}, {116, "Suit_YuanSuZhangWo"}, {0, "Suit_"}, {50, "Suit_"}, {117, "Suit_"}}) {
        EXPECT_EQ(Suit::GetBase(static_cast<eSuitType>(number)), base) << number;
    }
    text::SetLanguage(Language::English);
    EXPECT_EQ(Suit::GetName(YiShenShiDan, 0, false), "All Courage-Zhao Yun");
    EXPECT_EQ(Suit::GetName(YiShenShiDan, 2, true), "All Courage(2)");
    EXPECT_EQ(Suit::GetDesc(ShenXingZhiShu, 2), "Attack speed +0.2");
    // One piece is below the threshold, so the text shows 0 and not 0.1.
    EXPECT_EQ(Suit::GetDesc(ShenXingZhiShu, 1), "Attack speed +0");
    EXPECT_EQ(Suit::GetDesc(ExVit, 3), "Vitality +1800");
    EXPECT_EQ(Suit::GetZName(RenDeZhiZhu), "Liu Bei");

    // Hero 0 is a real owner, so "no owner" has to be -1 and must not be tested as a false value.
    for (auto [suit, hero] :
         {std::pair{YiShenShiDan, 0}, {RenDeZhiZhu, 1}, {YuanSuZhangWo, 15}, {ExStr, -1}, {None, -1}}) {
        EXPECT_EQ(Suit::GetSuitHero(suit), hero) << EnumName(suit);
    }
    // A number past the last hero's suit belongs to nobody, so anyone may count it.
    EXPECT_EQ(Suit::GetSuitHero(static_cast<eSuitType>(117)), -1);
    EXPECT_TRUE(Suit::HeroValid(static_cast<eSuitType>(117), 3));
    EXPECT_TRUE(Suit::HeroValid(WanJianQiFa, 4));
    EXPECT_FALSE(Suit::HeroValid(WanJianQiFa, 3));
    const SuitData worn(ExDex, 3);
    EXPECT_EQ(std::pair(ToInt(worn._type), worn._count), std::pair(2, 3));
}

}  // namespace
