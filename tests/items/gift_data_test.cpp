/*
 * Checks the values, costs, level requirements and texts of talents, and the texts and icons of
 * talismans. A talent's value comes from its type, star and level, while its place in the tree,
 * the index, decides the level it needs and the nodes above it. Most checks are tables of exact
 * results, and one test walks the enums so that a newly added entry is covered without editing it.
 */
#include "items/gift_data.h"

#include "core/test_bed.h"
#include "items/hu_fu.h"
#include "platform/text/text.h"
#include "support/game_test.h"

namespace {

class GiftDataTest : public GameTest {};

TEST_F(GiftDataTest, ValuesGrowWithLevelAndDoubleWithEachStar) {
    using enum eGiftType;
    struct Case {
        GiftData gift;
        int add_level;
        float first, second;
    };
    // A value is (start + step * (level - 1)) * 2^star, with level 0 counted as 1. LiLiang at star
    // 1 and level 3 gives (5 + 5 * 2) * 2 = 30, and one added level makes it 40. JingMiao at level
    // 10 gives 1 + 0.5 * 9 = 5.5 and 16 + 8 * 9 = 88. A star of -1 or an unknown type gives 0.
    for (const Case& c :
         {Case{{LiLiang, 1, 3}, 0, 30, 0}, Case{{LiLiang, 1, 3}, 1, 40, 0}, Case{{JingMiao, 0, 0}, 0, 1, 16},
          Case{{JingMiao, 0, 10}, 0, 5.5f, 88}, Case{{JingMiao, -1, 10}, 0, 0, 0}, Case{{Undefine, 2, 5}, 0, 0, 0},
          Case{{static_cast<eGiftType>(45), 2, 3}, 0, 0, 0}}) {
        EXPECT_EQ(GiftData::GetGiftValue1(c.gift, c.add_level), c.first);
        EXPECT_EQ(GiftData::GetGiftValue2(c.gift, c.add_level), c.second);
    }

    text::SetLanguage(Language::English);
    const GiftData might{LiLiang, 1, 3};
    EXPECT_EQ(might.GetName(), "Might II");
    // The numeral is the star plus one, and a star of -1 leaves it out.
    EXPECT_EQ(GiftData::GetGiftName(LiLiang, -1), "Might");
    EXPECT_EQ(might.GetDesc(1), "[888888]Strength +[ffff00]40[888888]");
}

TEST_F(GiftDataTest, DeeperNodesAskForMore) {
    const GiftData deep{._star = 3, ._index = 8};
    EXPECT_EQ(deep.UpgradeCost(), 8);
    EXPECT_EQ(deep.GetUpGiftIndex(), (std::vector{5, 6}));
    EXPECT_TRUE(GiftData{._index = 10}.GetUpGiftIndex().empty());
    for (auto [index, level] : {std::pair{1, 0}, {2, 10}, {4, 10}, {6, 20}, {7, 30}}) {
        EXPECT_EQ(GiftData{._index = index}.UpgradeNeedLv(), level);
    }
    // The flag sits on a shared object and turns every level asked for here into 0, so it is set
    // only after the level table has been checked.
    TestBed::Instance()->_debug_test_all_skill = true;
    EXPECT_EQ(deep.UpgradeNeedLv(), 0);
}

// A missing text logs an error, which fails the test.
TEST_F(GiftDataTest, EveryTalentAndTalismanHasItsTextsAndIcon) {
    for (const eGiftType type : EnumValues<eGiftType>()) {
        if (type == eGiftType::Undefine) continue;
        const GiftData gift{type};
        EXPECT_NE(gift.GetName(), "");
        // The second placeholder must appear exactly when the talent has a second value; otherwise
        // a number would go unseen or a placeholder would have nothing to show.
        const bool shows_second = text::Get("gift_" + EnumName(type) + "_desc").find("{1}") != std::string::npos;
        EXPECT_EQ(shows_second, GiftData::GetGiftValue2(gift, 0) > 0) << EnumName(type);
        EXPECT_GT(GiftData::GetGiftValue1(gift, 0), 0) << EnumName(type);
    }
    for (const eHuFuType type : EnumValues<eHuFuType>()) {
        EXPECT_NE(HuFu::GetName(type), HuFu::GetDesc(type));
        EXPECT_TRUE(HuFu::GetIcon(type).Exists()) << EnumName(type);
    }
}

TEST_F(GiftDataTest, MoreValuesCostsAndTexts) {
    using enum eGiftType;
    struct Case {
        GiftData gift;
        float first, second;
    };
    for (const Case& c : {Case{{TiLi, 2, 0}, 20, 0}, Case{{XueNu, 2, 5}, (0.6f + 0.3f * 4) * 4, 12},
                          Case{{WeiFeng, 1, 10}, 33, (1.6f + 0.8f * 9) * 2}}) {
        // Factors such as 0.6f have no exact binary form, so these results are compared with a
        // small tolerance.
        EXPECT_FLOAT_EQ(GiftData::GetGiftValue1(c.gift, 0), c.first) << EnumName(c.gift._type);
        EXPECT_FLOAT_EQ(GiftData::GetGiftValue2(c.gift, 0), c.second) << EnumName(c.gift._type);
    }
    // The cost is 2^star, so star 3 costs 8, and a star of -1 costs nothing.
    for (auto [star, cost] : {std::pair{-1, 0}, {0, 1}, {3, 8}}) EXPECT_EQ(GiftData{._star = star}.UpgradeCost(), cost);
    for (auto [level, full] : {std::pair{9, false}, {10, true}, {11, true}}) {
        EXPECT_EQ(GiftData{._level = level}.IsFullUpgraded(), full) << level;
    }
    // Together with the earlier test this gives the bands: nodes 0 and 1 need level 0, 2 to 4 need
    // 10, 5 and 6 need 20, and 7 to 9 need 30.
    for (auto [index, level] : {std::pair{0, 0}, {3, 10}, {5, 20}, {8, 30}, {9, 30}}) {
        EXPECT_EQ(GiftData{._index = index}.UpgradeNeedLv(), level) << index;
    }
    // The position in this table is the node and the entry lists the nodes directly above it, in
    // order. Nodes 0 and 1 are roots, and 10 lies past the tree.
    const std::vector<std::vector<int>> above = {{}, {}, {0}, {0, 1}, {1}, {2}, {4}, {5}, {5, 6}, {6}, {}};
    for (int index = 0; index < std::ssize(above); ++index) {
        EXPECT_EQ(GiftData{._index = index}.GetUpGiftIndex(), above[index]) << index;
    }

    text::SetLanguage(Language::English);
    for (auto [star, name] : {std::pair{0, "Might I"}, {2, "Might III"}, {4, "Might V"}, {5, "Might VI"}}) {
        EXPECT_EQ(GiftData::GetGiftName(LiLiang, star), name);
    }
    EXPECT_EQ((GiftData{JingMiao, 0, 10}.GetDesc(0)),
              "[888888]Critical chance +[ffff00]5.5[888888]% and critical damage +[ffff00]88[888888]%");
    for (auto [number, base] : {std::pair{44, "CaoLian"}, {0, "LiLiang"}, {45, ""}, {-1, ""}}) {
        EXPECT_EQ(GiftData::GetGiftBase(static_cast<eGiftType>(number)), base) << number;
    }
    EXPECT_EQ(HuFu::GetBase(eHuFuType::JinBei), "JinBei");
    EXPECT_EQ(HuFu::GetBase(static_cast<eHuFuType>(34)), "");
    EXPECT_EQ(HuFu::GetName(eHuFuType::ShengMingShuDai), "Sash of Life");
    EXPECT_EQ(HuFu::GetIcon(eHuFuType::LieHuoShuDai).path(), "HuFu/LieHuoShuDai");
    EXPECT_EQ(std::pair(GiftData::_MAX_LEVEL, GiftData::_UNLOCK_LEVEL), std::pair(10, 5));
}

}  // namespace
