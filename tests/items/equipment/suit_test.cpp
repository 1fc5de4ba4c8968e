#include "items/equipment/suit.h"

#include "platform/text/text.h"
#include "support/game_test.h"

namespace {

using enum eSuitType;

class SuitTest : public GameTest {};

TEST_F(SuitTest, TheBonusNeedsTwoPiecesAndItsOwner) {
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
    EXPECT_EQ(Suit::GetName(YiShenShiDan, 0, true), "All Courage");
    EXPECT_EQ(Suit::GetName(ExVit, 3, false), "Iron Bones(3)");
    EXPECT_EQ(Suit::GetDesc(ShenXingZhiShu, 3), "Attack speed +0.3");
}

}  // namespace
