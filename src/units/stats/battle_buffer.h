#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/ref.h"

class CharControl;
class Object;

// A keyed buff or aura, which a stat sheet applies at the moment of reading. Battles use states instead, so nothing
// in the game adds one; the store below is kept whole for whatever skill comes to grant them.
struct BattleBuffer {
    static constexpr std::string_view BF_Add_Armor = "BF_Add_Armor";
    static constexpr std::string_view BF_Sub_Armor = "BF_Sub_Armor";
    static constexpr std::string_view BF_Add_Damage = "BF_Add_Damage";
    static constexpr std::string_view BF_Sub_Damage = "BF_Sub_Damage";
    static constexpr std::string_view BF_Add_Life = "BF_Add_Life";
    static constexpr std::string_view BF_Add_Speed = "BF_Add_Speed";
    static constexpr std::string_view BF_Sub_Speed = "BF_Sub_Speed";
    static constexpr std::string_view BF_Add_Dodge = "BF_Add_Dodge";
    static constexpr std::string_view BF_Sub_Dodge = "BF_Sub_Dodge";
    static constexpr std::string_view BF_Add_Speed_point = "BF_Add_Speed_point";
    static constexpr std::string_view BF_Add_Crit_chance = "BF_Add_Crit_chance";
    static constexpr std::string_view BF_Add_Crit_damage = "BF_Add_Crit_damage";
    static constexpr std::string_view BF_Add_Block_chance = "BF_Add_Block_chance";
    static constexpr std::string_view BF_Add_Block_amount = "BF_Add_Block_amount";
    static constexpr std::string_view BF_Add_Phy = "BF_Add_Phy";
    static constexpr std::string_view BF_Sub_Phy = "BF_Sub_Phy";
    static constexpr std::string_view BF_Sub_All = "BF_Sub_All";
    static constexpr std::string_view BF_Sleep = "BF_Sleep";
    static constexpr std::string_view BF_Stun = "BF_Stun";
    static constexpr std::string_view BF_Chill = "BF_Chill";
    static constexpr std::string_view BF_Blind = "BF_Blind";
    static constexpr std::string_view BF_Silence = "BF_Silence";
    static constexpr std::string_view BF_Noheal = "BF_Noheal";
    static constexpr std::string_view BF_Stone = "BF_Stone";
    static constexpr std::string_view BF_Freeze = "BF_Freeze";
    static constexpr std::string_view BF_Burn = "BF_Burn";
    static constexpr std::string_view BF_Cold_Burn = "BF_Cold_Burn";
    static constexpr std::string_view BF_Poison = "BF_Poison";
    static constexpr std::string_view BF_Abs_Damage = "BF_Abs_Damage";
    static constexpr std::string_view BF_Abs_Melee_Damage = "BF_Abs_Melee_Damage";
    static constexpr std::string_view BF_Abs_Missile_Damage = "BF_Abs_Missile_Damage";
    static constexpr std::string_view BF_HealSeed = "BF_HealSeed";
    static constexpr std::string_view BF_Heal = "BF_Heal";
    static constexpr std::string_view BF_Add_Mana = "BF_Add_Mana";
    static constexpr std::string_view BF_Reduce_all_time = "BF_Reduce_all_time";
    static constexpr std::string_view BF_Reduce_mana_cost = "BF_Reduce_mana_cost";
    static constexpr std::string_view BF_Deep_dmage = "BF_Deep_dmage";
    static constexpr std::string_view BF_Phy_Shield = "BF_Phy_Shield";
    static constexpr std::string_view BF_Reduce_all_damage = "BF_Reduce_all_damage";
    static constexpr std::string_view BF_Taunt = "BF_Taunt";
    static constexpr std::string_view BF_Power = "BF_Power";
    static constexpr std::string_view BF_Thorns = "BF_Thorns";
    static constexpr std::string_view BF_Chill_Under_Attack = "BF_Chill_Under_Attack";
    static constexpr std::string_view BF_Suibing = "BF_Suibing";
    static constexpr std::string_view BF_Mana_Onhit = "BF_Mana_Onhit";
    static constexpr std::string_view BF_Crit_Onhit = "BF_Crit_Onhit";
    static constexpr std::string_view BF_Double_damage_low_hp = "BF_Double_damage_low_hp";
    static constexpr std::string_view BF_Add_act_if_crit = "BF_Add_act_if_crit";
    static constexpr std::string_view BF_Baolei = "BF_Baolei";  // fortress: armour for speed
    static constexpr std::string_view BF_Tuji = "BF_Tuji";      // assault: speed for armour
    static constexpr std::string_view BF_YinBao = "BF_YinBao";
    static constexpr std::string_view Immune_Arcane = "Immune_Arcane";
    static constexpr std::string_view Immune_Cold = "Immune_Cold";
    static constexpr std::string_view Immune_Fire = "Immune_Fire";
    static constexpr std::string_view Immune_Lighting = "Immune_Lighting";
    static constexpr std::string_view Immune_Dark = "Immune_Dark";
    static constexpr std::string_view Immune_Poison = "Immune_Poison";
    static constexpr std::string_view Global_add_all_time = "Global_add_all_time";
    static constexpr std::string_view Global_add_all_dot = "Global_add_all_dot";
    static constexpr std::string_view Global_add_crit_res = "Global_add_crit_res";
    static constexpr std::string_view Global_all_noheal = "Global_all_noheal";

