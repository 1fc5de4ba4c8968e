#include "units/char_attribute.h"

#include <algorithm>
#include <utility>

#include "core/test_bed.h"
#include "platform/base/numbers.h"
#include "platform/base/random.h"
#include "units/char_control.h"
#include "units/stats/global_skill_manager.h"

namespace {

using Sheet = CharAttribute;
using Key = BattleBuffer;

constexpr float kCap = 90;  // of most chances and reductions
constexpr float kCertain = 100;
// Added to a resistance, so large that it outweighs whatever is stored even after the greatest
// reduction: a tenth of it is still 10000000.
constexpr float kImmunity = 100000000;

// Pairs a stored field with the getter that reads it, for `Raise`. A stat that is missing here is
// raised as stored, so a new getter with a cap needs its row too, or amounts above the cap pile up
// in the field.
constexpr std::pair<Sheet::Stat, float (Sheet::*)() const> kReadRules[] = {
    {&Sheet::_mana, &Sheet::Mana},
    {&Sheet::_attack_Speed, &Sheet::Attack_Speed},
    {&Sheet::_hit_rate, &Sheet::Hit_rate},
    {&Sheet::_crit_rate, &Sheet::Crit_rate},
    {&Sheet::_crit_damage, &Sheet::Crit_damage},
    {&Sheet::_dodge, &Sheet::Dodge},
    {&Sheet::_block_rate, &Sheet::Block_rate},
    {&Sheet::_block_value, &Sheet::Block_value},
    {&Sheet::_thorns, &Sheet::BounceDamage},
    {&Sheet::_reduce_mp_cost, &Sheet::ReduceMPCost},
    {&Sheet::_phy_res, &Sheet::Phy_res},
    {&Sheet::_fire_res, &Sheet::Fire_res},
    {&Sheet::_cold_res, &Sheet::Cold_res},
    {&Sheet::_lighting_res, &Sheet::Lighting_res},
    {&Sheet::_shadow_res, &Sheet::Shadow_res},
    {&Sheet::_poison_res, &Sheet::Poison_res},
    {&Sheet::_enhance_boss, &Sheet::BossDamage},
    {&Sheet::_reduce_boss, &Sheet::Reduce_boss},
    {&Sheet::_reduce_elites, &Sheet::Reduce_elites},
    {&Sheet::_stun_chance, &Sheet::Stun_chance},
    {&Sheet::_silence_chance, &Sheet::Silence_chance},
    {&Sheet::_noheal_chance, &Sheet::Noheal_chance},
    {&Sheet::_blind_chance, &Sheet::Blind_chance},
    {&Sheet::_bingleng_chance, &Sheet::BingLeng_chance},
    {&Sheet::_ranshao_chance, &Sheet::RanShao_chance},
    {&Sheet::_liuxue_chance, &Sheet::LiuXue_chance},
    {&Sheet::_zhongdu_chance, &Sheet::ZhongDu_chance},
    {&Sheet::_ruoliao_chance, &Sheet::RuoLiao_chance},
    {&Sheet::_dongjie_chance, &Sheet::DongJie_chance},
    {&Sheet::_ronghua_chance, &Sheet::RongHua_chance},
    {&Sheet::_pojia_chance, &Sheet::Pojia_chance},
    {&Sheet::_bengjie_chance, &Sheet::BengJie_chance},
    {&Sheet::_slow_chance, &Sheet::Slow_chance},
    {&Sheet::_stun_reduce_time, &Sheet::Stun_reduce_time},
    {&Sheet::_silence_reduce_time, &Sheet::Silence_reduce_time},
    {&Sheet::_noheal_reduce_time, &Sheet::Noheal_reduce_time},
    {&Sheet::_blind_reduce_time, &Sheet::Blind_reduce_time},
};

// An absent buff counts as 0, which suits sums. Where the value is a factor the caller must pass 1
// instead, or a missing buff would wipe out the product.
float ValueOf(const BattleBuffers* buffers, std::string_view key, float absent = 0) {
    const auto found = buffers->find(key);
    return found == buffers->end() ? absent : found->second._value;
}

}  // namespace

