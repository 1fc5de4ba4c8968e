#include "story/map_buff_data.h"

#include <algorithm>

namespace {

// The curse grows twice as fast above level 80.
float CurseSteps(int level) {
    const auto steps = static_cast<float>(level);
    return steps + std::max(0.f, steps - 80);
}

}  // namespace

float MapBuffData::YongYeZuZhouHPValue(int level) {
    return 30 * CurseSteps(level);
}
float MapBuffData::YongYeZuZhouDamageValue(int level) {
    return 10 * CurseSteps(level);
}
float MapBuffData::YongYeYiBianHPValue(int level) {
    return 20 * static_cast<float>(level);
}
