/*
 * Works out what one action of a cast does to its targets. HitTargets gathers the units, then
 * builds a Blow for each and takes it through the dodge check, the rolls, the flat extras, states
 * and suits. The order matters, because each step works on the amounts the step before left in the
 * Blow. Deliver then sends the main amount and the elemental extras as separate hits, and what
 * must outlast one blow is kept in the Cast or on the caster.
 */
#include "combat/battle_math.h"
#include "combat/casting/cast.h"
#include "combat/char_battle_action.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/effect_single_target.h"
#include "combat/states/jie_jie_manager.h"
#include "core/test_bed.h"
#include "items/souls/mo_hun_type.h"
#include "platform/text/text.h"
#include "story/map_buff_manager.h"

using enum eDamageType;
using State = eStateType;

namespace {

float Barrier(State kind) {
    return JieJieManager::Instance()->GetJieJieValue(kind);
}

float Curse(eMapBuffType kind) {
    return MapBuffManager::Instance()->GetBuffValue(kind);
}

bool Contains(const Units& units, const CharControl* unit) {
    return std::ranges::count(units, unit, &Ref<CharControl>::get) > 0;
}

}  // namespace

Routine Cast::HitTargets(const SkillActionUnit& action) {
    _effect_duration = 0;
    const Units back_targets = AddTargetsBehind();
    // Runs backwards so that erasing a dodging target leaves the indices still to come untouched:
    // of three, a dodge at 1 moves unit 2 down, but that one is already done.
    for (int t = static_cast<int>(_targets.size()) - 1; t >= 0; --t) {
        if (!_targets[t]) continue;
        Blow blow{*_targets[t], t, ElementOf(action)};
        ShowHitEffect(blow.target);
        // Effect, element and raw damage come before the dodge check, so a dodged blow still shows
        // its effect and can still add an arrow in RawDamage.
        blow.damage = RawDamage();
        if (!BattleControl::CheckValidHit(_caster, blow.target)) {
            ShowDodge(blow.target);
            _targets.erase(_targets.begin() + t);
            continue;
        }
        RollBlow(blow, Contains(back_targets, &blow.target));
        AddFlatDamage(blow);
        ApplyStates(blow);
        if (!_options.from_mohun_or_equipment) ApplySuits(blow);

        int64_t dealt = Deliver(blow, blow.damage, blow.element, true);
        // A Derive skill deals its main amount only, without extras or FollowUp, and waits here so
        // that its blows go out one after another.
        if (_skill._type == eSkillMainType::Derive) {
            co_await Seconds(Impact());
            continue;
        }
        const std::pair<int64_t, eDamageType> add_ons[] = {
            {blow.fire, Fire}, {blow.shadow, Dark}, {blow.cold, Cold}, {blow.lighting, Lighting}};
        // The sum is what Deliver returned, so FollowUp gets the damage after GetFinalDamage but
        // before shields, which are settled when a hit lands.
        for (const auto& [amount, element] : add_ons) dealt += amount > 0 ? Deliver(blow, amount, element, false) : 0;
        FollowUp(blow, dealt);
    }
    std::erase(_targets, nullptr);
}

// Without the DamageThrough rune the loop runs over an empty list. A unit that was already a
// target is not added twice, but it is still returned, so RollBlow scales its damage as that of a
// unit behind.
Units Cast::AddTargetsBehind() {
    Units behind;
    for (const CharControl* target : Rune(eSkillRuneType::DamageThrough) > 0 ? _targets : Units()) {
        const auto found = std::ranges::find(_battle._enemy_list, target->GetBackIndex(), &CharControl::GetTeamPos);
        if (found != _battle._enemy_list.end()) behind.push_back(*found);
    }
    for (CharControl* unit : behind) {
        if (!Contains(_targets, unit)) _targets.push_back(unit);
    }
    return behind;
}

