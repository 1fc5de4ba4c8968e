/*
 * Turns the raw damage of one hit into the number finally dealt. GetFinalDamage builds a
 * DamageChain for the hit and runs it once; the chain holds the running damage, both fighters and
 * counts taken when it is built. Defences against the damage type come first, then the target's
 * states and passives, the caster's bonuses, the unit in front, and last gems, bosses and suits.
 * Factors from different steps compound, while percentages summed within a step do not.
 */
#include "combat/battle_control.h"
#include "combat/battle_math.h"
#include "combat/states/jie_jie_manager.h"
#include "items/materials/equip_mat_item.h"
#include "items/souls/mo_hun_type.h"
#include "story/map_buff_manager.h"
#include "units/skills/state_data.h"

using enum eDamageType;
using State = eStateType;
using Rune = eSkillRuneType;

namespace {

// What guards enemies against a kind of damage, and the soul gem that adds to it against bosses.
struct Kind {
    eDamageType type;
    eMapBuffType curse;
    eEquipMatItemType boss_bead;
};

// A type with no row here skips armour, resistance and the map buff. A new row also needs its own
// branch in Resistance, whose last branch treats whatever is not Fire, Dark or Lighting as Cold.
constexpr Kind kKinds[] = {
    {Physic, eMapBuffType::TiePi, eEquipMatItemType::HunZhu4},
    {Fire, eMapBuffType::FangHuo, eEquipMatItemType::HunZhu7},
    {Dark, eMapBuffType::FangAn, eEquipMatItemType::HunZhu6},
    {Lighting, eMapBuffType::FangDian, eEquipMatItemType::HunZhu8},
    {Cold, eMapBuffType::FangHan, eEquipMatItemType::HunZhu5},
};

// One hit on its way through the modifiers. Each drops a fraction, so their order is part of the rule.
class DamageChain {
public:
    DamageChain(int64_t damage, CharControl& caster, CharControl& target, eDamageType type)
        : _damage(damage), _caster(caster), _target(target), _type(type) {}

    int64_t Run(float pre_mp_percent) {
        if (_kind != std::end(kKinds)) {
            _type == Physic ? Armour() : Resistance();
            if (_target.isEnemy()) Less(MapBuffManager::Instance()->GetBuffValue(_kind->curse));
        }
        TargetDefences();
        TargetWeaknesses();
        TargetStances();
        CasterBonuses(pre_mp_percent);
        Cover();
        SoulsBossesAndSuits();
        // However strong the defences, a hit deals at least 1, even after a factor of 0 from
        // TargetDefences.
        return std::max<int64_t>(1, _damage);
    }

private:
    void By(float factor, bool condition = true) {
        if (condition) _damage = Times(_damage, factor);
    }
    // Percentages are whole numbers: 25 gives a factor of 1.25 here and 0.75 in Less. Zero and
    // negative ones are ignored, so callers can pass an attribute without checking it first.
    void More(float percent, bool condition = true) { By(1 + percent / 100, condition && percent > 0); }
    void Less(float percent, bool condition = true) { By(1 - percent / 100, condition && percent > 0); }
    static float Amount(const CharControl& unit, State state) { return static_cast<float>(unit.GetStateValue(state)); }
    static bool Shielded(const CharControl& unit) {
        return unit.HaveState(State::HuDun) || unit.HaveState(State::YuanSuHuDun);
    }
    float Level() const { return static_cast<float>(_caster._charState._level); }

    // The share that gets past a defence.
    static float Past(float defence, float scale) { return defence + scale == 0 ? 1 : 1 - defence / (defence + scale); }

    void Armour() {
        float broken = 0;
        // The shares of both states are added before the one multiplication, so 0.2 and 0.1 would
        // give 1.3, not 1.32.
        for (const State state : {State::PoJia, State::BengJie})
            broken += _target.HaveState(state) ? StateData::GetStateFixedValue(state) : 0;
        By(1 + broken, broken > 0);
        // Ignoring is capped at 100 so that it cannot turn armour negative; 80 armour with 25
        // ignored counts as 60.
        const float armour = _defence.GetArmor() * (100 - std::min(100.f, _attack.Ignore_Armor)) / 100;
        const float resisted = std::clamp(1 - _defence.Phy_res() / 100, 0.1f, 1.f);
        // Both factors share one truncation. At caster level 10 the scale is 500, so 500 armour
        // lets half through, and 300 damage against 20 resistance ends as 300 * 0.5 * 0.8 = 120.
        _damage = Truncate<int64_t>(Past(armour, 50 * Level()) * static_cast<float>(_damage) * resisted);
        More(_attack.AddDamageWhenHPLowHalf);
        // The attribute only switches this on; the size comes from lost health, so a caster at a
        // quarter of his health gets 1 + 0.75 * 0.5 = 1.375.
        By(1 + (1 - _caster.GetHPPercent()) * 0.5f, _attack.AddPhysicDamageByHPLost > 0);
        More(_attack.AddPhysicDamagePercent);
    }