// With 120 stored in `_phy_res`, raising by 10 reads 90 and stores 100, which reads as 90 again.
// The cap is applied before the addition, not after, so a field may still hold more than its cap.
void CharAttribute::Raise(Stat stat, float amount) {
    const auto rule = std::ranges::find(kReadRules, stat, [](const auto& each) { return each.first; });
    this->*stat = (rule == std::end(kReadRules) ? this->*stat : (this->*rule->second)()) + amount;
}

// 0 unless the test bed stands in for this unit's stats.
float CharAttribute::TestRatio() const {
    // Heroes only: summons and items on the player's side keep their own stats. A ratio of exactly
    // 1 counts as off.
    if (_self->_charIdentity != eCharIdentity::Hero) return 0;
    const float ratio = TestBed::Instance()->_debug_test_hero_ratio;
    return ratio > 1 ? ratio : 0;
}

float CharAttribute::OrTestValue(float value, float per_ratio) const {
    const float ratio = TestRatio();
    return ratio > 0 ? ratio * per_ratio : value;
}

// Only auras raise life; the temporary buffs are not asked. With 1500 stored and an aura of 20 it
// gives 1800. The percentage sits inside the argument, so a test ratio of 2 gives 40000 whatever
// the auras.
int64_t CharAttribute::Life() const {
    const float percent = 100 + ValueOf(_battleLightring, Key::BF_Add_Life);
    return Truncate<int64_t>(OrTestValue(percent * _life / 100, 20000));
}

float CharAttribute::Mana() const {
    return OrTestValue(_mana, 300);
}

// Rolls anew at each call, so a caller that needs one figure for a hit must keep the result. The
// test bed and `ForceMakeMaxDamage` both skip the roll and take the top of the range.
float CharAttribute::GetDamage() const {
    const float percent = 100 + ValueOf(_battleBuffer, Key::BF_Add_Damage) -
                          ValueOf(_battleBuffer, Key::BF_Sub_Damage) + ValueOf(_battleLightring, Key::BF_Add_Damage);
    float base = OrTestValue(_damage_max, 5000);
    if (TestRatio() == 0 && !ForceMakeMaxDamage) {
        // The upper bound is passed as one past the maximum. The sum is made in 64 bits because
        // adding 1 to the largest int would overflow.
        const int past_max = Saturate(int64_t{Truncate(_damage_max)} + 1);
        base = static_cast<float>(Random::Shared().Range(Truncate(_damage_min), past_max));
    }
    // However strong the reductions, a tenth of the base remains: a bonus of 20 against a
    // reduction of 130 makes -10, which becomes 10, so a base of 500 deals 50.
    return std::max(10.f, percent) * base / 100;
}

float CharAttribute::GetArmor() const {
    float percent = 100 + ValueOf(_battleBuffer, Key::BF_Add_Armor) - ValueOf(_battleBuffer, Key::BF_Sub_Armor) +
                    ValueOf(_battleLightring, Key::BF_Add_Armor);
    // The two stance auras multiply the sum of the others and pull in opposite directions here; in
    // `Attack_Speed` their signs are swapped. With a buff of 20 and a Baolei of 50, 120 becomes
    // 180, so 1000 armour reads as 1800. The floor of 10 comes after them.
    percent *= 1 + ValueOf(_battleLightring, Key::BF_Baolei) / 100;
    percent *= 1 - ValueOf(_battleLightring, Key::BF_Tuji) / 100;
    return std::max(10.f, percent) * OrTestValue(_armor, 500) / 100;
}