// Later rules override earlier ones: HanLiu beats HellLord, which beats YeMoLingZhu, and the suits
// convert whatever comes out. Barrier and equipment touch only a physical blow. It runs once per
// target, so the random choice can differ within a cast.
eDamageType Cast::ElementOf(const SkillActionUnit& action) const {
    eDamageType element = _tianjing_type == 0 ? action._damage_type : _tianjing_type == kIceGem ? Cold : Dark;
    if (element == Physic) {
        if (!_caster.isEnemy() && Barrier(State::JieJie_LieHuo) > 0) element = Fire;
        if (const eDamageType forced = _caster.EquipmentForceDamageType(); forced != None) element = forced;
    }
    if (_caster.GetMoHunValue(eMoHunType::YeMoLingZhu) > 0) element = Random::Shared().Value() < 0.5f ? Cold : Dark;
    if (_caster.GetMoHunValue(eMoHunType::HellLord) > 0) element = Fire;
    if (_caster.GetStateValue(State::HanLiu) >= 1) element = Cold;

    constexpr std::tuple<eSuitType, eDamageType, eDamageType> kConversions[] = {
        {eSuitType::ColdToDark, Cold, Dark},
        {eSuitType::DarkToFire, Dark, Fire},
        {eSuitType::FireToThunder, Fire, Lighting},
        {eSuitType::ThunderToCold, Lighting, Cold}};
    // One pass in table order, so suits can chain: ColdToDark with DarkToFire turns Cold into
    // Fire. ThunderToCold with ColdToDark leaves Lighting at Cold, as the Cold row has already
    // gone by.
    for (const auto& [suit, from, to] : kConversions) {
        if (element == from && _caster.GetSuitValue(suit) > 0) element = to;
    }
    return element;
}

void Cast::ShowHitEffect(const CharControl& target) {
    using enum eEffectPosType;
    const eEffectPosType place = _effect_settings ? _effect_settings->_pos_type : GoToTarget;
    const bool once_a_cast = place == StayEnemyMiddle || place == GoToEnemyMiddle || place == StayHeroMiddle;
    // An effect placed at the middle of a side plays once a cast; the exchange reads and sets the
    // flag together.
    if (once_a_cast && std::exchange(_casted_single_effect, true)) return;
    Object* point = place == StayHeroMiddle ? _battle._hero_center : target.GetBattleAction()->_hit_point;
    _effect_duration = _caster.ShowEffect(_action_effect, point, _cast_delay);
}

int64_t Cast::RawDamage() {
    int64_t damage = Truncate<int64_t>(_sheet.GetDamage() * (_skill.GetDamagePercent(0, true) / 100));
    if (const float multi = TestBed::Instance()->_make_damage_multi; multi > 1 && _caster.isPlayer())
        damage = Times(damage, multi);
    if (_shensheshou_multi_damage > 0) return Times(damage, 1 + 0.01f * _shensheshou_multi_damage);
    if (_caster.GetPassiveValue(eSkillRuneType::ShenSheShou) > 0 && _caster._arrow_count < kFullQuiver) {
        _caster.GetBattleUnitHud()->RefreshArrow(static_cast<float>(++_caster._arrow_count) / kFullQuiver, _cast_delay);
    }
    return damage;
}

void Cast::ShowDodge(CharControl& target) {
    if (DamageShow* word = target.HeroShowDamage(0))
        word->Setup(0, text::Get("ui_dodge"), "", Impact(), !target.isPlayer(), false, "");
    target.OnDodgeAttack(Impact());
}

// Block and crit are rolled separately and multiply: 200 with a block value of 30 and a crit
// percent of 150 becomes 140, then 210.
void Cast::RollBlow(Blow& blow, bool behind) {
    int64_t& damage = blow.damage;
    damage += std::max<int64_t>(0, Truncate<int64_t>(Rune(eSkillRuneType::AddDamagePercentByVit) * Life() * 0.01f));
    for (const SkillRuneUnit& rune : _rune_lists) {
        if (rune._type == eSkillRuneType::AddDamagePercentTargetHaveState && blow.target.HaveState(rune._state)) {
            damage = Times(damage, 1 + 0.01f * rune.GetValue());
        }
    }
    if (behind) damage = PercentOf(Rune(eSkillRuneType::DamageThrough), damage);

    blow.block = BattleControl::CheckBlock(_caster, blow.target);
    if (blow.block) damage = Times(damage, 1 - 0.01f * blow.target._charAttribute.Block_value());
    blow.crit = BattleControl::CheckCrit(_caster, blow.target);
    if (blow.crit) {
        damage = Times(damage, 0.01f * CritPercent(blow));
    } else if (_sheet.CritMoreOrOne) {
        // CritMoreOrOne is all or nothing: a crit gains 500 in CritPercent, a failed roll leaves 1
        // whatever was built up before.
        damage = 1;
    }
}

