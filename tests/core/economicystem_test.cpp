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
    EXPECT_GE(Economicystem::GetLevelUpExp(std::numeric_limits<int>::max()), 0);
}

TEST_F(Economy, RewardsAndPrices) {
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
    EXPECT_EQ(Economicystem::GetExpBookValue(1), 24'000);
}

}  // namespace
