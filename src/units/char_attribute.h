#pragma once

#include <cstdint>

#include "units/stats/addition_attribute.h"
#include "units/stats/battle_buffer.h"

class CharControl;

// How strong a unit is right now. `CharControl::ResetAttribute` derives it afresh; it is never stored or patched.
//
// Percents are whole (50 is 50 %). A stat with a read rule (a cap, keyed buffs, the test bed's override) is stored
// in a `_field` and read through the function of the same name; every other stat is a plain member.
class CharAttribute {
public:
    using Stat = float CharAttribute::*;
    using Switch = bool CharAttribute::*;

    CharAttribute(const CharControl& unit, const BattleBuffers& buffs, const BattleBuffers& auras)
        : _self(&unit), _battleBuffer(&buffs), _battleLightring(&auras) {}

    // Adds to what the stat reads as, so whatever was stored above its cap is lost first. Armour and the experience
    // bonus are the exceptions: they add up as stored.
    void Raise(Stat stat, float amount);

    int64_t Life() const;
    void SetLife(int64_t life) { _life = static_cast<float>(life); }
    float Mana() const;
    // One roll over the damage range.
    float GetDamage() const;
    float GetArmor() const;
    float Attack_Speed() const;
    float Speed() const { return _speed; }

    float Hit_rate() const;
    float Crit_rate() const;
    float Crit_damage() const;
    float Dodge() const;
    float Block_rate() const;
    float Block_value() const;
    float BounceDamage() const;
    float ReduceMPCost() const;

    float Phy_res() const;
    float Fire_res() const;
    float Cold_res() const;
    float Lighting_res() const;
    float Shadow_res() const;
    float Poison_res() const;

    int GetFireDamage() const;
    int GetColdDamage() const;
    int GetLightingDamage() const;
    int GetShadowDamage() const;

    float BossDamage() const;
    float Reduce_boss() const;
    float Reduce_elites() const;

    float BattleRecoverHP() const { return _life_regen; }
    float BattleRecoverMP() const { return _mana_regen; }
    float Magic_find() const { return _magic_find; }
    float ExtraGold() const { return _gold_add; }
    float ExtraExp() const;

    float Stun_chance() const;
    float Silence_chance() const;
    float Noheal_chance() const;
    float Blind_chance() const;
    float BingLeng_chance() const;
    float RanShao_chance() const;
    float LiuXue_chance() const;
    float ZhongDu_chance() const;
    float RuoLiao_chance() const;
    float DongJie_chance() const;
    float RongHua_chance() const;
    float Pojia_chance() const;
    float BengJie_chance() const;
    float Slow_chance() const;

    float Stun_reduce_time() const;
    float Meihuo_reduce_time() const { return _meihuo_reduce_time; }
    float Silence_reduce_time() const;
    float Noheal_reduce_time() const;
    float Blind_reduce_time() const;

    // QianNeng, potential, has three tracks: 0 the main attribute, 1 vitality, 2 critical damage.
    static constexpr int kQianNengTracks = 3;
    static int GetQianNengIncreaseValue(int index);
    static int GetQianNengValue(int index, int lv);
    // The stones that take a hero from potential level `lv` to the next.
    static int GetQianNengLvUpCost(int lv);

    float Gs = 0;  // power score
    float Str = 0, Dex = 0, Int = 0, Vit = 0;
    // The derivation folds these into their stats, and leaves them at 0.
    float Str_percent = 0, Dex_percent = 0, Int_percent = 0, Vit_percent = 0;
    float Armor_percent = 0, Damage_percent = 0, Life_percent = 0;

    float _life = 0;
    float _mana = 0;
    float _damage_min = 0, _damage_max = 0;
    float _armor = 0;
    float _hit_rate = 100;
    float _crit_rate = 3.5f;
    float _crit_damage = 150;
    float _dodge = 0;
    float _block_rate = 0;
    float _block_value = 40;  // the share of a hit that a block removes
    float ExtraAnger = 0;
    float TakeDamageExtraAnger = 0;

    float _phy_res = 0, _fire_res = 0, _cold_res = 0, _lighting_res = 0, _shadow_res = 0, _poison_res = 0;

    // Elemental damage that rides on every hit, its bonus, and the critical damage of that extra hit.
    float Fire_damage = 0, Fire_damage_percent = 0, Fire_damage_critvalue = 0;
    float Cold_damage = 0, Cold_damage_percent = 0, Cold_damage_critvalue = 0;
    float Lighting_damage = 0, Lighting_damage_percent = 0, Lighting_damage_critvalue = 0;
    float Shadow_damage = 0, Shadow_damage_percent = 0, Shadow_damage_critvalue = 0;
    float Poison_damage = 0, Poison_damage_percent = 0, Poison_damage_critvalue = 0;
    float CritValueIfFire = 0, CritValueIfZhongDu = 0, CritValueIfCold = 0;