// Gives the whole multiplier in percent, not an extra: a base of 150 with 20 for Fire makes 170 on
// a fire blow, or 1.7 times. Negative bonuses are ignored, and BingLeng on the target meets two
// rows at once.
float Cast::CritPercent(const Blow& blow) const {
    const CharControl& target = blow.target;
    const std::pair<float, bool> bonuses[] = {
        {_sheet.CritDamageWhenCold, target.HaveState(State::BingLeng)},
        {_caster.GetPassiveValue(eSkillRuneType::AddCritValueByTJIce) * _caster.GetTianXinGemCount(kIceGem), true},
        {Barrier(State::JieJie_LieHuo), !_caster.isEnemy()},
        {Curse(eMapBuffType::BaoShang), _caster.isEnemy()},
        {_sheet.Fire_damage_critvalue, blow.element == Fire},
        {_sheet.Shadow_damage_critvalue, blow.element == Dark},
        {_sheet.Lighting_damage_critvalue, blow.element == Lighting},
        {_sheet.Cold_damage_critvalue, blow.element == Cold},
        {_sheet.CritValueIfFire, target.HaveState(State::RanShao)},
        {_sheet.CritValueIfZhongDu, target.HaveState(State::ZhongDu)},
        {_sheet.CritValueIfCold, target.HaveState(State::BingLeng) || target.HaveState(State::DongJie)},
        {500, _sheet.CritMoreOrOne},
    };
    float percent = _sheet.Crit_damage();
    for (const auto& [bonus, holds] : bonuses) {
        if (holds && bonus > 0) percent += bonus;
    }
    return percent;
}

// Sets the extras outright, so it must run before ApplyStates, which adds to them. Coming after
// RollBlow, they are not scaled by block or crit.
void Cast::AddFlatDamage(Blow& blow) {
    blow.fire = _sheet.GetFireDamage();
    blow.shadow = _sheet.GetShadowDamage();
    blow.cold = _sheet.GetColdDamage();
    blow.lighting = _sheet.GetLightingDamage();
    if (_xxfm_damage < 1) return;
    blow.shadow += _xxfm_damage;
    // The state goes with the first blow, but _xxfm_damage stays in the cast, so later targets
    // still get the shadow damage.
    if (std::exchange(_first_xxfm, false)) _caster.RemoveStateByType(State::XianXueFuMo);
}

