/*
 * Scales a unit's health and attack by the map's curses, reading their values as percentages: 50
 * gives 1.5. The second curse multiplies the health alone.
 */
#include "story/map_buff_data.h"
#include "units/char_control.h"

namespace {

constexpr int kUnstoppableBossDifficulty = 30;

}  // namespace

void CharControl::SetEvenIceDifficulty(int diff, int diff_yb) {
    _attrHpRatio = MapBuffData::YongYeZuZhouHPValue(diff) * 0.01f + 1;
    _attrAtkRatio = MapBuffData::YongYeZuZhouDamageValue(diff) * 0.01f + 1;
    if (diff_yb > 0) _attrHpRatio *= MapBuffData::YongYeYiBianHPValue(diff_yb) * 0.01f + 1;
    _bati_halfhp = diff >= kUnstoppableBossDifficulty && isEnemy() && IsBoss();
}
