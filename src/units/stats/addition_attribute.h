#pragma once

#include <string>
#include <string_view>

// A keyed extra attribute of a stat sheet. No rule grants or reads one.
struct AdditionAttribute {
    static constexpr std::string_view Deep_damage = "Deep_damage";
    static constexpr std::string_view Resurrect_self = "Resurrect_self";
    static constexpr std::string_view Sub_speed = "Sub_speed";
    static constexpr std::string_view Sub_damage = "Sub_damage";
    static constexpr std::string_view Sub_phy_res = "Sub_phy_res";
    static constexpr std::string_view Dead_explode = "Dead_explode";
    static constexpr std::string_view Sub_armor = "Sub_armor";

    float _value = 0;
    float _effectValue = 0;
    float _duration = 0;
    float _chance = 0;
    std::string key;
};
