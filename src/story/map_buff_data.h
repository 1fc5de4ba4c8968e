#pragma once

#include <string>

#include "core/map_buff_type.h"

// A blessing or a curse that lasts while the team stays on a map, and the rules of every kind.
struct MapBuffData {
    static constexpr float _max_buff_time = 7200;

    eMapBuffType _type;
    int _level = 1;

    static bool IsBuffOrDebuff(eMapBuffType type) { return ToInt(type) < 100; }
    static float GetValue(eMapBuffType type, int level);
    static std::string GetNameBasic(eMapBuffType type) { return IsMember(type) ? EnumName(type) : ""; }
    static std::string GetName(eMapBuffType type);
    static std::string GetDesc(eMapBuffType type, int level);
    static float GetDuration(eMapBuffType type) { return type == eMapBuffType::HuiChun ? 300 : 600; }
    static float GetInitDuration(eMapBuffType /*type*/) { return 600; }

    // YongYe ZuZhou, the curse of the eternal night, and YiBian, its variant. All are percentages or gauge points.
    static float YongYeZuZhouHealValue(int level);
    static float YongYeZuZhouHPValue(int level);
    static float YongYeZuZhouDamageValue(int level);
    static float YongYeYiBianHPValue(int level);
    static float YongYeYiBianReduceDamageValue(int level);
    static float YongYeYiBianGetActionValueMin(int level);
    static float YongYeYiBianGetActionValueMax(int level);
    static float YongYeYiBianBlockDebuffValue(int level);
};
