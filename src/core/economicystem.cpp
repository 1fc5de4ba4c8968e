/*
 * Computes experience needs, rewards and prices from levels with closed formulas. The experience
 * curves work in 64-bit whole numbers, dropping fractions at each step, and narrow to int only at
 * the end through Saturate. Enemy and book experience also scale with the test bed's multiplier.
 */
#include "core/economicystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "platform/base/numbers.h"

namespace {

float Power(float base, float exponent) {
    return std::pow(base, exponent);
}

// Far beyond any result, yet safe to add and multiply in 64 bits.
int64_t Whole(float value) {
    return Truncate<int64_t>(std::min(value, 1e17f));
}

}  // namespace

int Economicystem::GetLevelUpExp(int level) {
    // Level 1 gives 100 + 30 / 8 + 150 = 253, as the division drops its remainder.
    const int64_t base = int64_t{100} * level + Whole(Power(level, 2.6f) * 10 + 20) / 8 + 150;
    if (level < 50) return Saturate(base);
    if (level == 50) return Saturate(2 * base);

    // From level 51 the base counts threefold and a sixth power joins it: 2^6 * 10 = 640 at level
    // 51.
    int64_t exp = Whole(static_cast<float>(2 * base) * 1.5f) + Whole(Power(level - 49, 6) * 10);
    // From level 55 each level takes off another quarter, which tames the sixth power.
    if (level > 54) exp = Whole(Power(0.75f, level - 54) * static_cast<float>(exp));
    return Saturate(exp * (level > 70 ? 4 : level > 60 ? 2 : 1));
}

int Economicystem::GetGuardLevelUpExp(int level, int star) {
    // Dividing and multiplying by 50 rounds down: level 4 gives 370, then 350, or 525 with two
    // stars.
    int64_t exp = Whole(Power(level, 2.5f) * 10 + 50) / 50 * 50;
    if (star == 3) exp *= 2;
    if (star == 2) exp = Whole(static_cast<float>(exp) * 1.5f);
    return Saturate(level > 50 ? exp * 2 : exp);
}

int Economicystem::GetEnemyExp(int level) {
    int64_t exp = Whole(Power(level, 1.3f)) + 36;
    if (level > 54) exp *= 2;
    // The factors stack, so level 81 in a later round earns 2 * 2 * 5 = 20 times the base.
    if (DataControl::Instance()->GetZhouMu() > 1) exp *= 2;
    if (level >= 81) exp *= 5;
    return Saturate(exp * TestBed::Instance()->_exp_multi);
}

int Economicystem::GetExpBookValue(int expbook_index) {
    return TestBed::Instance()->_exp_multi * (expbook_index == 1 ? 8000 : 800);
}

double Economicystem::GetCostGoldForTiLian(int level) {
    return static_cast<double>(Power(1.13f, level - 1) * 30) + 600;
}

double Economicystem::GetLevelUpSkillGold(int skill_level) {
    return static_cast<double>(Power(1.2f, skill_level - 1) * 30) + 20;
}

int Economicystem::GetUnlockHufuGold(int index) {
    static constexpr int kPrices[] = {-1, -1, -1, 20'000, 100'000, 1'000'000};
    return index >= 0 && index < std::ssize(kPrices) ? kPrices[index] : -1;
}

double Economicystem::GetBaseDataByLevel(int round, int advance_time, int level) {
    // Round 2, one advance and level 3 give 4 * (2 * 20) = 160.
    return Utils::Pow(2, round) * ((advance_time + 1) * (5 * level + 5));
}