void Cast::ApplyStates(Blow& blow) {
    int64_t& damage = blow.damage;
    CharControl& target = blow.target;
    if (_caster.HaveState(State::WeiJu)) {
        damage = Times(damage, 1 - StateData::GetStateFixedValue(State::WeiJu));
        DrawOn(State::WeiJu);
    }
    // With nothing left to scale, the states below are neither applied nor used up; the extras
    // already set are still delivered.
    if (damage <= 0) return;

    if (const int bark = target.GetStateValue(State::YuanGuShuPi); bark >= 1) {
        damage = Times(damage, 1 - 0.01f * bark);
        target.ReduceStateTime(State::YuanGuShuPi, Impact());
    }
    if (target.GetStateValue(State::GuLongZhiLi) >= 1) damage = Times(damage, 0.5f);

    // The amount of a state of the caster's, which the cast then uses up.
    auto draw = [this](State state) {
        const int amount = _caster.GetStateValue(state);
        if (amount >= 1) DrawOn(state);
        return amount;
    };
    // These bonuses multiply in turn: 20 and 50 give 1.2 times 1.5, or 1.8.
    for (const State state : {State::ZhanHou, State::NingShen, State::TuoDao, State::JiLi}) {
        if (const int amount = draw(state); amount >= 1) damage = Times(damage, 1 + 0.01f * amount);
    }
    if (const int tempered = draw(State::CuiHuo); tempered >= 1) blow.fire += Times(damage * tempered, 0.01f);
    draw(State::YingYan);
    if (const int uses = _caster.GetStateUseTime(State::FanJi); uses >= 1) {
        damage = Times(damage, 1.f + uses);
        DrawOn(State::FanJi);
    }
    if (const int uses = _caster.GetStateUseTime(State::HanLiu); uses >= 1 && blow.element == Cold) {
        // Uses times value is the percentage, so 3 uses of 10 add 30 percent; the 64-bit product
        // keeps it from overflowing an int.
        damage = Times(damage, 1 + 0.01f * static_cast<float>(int64_t{uses} * _caster.GetStateValue(State::HanLiu)));
        DrawOn(State::HanLiu);
    }
    if (const int arc = _caster.GetStateValue(State::HuGuang); arc >= 1 && blow.element == Lighting)
        damage = Times(damage, 1 + 0.01f * arc);

    // The curse shares include the bonuses above, but not those of RongHua and the suits, which
    // come later.
    if (_caster.isEnemy()) {
        blow.cold += PercentOf(Curse(eMapBuffType::BingLeng), damage);
        blow.fire += PercentOf(Curse(eMapBuffType::HuoYan), damage);
        blow.lighting += PercentOf(Curse(eMapBuffType::ShanDian), damage);
        blow.shadow += PercentOf(Curse(eMapBuffType::AnYing), damage);
    }
    if (const int uses = target.GetStateUseTime(State::RongHua); uses >= 1 && blow.element == Fire) {
        damage = Times(damage, 1 + 0.5f * uses);
        const bool spared = _caster.GetMoHunValue(eMoHunType::HuoShen) > 0 && Random::Shared().Value() < 0.5f;
        if (!spared) target.ReduceStateTime(State::RongHua, Impact());
    }
    if (_caster.isPlayer()) blow.lighting += PercentOf(Barrier(State::JieJie_ShanDian), damage);
}

// Changes the main amount only. The order counts: 100 on a Basic skill with 20 percent is 120, a
// HuDun of 50 makes 170, and a target not in front makes it 221.
void Cast::ApplySuits(Blow& blow) const {
    int64_t& damage = blow.damage;
    if (const float v = _caster.GetSuitValue(eSuitType::WenGuGenJi); v > 0 && _skill._type == eSkillMainType::Basic) {
        damage = Times(damage, 1 + 0.01f * v);
    }
    if (_caster.GetSuitValue(eSuitType::DuYanDaJiang) > 0) damage += _caster.GetStateValue(State::HuDun);
    if (const float v = _caster.GetSuitValue(eSuitType::ZhongYiWuShuang); v > 0 && _caster.GetStateCount(true) >= 1) {
        damage = Times(damage, 1 + 0.01f * (_caster.GetStateCount(true) * v));
    }
    if (_caster.GetSuitValue(eSuitType::BaiBuChuanYang) > 0 && !blow.target.IsFront()) damage = Times(damage, 1.3f);
}

// Returns the damage sent, not the life lost. Extras land 0.2 seconds after the main hit and keep
// its block mark, but count neither as crits nor as direct attacks, so they bring the target no
// anger.
int64_t Cast::Deliver(const Blow& blow, int64_t damage, eDamageType element, bool main) {
    const int64_t final_damage = CharControl::GetFinalDamage(damage, _caster, blow.target, element, _pre_mp_percent);
    blow.target.TakeDamage({.damage = final_damage,
                            .duration = main ? Impact() : Impact() + 0.2f,
                            .is_crit = main && blow.crit,
                            .is_block = blow.block,
                            .damage_type = element,
                            .damage_source = &_caster,
                            .melee_or_range = _skill.MeleeOrRange(),
                            .direct_attack = main});
    return final_damage;
}
