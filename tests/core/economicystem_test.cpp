/*
 * Pins the experience, gold and price curves of Economicystem to worked values, mostly where one
 * stretch of a curve passes into the next. The functions are static and take plain numbers, but
 * enemy experience and experience books are also scaled by the multiplier in TestBed, so the tests
 * need a running scene. That multiplier is changed only at the end of a test, after the unscaled
 * values are checked.
 */
#include "core/economicystem.h"

#include <limits>

#include "core/test_bed.h"
#include "support/game_test.h"

namespace {

using Economy = GameTest;

TEST_F(Economy, TheLevelCurveFollowsEachOfItsStretches) {
    EXPECT_EQ(Economicystem::GetLevelUpExp(1), 253);
    EXPECT_EQ(Economicystem::GetLevelUpExp(10), 1650);
    // From level 74 the sixth power no longer fits in 32 bits.
    for (const auto& [level, exp] : {std::pair{49, 36056},
                                     {50, 75656},
                                     {54, 292651},
                                     {55, 456833},
                                     {60, 3184310},
                                     {61, 8020510},
                                     {70, 17197126},
                                     {71, 34098816},
                                     {74, 30972600},
                                     {100, 1259796}}) {
        EXPECT_NEAR(Economicystem::GetLevelUpExp(level), exp, 8) << level;
    }
    // Even the largest level must not overflow into a negative need.
    EXPECT_GE(Economicystem::GetLevelUpExp(std::numeric_limits<int>::max()), 0);
    EXPECT_EQ(Economicystem::GetLevelUpExp(2), 360);
    EXPECT_EQ(Economicystem::GetLevelUpExp(51), 119'605);
    // Each step cuts toward zero: a rounded eighth would give 1431, a rounded last product 745518.
    EXPECT_EQ(Economicystem::GetLevelUpExp(9), 1430);
    EXPECT_EQ(Economicystem::GetLevelUpExp(56), 745'517);
    // The curve does not keep rising. Level 100 needs 1,259,796, far below the 34,098,816 of level
    // 71, so a caller cannot take a higher level to cost more.
    EXPECT_LT(Economicystem::GetLevelUpExp(72), Economicystem::GetLevelUpExp(71));
}

TEST_F(Economy, EveryStretchOfTheOtherCurves) {
    for (const auto& [level, exp] : {std::pair{0, 36}, {2, 38}, {54, 214}, {80, 666}}) {
        EXPECT_EQ(Economicystem::GetEnemyExp(level), exp) << level;
    }
    // Two stars cost one and a half times the one-star need and three stars twice: level 10 needs
    // 3,200 with one star and 4,800 with two. Stars outside 1 to 3 count as one.
    for (const auto& [level, star, exp] : {std::tuple{10, 2, 4800},
                                           {2, 1, 100},
                                           {5, 3, 1200},
                                           {50, 1, 176'800},
                                           {51, 1, 371'500},
                                           {1, 0, 50},
                                           {1, 4, 50}}) {
        EXPECT_EQ(Economicystem::GetGuardLevelUpExp(level, star), exp) << level << " " << star;
    }
    // Both functions give 10 plus twice the level: 100 gives 210, and -5 comes to 0.
    for (const auto& [level, gold] : {std::pair{0, 10}, {1, 12}, {100, 210}, {-5, 0}}) {
        EXPECT_EQ(Economicystem::GetEnemyGold(level), gold);
        EXPECT_EQ(Economicystem::GetGoldByLevel(level), gold);
    }
    // The values fit 600 + 30 × 1.13^(level - 1): level 3 adds 38.307. The skill price below fits
    // 20 + 30 × 1.2^(level - 1), so level 3 gives 20 + 43.2.
    EXPECT_EQ(Economicystem::GetCostGoldForTiLian(1), 630);
    EXPECT_NEAR(Economicystem::GetCostGoldForTiLian(3), 638.307, 1e-4);
    EXPECT_EQ(Economicystem::GetLevelUpSkillGold(1), 50);
    EXPECT_NEAR(Economicystem::GetLevelUpSkillGold(3), 63.2, 1e-4);
    // The curves pass through single precision before the constant is added.
    EXPECT_EQ(Economicystem::GetCostGoldForTiLian(2), 633.9000015258789);
    EXPECT_EQ(Economicystem::GetLevelUpSkillGold(3), 63.20000076293945);
    // Only the indexes 3, 4 and 5 have a price in these tests; -1 marks the others and must not be
    // charged as an amount.
    for (const auto& [index, gold] : {std::pair{0, -1}, {2, -1}, {3, 20'000}, {4, 100'000}}) {
        EXPECT_EQ(Economicystem::GetUnlockHufuGold(index), gold);
    }
    for (const auto& [round, advances, level, value] :
         {std::tuple{1, 0, 1, 20.}, {0, 0, 0, 5}, {2, 1, 3, 160}, {-1, 0, 1, 10}}) {
        EXPECT_EQ(Economicystem::GetBaseDataByLevel(round, advances, level), value);
    }
    EXPECT_EQ(Economicystem::GetExpBookValue(0), 800);
    EXPECT_EQ(Economicystem::GetExpBookValue(2), 800);
    EXPECT_EQ(Economicystem::GetConsumeItemValue(7), 1000);
    EXPECT_EQ(Economicystem::GetEquipmentGold(60), 1000);
    TestBed::Instance()->_exp_multi = 5;
    EXPECT_EQ(Economicystem::GetEnemyExp(1), 185);
    EXPECT_EQ(Economicystem::GetExpBookValue(2), 4000);
}

TEST_F(Economy, RewardsAndPrices) {
    // Levels 55 and 81 lie just above the 54 and 80 of the test before: 214 jumps to 438, and 666
    // to 3,380.
    for (const auto& [level, exp] : {std::pair{1, 37}, {10, 55}, {55, 438}, {81, 3380}}) {
        EXPECT_EQ(Economicystem::GetEnemyExp(level), exp);
    }
    for (const auto& [level, star, exp] : {std::tuple{1, 1, 50}, {1, 2, 75}, {1, 3, 100}, {10, 1, 3200}}) {
        EXPECT_EQ(Economicystem::GetGuardLevelUpExp(level, star), exp);
    }
    EXPECT_NEAR(Economicystem::GetCostGoldForTiLian(2), 633.9, 1e-4);
    EXPECT_EQ(Economicystem::GetLevelUpSkillGold(2), 56);
    EXPECT_EQ(Economicystem::GetUnlockHufuGold(5), 1'000'000);
    EXPECT_EQ(Economicystem::GetUnlockHufuGold(6), -1);

    TestBed::Instance()->_exp_multi = 3;
    EXPECT_EQ(Economicystem::GetEnemyExp(1), 111);
    // Divided by the multiplier of 3, the book at index 1 is worth 8,000, ten times those at 0 and
    // 2.
    EXPECT_EQ(Economicystem::GetExpBookValue(1), 24'000);
}

}  // namespace