float CharAttribute::Attack_Speed() const {
    float percent = 100 + ValueOf(_battleBuffer, Key::BF_Add_Speed) - ValueOf(_battleBuffer, Key::BF_Sub_Speed);
    percent *= ValueOf(_battleBuffer, Key::BF_Chill, 1);  // a factor, unlike the others
    // The floor of 25 covers the percentage alone. Flat points come after it and are not scaled by
    // it, and the stance auras then scale the whole. A speed of 100 with a reduction of 50 and a
    // chill of 0.4 comes to 20, is lifted to 25, and 10 points make it 35; a Baolei of 20 then
    // leaves 28.
    float speed = _attack_Speed * std::max(25.f, percent) / 100 + ValueOf(_battleBuffer, Key::BF_Add_Speed_point);
    speed *= 1 - ValueOf(_battleLightring, Key::BF_Baolei) / 100;
    speed *= 1 + ValueOf(_battleLightring, Key::BF_Tuji) / 100;
    return speed;
}

// Units outside the player's side always read 100, whatever their field holds.
float CharAttribute::Hit_rate() const {
    return _self->isPlayer() ? std::min(kCertain, OrTestValue(_hit_rate, 5)) : kCertain;
}

float CharAttribute::Crit_rate() const {
    // The buff goes in before the cap, so 85 with a buff of 10 reads 90.
    return std::min(kCap, OrTestValue(_crit_rate, 5) + ValueOf(_battleBuffer, Key::BF_Add_Crit_chance));
}

float CharAttribute::Crit_damage() const {
    return OrTestValue(_crit_damage, 50) + ValueOf(_battleBuffer, Key::BF_Add_Crit_damage) +
           ValueOf(_battleLightring, Key::BF_Add_Crit_damage);
}

float CharAttribute::Dodge() const {
    float dodge = _dodge;
    for (const BattleBuffers* buffers : {_battleBuffer, _battleLightring}) {
        // Not even a bonus of 0 would leave the last digits alone.
        if (!buffers->contains(Key::BF_Add_Dodge)) continue;
        // Each source works on the chance of still being hit, so bonuses never simply add up: 20
        // with a buff of 50 gives 100 * (1 - 0.8 * 0.5) = 60, not 70.
        dodge = 100 * (1 - (1 - dodge / 100) * (1 - ValueOf(buffers, Key::BF_Add_Dodge) / 100));
    }
    return std::min(kCap, dodge);
}

float CharAttribute::Block_rate() const {
    return std::min(kCap, _block_rate + ValueOf(_battleBuffer, Key::BF_Add_Block_chance));
}

float CharAttribute::Block_value() const {
    return std::min(kCap, _block_value);
}

float CharAttribute::BounceDamage() const {
    return std::min(1000.f,
                    _thorns + ValueOf(_battleBuffer, Key::BF_Thorns) + ValueOf(_battleLightring, Key::BF_Thorns));
}

float CharAttribute::ReduceMPCost() const {
    return std::min(80.f, _reduce_mp_cost);
}

// The loss scales the resistance instead of being subtracted from it: 60 stored under a
// `BF_Sub_All` of 30 reads 42. For immunity the buff's presence is enough, its value is not read.
// No cap follows, as one would cut immunity down to an ordinary resistance.
float CharAttribute::ElementResistance(float stored, std::string_view immunity) const {
    const float percent = std::max(10.f, 100 - ValueOf(_battleBuffer, Key::BF_Sub_All));
    return percent * (stored + (_battleBuffer->contains(immunity) ? kImmunity : 0)) / 100;
}

// Physical resistance stays apart from the elements: it is capped, and neither `BF_Sub_All` nor an
// immunity touches it.
float CharAttribute::Phy_res() const {
    return std::min(kCap, _phy_res);
}
float CharAttribute::Fire_res() const {
    return ElementResistance(_fire_res, Key::Immune_Fire);
}
float CharAttribute::Cold_res() const {
    return ElementResistance(_cold_res, Key::Immune_Cold);
}
float CharAttribute::Lighting_res() const {
    return ElementResistance(_lighting_res, Key::Immune_Lighting);
}
float CharAttribute::Shadow_res() const {
    return ElementResistance(_shadow_res, Key::Immune_Dark);
}
float CharAttribute::Poison_res() const {
    return ElementResistance(_poison_res, Key::Immune_Poison);
}