    float _enhance_boss = 0, _reduce_boss = 0, _reduce_elites = 0;
    float _life_regen = 0, _mana_regen = 0;  // regained after a won battle
    float Life_by_loss_actionover = 0;       // the share of lost HP healed after each action
    float DrawLife = 0;
    float Ignore_Armor = 0;
    float _magic_find = 5;
    float _gold_add = 0, _exp_add = 0;

    // The chance that a hit inflicts a state.
    float _stun_chance = 0, _silence_chance = 0, _noheal_chance = 0, _blind_chance = 0, _slow_chance = 0;
    float _bingleng_chance = 0;  // chill
    float _ranshao_chance = 0;   // burn
    float _liuxue_chance = 0;    // bleed
    float _zhongdu_chance = 0;   // poison
    float _ruoliao_chance = 0;   // weakened healing
    float _dongjie_chance = 0;   // freeze
    float _ronghua_chance = 0;   // melt
    float _pojia_chance = 0;     // armour break
    float _bengjie_chance = 0;   // shatter

    float _stun_reduce_time = 0, _silence_reduce_time = 0, _noheal_reduce_time = 0, _blind_reduce_time = 0;
    float _meihuo_reduce_time = 0;  // charm

    float _thorns = 0;
    float _speed = 100;
    float _reduce_mp_cost = 0;
    float _attack_Speed = 100;  // of the action gauge
    float Attack_Speed_Add = 0;

    // Gains on a kill, a basic attack, a critical hit, a block, a dodge, or an action.
    float AddHPAfterKill = 0, AddMPAfterKill = 0;
    float BasicAttackAddMPPercent = 0, AddBasicAttackCastTime = 0;
    float AttackCastFireBall = 0, AttackCastIceBall = 0, AttackCastShadowBall = 0;
    float Add_anger_after_crit = 0, CritAddHPPercent = 0, CritAddMPPercent = 0, CritAddAction = 0;
    float Add_anger_after_block = 0, BlockAddHPPercent = 0, BlockAddMPPercent = 0, BlockAddAction = 0, BlockStun = 0;
    bool DodgeAddAction = false;
    float RemoveDebuffAfterAction = 0, AddHPByCostMP = 0;

    // Against a target in some state.
    float Add_Crit_rate_to_liuxue_target = 0, Add_damage_to_liuxue_target = 0;
    float Add_Crit_rate_to_chill_target = 0, Add_damage_to_chill_target = 0, CritDamageWhenCold = 0;
    float Add_Crit_rate_to_fire_target = 0, Add_damage_to_fire_target = 0;
    float Add_Crit_rate_to_poison_target = 0, Add_damage_to_poison_target = 0;
    float AddDamageForDongJie = 0, AddDamageForBengJie = 0, AddDamageByDebuffCount = 0, AddDamageIfTargetHaveHuDun = 0;
    // A hit makes the target's bleeding, poison or burn strike at once.
    float CutHPPercentWhenLiuXue = 0, CutHPPercentWhenZhongDu = 0, CutHPPercentWhenRanShao = 0;

    // More damage dealt. JieJie is a barrier, HuDun a shield.
    float Add_map_attack_damage = 0, Add_map_attack_crit = 0;  // of the strike that opens a battle
    float AddPhysicDamagePercent = 0, AddPhysicDamageByHPLost = 0, IgnoreDodge = 0;
    float AddDamageWhenHPLowHalf = 0, AddDamageWhenFullAnger = 0, AddDamageByMPPercent = 0;
    float AddDamageIfEnemyMore = 0, AddDamageForEnemyCount = 0, AddDamageIfInJieJie = 0, AddDamageIfHaveHuDun = 0;
    float StrAddDamage = 0, DexAddDamage = 0, IntAddDamage = 0, VitAddDamage = 0, MainAttrAddDamage = 0;
    bool ForceMakeMaxDamage = false, AddDamageByMPLost = false;

    // Less damage taken.
    float ReduceAllDamage = 0, ReduceDamageWhenHaveDebuff = 0, ReduceTakeDamageIfEnemyMore = 0;
    float Reduce_liuxue_damage = 0, Reduce_fire_damage = 0, Reduce_poison_damage = 0, Reduce_bounce_damage = 0;
    bool Immune_ranshao = false, Immune_liuxue = false, Immune_zhongdu = false, Immune_chill = false;
    bool ImmuneDongJieAndBingDong = false;
    bool AddHPWhenZhongDu = false;  // poison heals

    // Bargains: a gain at a price.
    float AddDamageAndNoAnger = 0, AddDamageMPCostHP = 0;
    bool CritMoreOrOne = false;  // critical hits land far harder, and all others for 1
    bool TakeDamageForOther = false, ReduceTakeDamageBySpeedDown = false, AddDamageActionCostHP = false;

    std::map<std::string, AdditionAttribute> _additionAttribute;

private:
    // `value`, or the test bed's stand-in of `per_ratio` times its hero ratio.
    float OrTestValue(float value, float per_ratio) const;
    float TestRatio() const;
    float ElementResistance(float stored, std::string_view immunity) const;
    float ReduceTime(float stored) const;

    const CharControl* _self;
    const BattleBuffers* _battleBuffer;
    const BattleBuffers* _battleLightring;
};
