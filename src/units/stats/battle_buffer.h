#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// A keyed buff or aura, which a stat sheet applies at the moment of reading. Battles use states instead, so nothing
// in the game adds one.
struct BattleBuffer {
    static constexpr std::string_view BF_Add_Armor = "BF_Add_Armor";
    static constexpr std::string_view BF_Sub_Armor = "BF_Sub_Armor";
    static constexpr std::string_view BF_Add_Damage = "BF_Add_Damage";
    static constexpr std::string_view BF_Sub_Damage = "BF_Sub_Damage";
    static constexpr std::string_view BF_Add_Life = "BF_Add_Life";
    static constexpr std::string_view BF_Add_Speed = "BF_Add_Speed";
    static constexpr std::string_view BF_Sub_Speed = "BF_Sub_Speed";
    static constexpr std::string_view BF_Add_Speed_point = "BF_Add_Speed_point";
    static constexpr std::string_view BF_Add_Dodge = "BF_Add_Dodge";
    static constexpr std::string_view BF_Add_Crit_chance = "BF_Add_Crit_chance";
    static constexpr std::string_view BF_Add_Crit_damage = "BF_Add_Crit_damage";
    static constexpr std::string_view BF_Add_Block_chance = "BF_Add_Block_chance";
    static constexpr std::string_view BF_Sub_All = "BF_Sub_All";
    static constexpr std::string_view BF_Chill = "BF_Chill";
    static constexpr std::string_view BF_Reduce_all_time = "BF_Reduce_all_time";
    static constexpr std::string_view BF_Thorns = "BF_Thorns";
    static constexpr std::string_view BF_Baolei = "BF_Baolei";  // fortress: armour for speed
    static constexpr std::string_view BF_Tuji = "BF_Tuji";      // assault: speed for armour
    static constexpr std::string_view Immune_Cold = "Immune_Cold";
    static constexpr std::string_view Immune_Fire = "Immune_Fire";
    static constexpr std::string_view Immune_Lighting = "Immune_Lighting";
    static constexpr std::string_view Immune_Dark = "Immune_Dark";
    static constexpr std::string_view Immune_Poison = "Immune_Poison";
    static constexpr std::string_view Global_add_all_time = "Global_add_all_time";

    float _value = 0;
};

using BattleBuffers = std::map<std::string, BattleBuffer, std::less<>>;

// A unit's own buffs, and the auras that reach it. They outlive its stat sheets.
struct BufferManager {
    BattleBuffers _battleBuffer;
    BattleBuffers _battleLightring;
};