// The matching `_percent` bonus is not applied in these four.
int CharAttribute::GetFireDamage() const {
    return Truncate(Fire_damage);
}
int CharAttribute::GetColdDamage() const {
    return Truncate(Cold_damage);
}
int CharAttribute::GetLightingDamage() const {
    return Truncate(Lighting_damage);
}
int CharAttribute::GetShadowDamage() const {
    return Truncate(Shadow_damage);
}

float CharAttribute::BossDamage() const {
    return std::min(kCap, OrTestValue(_enhance_boss, 10));
}
float CharAttribute::Reduce_boss() const {
    return std::min(kCap, OrTestValue(_reduce_boss, 10));
}
float CharAttribute::Reduce_elites() const {
    return std::min(kCap, OrTestValue(_reduce_elites, 10));
}

// The global bonus joins only on reading and `Raise` has no row for this stat, so it never ends up
// in `_exp_add`.
float CharAttribute::ExtraExp() const {
    return _exp_add + GlobalSkillManager::Instance()->GetValueByKey(GlobalSkill::Exp);
}

// This state and the five after it stop at 90, so they can always fail. The states from silence on
// may reach 100.
float CharAttribute::Stun_chance() const {
    return std::min(kCap, _stun_chance);
}
float CharAttribute::DongJie_chance() const {
    return std::min(kCap, _dongjie_chance);
}
float CharAttribute::RongHua_chance() const {
    return std::min(kCap, _ronghua_chance);
}
float CharAttribute::Pojia_chance() const {
    return std::min(kCap, _pojia_chance);
}
float CharAttribute::BengJie_chance() const {
    return std::min(kCap, _bengjie_chance);
}
float CharAttribute::Slow_chance() const {
    return std::min(kCap, _slow_chance);
}
float CharAttribute::Silence_chance() const {
    return std::min(kCertain, _silence_chance);
}
float CharAttribute::Noheal_chance() const {
    return std::min(kCertain, _noheal_chance);
}
float CharAttribute::Blind_chance() const {
    return std::min(kCertain, _blind_chance);
}
float CharAttribute::BingLeng_chance() const {
    return std::min(kCertain, _bingleng_chance);
}
float CharAttribute::RanShao_chance() const {
    return std::min(kCertain, _ranshao_chance);
}
float CharAttribute::LiuXue_chance() const {
    return std::min(kCertain, _liuxue_chance);
}
float CharAttribute::ZhongDu_chance() const {
    return std::min(kCertain, _zhongdu_chance);
}
float CharAttribute::RuoLiao_chance() const {
    return std::min(kCertain, _ruoliao_chance);
}

// The aura adds to the stored reduction and the global entry takes away from it: 20 stored, 10
// from the aura and 5 global give 25. Nothing clamps the result, so it can fall below 0.
float CharAttribute::ReduceTime(float stored) const {
    return stored + ValueOf(_battleLightring, Key::BF_Reduce_all_time) -
           ValueOf(&GlobalSkillManager::Instance()->_battleBuffer, Key::Global_add_all_time);
}

float CharAttribute::Stun_reduce_time() const {
    return ReduceTime(_stun_reduce_time);
}
float CharAttribute::Silence_reduce_time() const {
    return ReduceTime(_silence_reduce_time);
}
float CharAttribute::Noheal_reduce_time() const {
    return ReduceTime(_noheal_reduce_time);
}
float CharAttribute::Blind_reduce_time() const {
    return ReduceTime(_blind_reduce_time);
}

// An index outside the tracks gives 0, which makes `GetQianNengValue` 0 as well.
int CharAttribute::GetQianNengIncreaseValue(int index) {
    constexpr int kGains[kQianNengTracks] = {2, 3, 2};
    return index >= 0 && index < kQianNengTracks ? kGains[index] : 0;
}

int CharAttribute::GetQianNengValue(int index, int lv) {
    return lv * GetQianNengIncreaseValue(index);
}

// The price rises by one every 150 levels: 1 up to level 149, 2 from 150, 6 at 899. From 900 on it
// jumps to 1000. A negative level costs the same as level 0.
int CharAttribute::GetQianNengLvUpCost(int lv) {
    return lv < 900 ? std::max(0, lv) / 150 + 1 : 1000;
}