    void Resistance() {
        auto weak_to = [this](State state) { By(1 + 0.1f * Amount(_target, state), Amount(_target, state) >= 1); };
        auto resist = [this](float resistance, float bonus) {
            // The scale grows with the caster's level, so the same resistance stops less from a
            // higher one: 200 of it takes half at level 10 but a third at level 20.
            By(Past(resistance, 20 * Level()));
            More(bonus);
        };
        if (_type == Fire) {
            weak_to(State::RuoHuo);
            resist(_defence.Fire_res(), _attack.Fire_damage_percent);
        } else if (_type == Dark) {
            weak_to(State::RuoAn);
            const float per_gem = std::max(0.f, _caster.GetPassiveValue(Rune::AddShadowDamageByTJDark));
            resist(_defence.Shadow_res(),
                   _attack.Shadow_damage_percent + per_gem * _caster.GetTianXinGemCount(kDarkGem));
        } else if (_type == Lighting) {
            By(1 + StateData::GetStateFixedValue(State::BengJie), _target.HaveState(State::BengJie));
            resist(_defence.Lighting_res(), _attack.Lighting_damage_percent);
        } else {
            resist(_defence.Cold_res(), _attack.Cold_damage_percent);
        }
    }

    void TargetDefences() {
        if (const float per_tenth = _target.GetPassiveValue(Rune::ReduceDamageByHPCut); per_tenth > 0) {
            // Only whole tenths of lost health count: at 35 percent health 6.5 becomes 6, and 5
            // per tenth takes off 30 percent.
            By(1 - std::min(90.f, per_tenth * Truncate((1 - _target.GetHPPercent()) * 10)) / 100);
        }
        Less(std::min(90.f, _target.GetPassiveValue(Rune::ReduceMagicDamage)), _type != Physic);
        const float per_debuff = _defence.ReduceDamageWhenHaveDebuff,
                    outnumbered = _defence.ReduceTakeDamageIfEnemyMore;
        By(std::max(0.05f, 1 - per_debuff * _debuffs / 100), per_debuff > 0 && _debuffs >= 1);
        By(std::max(0.05f, 1 - outnumbered / 100), outnumbered > 0 && _more_enemies);
        By(0.7f, _target.HaveState(State::DongJie) && (_type == Fire || _type == Dark || _type == Lighting));
        if (!_target.isPlayer()) return;

        const float barrier =
            _type == Physic ? _barriers.GetJieJieReducePhysic() : _barriers.GetJieJieValue(State::JieJie_HanBing);
        By((100 - barrier) / 100, barrier > 0);
        // A target with TakeDamageForOther takes one extra share, and each other living hero with
        // it takes 0.3 off: 1.7 for such a target with one other guard, 0.4 for a plain target
        // with two. With four guards the sum would pass -1, so the max stops the factor at 0.
        By(1 + std::max(-1.f, (_defence.TakeDamageForOther ? 1 : 0) - _battle.GetFengXianProtect(_target)));
        By(0.5f, _defence.ReduceTakeDamageBySpeedDown);
    }

    void TargetWeaknesses() {
        const std::pair<float, State> bonuses[] = {{_attack.Add_damage_to_liuxue_target, State::LiuXue},
                                                   {_attack.Add_damage_to_chill_target, State::BingLeng},
                                                   {_attack.Add_damage_to_fire_target, State::RanShao},
                                                   {_attack.Add_damage_to_poison_target, State::ZhongDu},
                                                   {_attack.AddDamageForDongJie, State::DongJie}};
        // Bonuses for different states add up first: 20 and 30 make 1.5, where separate
        // multiplications would make 1.56.
        float factor = 1;
        for (const auto& [bonus, state] : bonuses) {
            if (bonus > 0 && _target.HaveState(state)) factor += bonus / 100;
        }
        By(factor);
        More(_attack.AddDamageByDebuffCount * _debuffs);
        More(_attack.AddDamageWhenFullAnger, _caster.IsFullAnger());
    }

