/*
 * Strengthens enemies by soul, level, rank and difficulty. ScaleEnemy multiplies the primaries on
 * the sheet directly, whereas the two setters only store ratios, which take effect at the next
 * ResetAttribute. Both setters write the same ratios, so the last call wins. Rank multiplies on
 * top: a Boss at difficulty 3 on FireLand gets 3.7 * 4 = 14.8 times the life.
 */
#include <algorithm>

#include "units/char_control.h"
#include "units/stats/derivation.h"
#include "units/unit_surroundings.h"

namespace {

struct Factors {
    float str, dex, intelligence, vit;
};

// By the main attribute of the enemy's soul.
constexpr Factors kSoulFactors[] = {{1.1f, 1, 1, 1.3f}, {1, 1.2f, 1, 1.15f}, {1, 1, 1.3f, 1}, {1.2f, 1.2f, 1.2f, 1}};

// A band reaches from just above the previous last_level up to and including its own. The rows
// must stay in ascending order, because ScaleEnemy finds them by binary search.
struct LevelBand {
    int last_level;
    float offence, vit;
};

// Past the last band nothing is multiplied.
constexpr LevelBand kLevelBands[] = {
    {5, 0.5f, 0.5f}, {10, 0.75f, 1},   {20, 1, 2},      {30, 1.25f, 3.5f}, {40, 1.5f, 5.5f},
    {50, 1.75f, 8},  {55, 2, 13},      {60, 2.25f, 20}, {70, 2.5f, 25},    {80, 2.75f, 30},
    {90, 3, 35},     {100, 3.25f, 40}, {110, 3.5f, 45}, {120, 3.75f, 50},
};

struct Ratios {
    float hp, atk;
};

constexpr int kDifficulties = 6;
constexpr Ratios kMineOrHeaven[kDifficulties] = {{1, 1}, {1.6f, 1.2f}, {2.4f, 1.6f}, {3.4f, 2.2f}, {4.6f, 3}, {6, 4}};
constexpr Ratios kFireLand[kDifficulties] = {{1, 1}, {1.7f, 1.3f}, {2.6f, 1.8f}, {3.7f, 2.5f}, {5, 3.4f}, {6.5f, 4.5f}};
constexpr Ratios kOtherMaps[kDifficulties] = {{1, 1}, {1.2f, 1.1f}, {1.5f, 1.3f}, {1.9f, 1.6f}, {2.4f, 2}, {3, 2.5f}};

const Ratios* DifficultiesOf(eMapType type) {
    if (type == eMapType::Mine || type == eMapType::Heaven) return kMineOrHeaven;
    return type == eMapType::FireLand ? kFireLand : kOtherMaps;
}

Ratios RankRatios(eCharIdentity identity) {
    if (identity == eCharIdentity::Boss) return {4, 2.5f};
    return identity == eCharIdentity::Elites ? Ratios{2, 1.5f} : Ratios{1, 1};
}

void Multiply(CharAttribute& sheet, const Factors& factors) {
    sheet.Str *= factors.str;
    sheet.Dex *= factors.dex;
    sheet.Int *= factors.intelligence;
    sheet.Vit *= factors.vit;
}

}  // namespace

void derivation::ScaleEnemy(eCharType main_attr, int level, CharAttribute& sheet) {
    // The enum value picks the row, so kSoulFactors has to follow the order of eCharType. A value
    // outside the enum skips this step but still gets the level band.
    if (IsMember(main_attr)) Multiply(sheet, kSoulFactors[ToInt(main_attr)]);
    // Level 35 lands in the band ending at 40, for 1.5 times the offence and 5.5 times the Vit.
    const auto band = std::ranges::lower_bound(kLevelBands, level, {}, &LevelBand::last_level);
    if (band != std::end(kLevelBands)) Multiply(sheet, {band->offence, band->offence, band->offence, band->vit});
}

float CharControl::GetEnemyIdentityAddRatioHP() const {
    return RankRatios(_charIdentity).hp;
}
float CharControl::GetEnemyIdentityAddRatioDamage() const {
    return RankRatios(_charIdentity).atk;
}

void CharControl::SetMapDifficulty(int diff) {
    // A diff out of range leaves the earlier ratios in place.
    if (diff < 0 || diff >= kDifficulties) return;
    const Ratios ratios = DifficultiesOf(UnitSurroundings::Instance()->map_type())[diff];
    _attrHpRatio = ratios.hp;
    _attrAtkRatio = ratios.atk;
}

void CharControl::SetLianHunJJDiff(int diff) {
    // The rate holds for the whole diff, not just the part above the threshold, so life jumps
    // there: 5 gives 2 * 5 + 1 = 11 times, 6 gives 6 * 6 + 1 = 37 times.
    const Ratios per_level = diff <= 5 ? Ratios{2, 0.2f} : diff <= 10 ? Ratios{6, 0.4f} : Ratios{18, 0.8f};
    _attrHpRatio = per_level.hp * static_cast<float>(diff) + 1;
    _attrAtkRatio = per_level.atk * static_cast<float>(diff) + 1;
    if (isEnemy() && IsBoss()) _bati_halfhp = true;
}
