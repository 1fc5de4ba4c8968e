#pragma once

#include "core/map_buff_type.h"

// One blessing or curse of the map.
struct MapBuffData {
    eMapBuffType _type = eMapBuffType::JiXing;
    int _level = 1;

    // The percents by which the curse of the eternal night (YongYeZuZhou), and its variant (YiBian), strengthen the
    // enemies.
    static float YongYeZuZhouHPValue(int level);
    static float YongYeZuZhouDamageValue(int level);
    static float YongYeYiBianHPValue(int level);
};