    static bool IsDebuffer(std::string_view key);
    static bool IsBuffer(std::string_view key);
    static bool IsShowIcon(std::string_view key);
    // "BufferEffects/" and the key's effect, or the folder alone for a key that shows none.
    static std::string GetEffectPath(std::string_view key);
    static std::string GetLightringEffectPath(std::string_view key);

    float _value = 0;
    float _param = 0;
    float _duration = 5;  // in the battle's action frames; for the ticking kinds, what is left of it
    std::string key;
    int _lastFrame = 0;
    int _level = 0;
    Ref<Object> _effectObj;
    Ref<CharControl> _owner;  // who casts an aura
};

using BattleBuffers = std::map<std::string, BattleBuffer, std::less<>>;

// What a ticking buff or aura gave out at one look at the clock: who acts on it decides what the part means (harm,
// healing or mana).
struct BufferTick {
    std::string key;
    float part;
};

// A unit's own buffs, and the auras that reach it. They outlive its stat sheets, and stay with their unit when
// another store's contents are moved in.
class BufferManager {
public:
    BufferManager() = default;
    BufferManager(BattleBuffers buffs, BattleBuffers auras)
        : _battleBuffer(std::move(buffs)), _battleLightring(std::move(auras)) {}
    BufferManager(const BufferManager&) = delete;
    BufferManager& operator=(BufferManager&& other) {
        _battleBuffer = std::move(other._battleBuffer);
        _battleLightring = std::move(other._battleLightring);
        return *this;
    }

    BattleBuffers _battleBuffer;
    BattleBuffers _battleLightring;
    CharControl* _self = nullptr;
    int c_delta = 0;

    void AddBattleBuffer(BattleBuffer buffer);
    void RemoveBattleBuffer(std::string_view key);
    void RemoveAllBattleBuffer();
    void ReduceBattleBufferTime(std::string_view key, int frames);
    // At the battle's action frame `frame`: ends what has run out, and gives out what the ticking kinds owe.
    std::vector<BufferTick> RefreshBufferStatus(int frame);
    // The buffs start their clocks again at `frame`.
    void RefreshBuffer(int frame);
    void RemoveBuffer(bool removeOne);
    void RemoveDebuffer(bool removeOne);
    int GetDebufferCount() const;
    // Where each buff with an icon sits beside its unit, three to a row, in the order of their keys.
    std::vector<std::pair<std::string, Vec3>> RefreshBufferIcon() const;

    void AddBattleLightring(BattleBuffer aura);
    void RemoveBattleLightring(std::string_view key);
    void RemoveAllBattleLightring();
    // Auras of fallen casters end; the ticking ones give out their part.
    std::vector<BufferTick> RefreshLightringStatus(int frame);

private:
    void RemoveWhere(bool debuffs, bool removeOne);
};