    void TargetStances() {
        if (const float parry = Amount(_target, State::ZhaoJia); parry >= 1) {
            // The value was read above, so the reduction holds whatever this does to the state.
            // The call acts on the target itself, so working out a hit is not a mere query.
            _target.ReduceStateTime(State::ZhaoJia, 0);
            Less(parry);
        }
        Less(Amount(_target, State::DanQi));
        Less(Amount(_target, State::HanBingZhiQu));
    }

    void CasterBonuses(float pre_mp_percent) {
        More(_attack.AddDamageIfEnemyMore, _more_enemies);
        More(_attack.AddDamageIfInJieJie, _barriers.HaveJieJie());
        More(_attack.AddDamageIfHaveHuDun, Shielded(_caster));
        More(_attack.AddDamageIfTargetHaveHuDun, Shielded(_target));
        More(_attack.AddDamageForEnemyCount * _battle.GetEnemyCount());
        More(_attack.AddDamageAndNoAnger);
        More(_attack.AddDamageMPCostHP);
        More(_attack.AddDamageForBengJie, _target.HaveState(State::BengJie));
        More(_attack.AddDamageByMPPercent * pre_mp_percent);
        By(1.2f, _attack.AddDamageActionCostHP);
        // Here pre_mp_percent is a share from 0 to 1: at 0.4 the factor is 1 + 0.6 * 0.25 = 1.15,
        // and at 1 nothing is added.
        By(1 + (1 - pre_mp_percent) * 0.25f, _attack.AddDamageByMPLost);
    }

    void Cover() {
        const CharControl* front = _battle.GetForwardUnit(_target);
        if (!front) return;
        const float blocked = front->GetPassiveValue(Rune::PassiveBlockBehind);
        By(1 - std::clamp(blocked / 100, 0.f, 0.9f), blocked > 0);
        Less(Amount(*front, State::HanBingZhiQu));
    }

    void SoulsBossesAndSuits() {
        More(_caster.GetMoHunValue(eMoHunType::LueDuoZhe), _target.GetHPPercent() <= 0.5f);
        More(_caster.GetMoHunValue(eMoHunType::JuDuZhiYa), _target.HaveState(State::ZhongDu));
        // Boss damage and the gem for the hit's type form one sum. A type without a row leaves
        // _kind at the table's end, which must not be read, hence the check.
        if (_target.isElite())
            More(_attack.BossDamage() + (_kind == std::end(kKinds) ? 0 : _caster.GetHunZhuValue(_kind->boss_bead)));
        Less(_defence.Reduce_boss(), _caster.isElite() && _target.isPlayer());
        Less(_defence.ReduceAllDamage);
        By(0.7f, _target.GetSuitValue(eSuitType::UltraStr) > 0);
        By(0.5f, _kind != std::end(kKinds) && _type != Physic && _target.GetSuitValue(eSuitType::UltraInt) > 0);
        if (const float lead = _caster.GetSuitValue(eSuitType::YiMaDangXian); lead > 0) More(lead, _caster.IsLeader());
    }

    // Members are initialised in the order declared, and later ones read _type, _caster, _target
    // and _battle, so those must stay above them.
    int64_t _damage;
    CharControl& _caster;
    CharControl& _target;
    const eDamageType _type;
    const Kind* const _kind = std::ranges::find(kKinds, _type, &Kind::type);
    const CharAttribute& _attack = _caster._charAttribute;
    const CharAttribute& _defence = _target._charAttribute;
    const BattleControl& _battle = *BattleControl::Instance();
    const JieJieManager& _barriers = *JieJieManager::Instance();
    const int _debuffs = _target.GetStateCount(false);
    const bool _more_enemies = _battle._enemy_list.size() > _battle._hero_list.size();
};

}  // namespace

int64_t CharControl::GetFinalDamage(int64_t orig_damage, CharControl& caster, CharControl& target,
                                    eDamageType damage_type, float pre_mp_percent) {
    return DamageChain(orig_damage, caster, target, damage_type).Run(pre_mp_percent);
}
