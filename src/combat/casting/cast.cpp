/*
 * Carries one skill cast from its cost to the walk home. `Run` finds the targets, pays, moves the
 * caster out, and then takes the skill's actions in order, each of them repeated as often as it
 * asks. The steps share `_targets` and `_cast_delay`, a running delay that grows with each
 * repetition and times the effects issued along the way. Waiting happens in the coroutines; the
 * plain methods issue their work and return at once.
 */
#include "combat/casting/cast.h"

#include "combat/battle_math.h"
#include "combat/char_battle_action.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/effect_single_target.h"
#include "combat/effects/effect_templates.h"
#include "combat/states/jie_jie_manager.h"
#include "combat/states/over_time.h"
#include "core/global_things.h"
#include "core/test_bed.h"
#include "items/souls/mo_hun_type.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "world/avatar/player_control.h"

using enum eCastType;
using State = eStateType;

namespace {

// Looked up by the skill's `_anim_index`, so the order matters; an index past the end plays
// nothing.
constexpr ePlayerAnimState kAnimations[] = {ePlayerAnimState::Attack, ePlayerAnimState::Cheer,
                                            ePlayerAnimState::Ultimate};

// Null means that the cast type doesn't jump. `MoveBack` asks the same question to learn whether
// there is a way to go home from.
Object* JumpPoint(const BattleControl& battle, eCastType type) {
    switch (type) {
        case EnemyCenter:
            return battle._enemy_center;
        case EnemyFrontCenter:
            return battle._enemy_front;
        case EnemyBackCenter:
            return battle._enemy_back;
        case HeroCenter:
            return battle._hero_center;
        default:
            return nullptr;
    }
}

}  // namespace

Cast::Cast(CharControl& caster, const SkillData& skill, CastOptions options)
    : _caster(caster),
      _sheet(caster._charAttribute),
      _skill(skill),
      _options(options),
      _battle(*BattleControl::Instance()) {}

Routine Cast::Run() {
    if (_skill._actions.empty()) co_return;
    // Found before the caster moves, because `MoveOut` walks up to the first of them.
    _targets = _battle.FindTargets(_caster, _skill._actions.front(), _skill, _options.from_mohun_or_equipment);
    // Read before `Pay`, so it keeps the share of mana that the caster had before the cost.
    _pre_mp_percent = _caster.GetMPPercent();
    if (!_options.no_cost_mana) Pay();

    _caster._battle_hero->StopWalk(true);
    if (!_options.no_move_front && MoveOut()) co_await Seconds(0.1f);
    const size_t animation = _skill._anim_index;
    if (animation < std::size(kAnimations) && !_caster.IsDead()) _caster.PlayAnim(kAnimations[animation]);

    _rune_lists = _skill.GetCombineRune(false, false);
    _xxfm_damage = _caster.GetStateValue(State::XianXueFuMo);
    _cast_delay = _caster.GetAnimDuration(_skill._anim_index, true);
    for (const SkillActionUnit& action : _skill._actions) co_await RunAction(action);

    // The soul's shield is a percentage of full life: 10 with a life of 5,000 gives 500.
    if (const float bark = _caster.GetMoHunValue(eMoHunType::GuShuWeiShi); bark > 0 && !_caster.IsDead()) {
        _caster.AddState(State::HuDun, bark * Life() * 0.01f, 1000, _cast_delay);
    }
    // States drawn on are shortened only after the last action, and once each however many hits
    // used them.
    for (const State state : _later_reduce_states) _caster.ReduceStateTime(state, _cast_delay);

    // The wait covers the delay gathered by all the repetitions, so the caster doesn't turn home
    // before them. Each option halves it, and both together quarter it: 2 seconds become 0.5.
    float closing = _cast_delay + _caster.GetAnimDuration(_skill._anim_index, false);
    if (_options.no_move_back) closing *= 0.5f;
    if (_options.from_mohun_or_equipment) closing *= 0.5f;
    co_await Seconds(closing);
    if (!_options.no_move_back && MoveBack()) co_await Seconds(0.2f);
    co_await Aftermath();
}

// An anger skill empties the whole gauge, whatever it held. Only a mana skill goes on to have a
// cost; for the others it is 0 and the method ends.
void Cast::Pay() {
    if (_skill._type == eSkillMainType::Anger) {
        if (!TestBed::Instance()->_debug_skill_no_cost) _caster._charState._anger = 0;
        _caster.RefreshHudShow();
    }
    const int cost = _skill._type == eSkillMainType::Mana ? _skill.GetManaCost() : 0;
    if (cost < 1) return;
    // A lucky roll returns before the mana is taken, and so also skips the life lost or gained for
    // spending it.
    if (const float chance = _caster.GetPassiveValue(eSkillRuneType::ChanceNoCostMP);
        chance > 0 && RollPercent() < chance) {
        return Tip(text::Get("zhugeliang_passive1_name"));
    }
    _caster.AddMP(-cost, false, false, 0);
    // Life moves by 100 for each point of mana, so a cost of 30 takes 3,000. The `int64_t` factor
    // makes the product 64 bits wide.
    if (_sheet.AddDamageMPCostHP > 0) _caster.AddHP(cost * int64_t{-100}, false, true, 0, text::Get("ui_xuemo"), true);
    if (_sheet.AddHPByCostMP > 0) _caster.AddHP(cost * int64_t{100}, false, true, 0, text::Get("ui_shifa"));
}

// A jump is started but reported as false, so `Run` doesn't pause for it; only the walk to a
// target returns true.
bool Cast::MoveOut() {
    Object& body = _caster._battle_hero->object();
    if (const Object* landing = JumpPoint(_battle, _skill._cast_type)) {
        const Vec3 to = landing->WorldPosition(), middle = (body.WorldPosition() + to) * 0.5f;
        tween::MoveThrough(body, {{middle.x, 0.6f, middle.z}, to}, 1, Ease::InOutSine).InWorld().Delay(0.2f);
    }
    if (_skill._cast_type != TargetFront || _targets.empty()) return false;
    const Vec3 foe = _targets.front()->_battle_hero->object().WorldPosition();
    // The gap mirrors by side. With an offset of 0.3, a hero stops 0.8 to the positive side of the
    // foe and an enemy 0.8 to the negative side.
    const float gap = (0.5f + _skill._cast_offset_x) * (_caster.isPlayer() ? 1 : -1);
    tween::MoveTo(body, {foe.x + gap, 0, foe.z}, 0.5f, Ease::InSine).InWorld();
    return true;
}

bool Cast::MoveBack() {
    if (_skill._cast_type != TargetFront && !JumpPoint(_battle, _skill._cast_type)) return false;
    // Home is worked out from the team position, not remembered from before the move, so it holds
    // wherever the cast left the body.
    const Vec3 home = CharControl::GetBattlePosition(_caster.GetTeamPos(), _caster.isPlayer());
    tween::MoveTo(_caster._battle_hero->object(), home, 0.5f, Ease::InOutSine);
    return true;
}

Routine Cast::RunAction(const SkillActionUnit& action) {
    // Compared by address, so `action` must be a reference into `_skill._actions` and not a copy.
    const bool first_action = &action == &_skill._actions.front();
    // The count and the full-quiver bonus are settled before the loop; nothing the repetitions do
    // changes them midway.
    const int cast_time = action.GetCastTime(&_caster);
    _shensheshou_multi_damage =
        _caster._arrow_count >= kFullQuiver ? _caster.GetPassiveValue(eSkillRuneType::ShenSheShou) : 0;

    for (int i = 0; i < cast_time; ++i) {
        // An entry may have become null since the last repetition, and the steps below call
        // through the targets.
        std::erase(_targets, nullptr);
        const bool stands_before_target = first_action && !_targets.empty() && _skill._cast_type == TargetFront;
        // The first action of a walking cast keeps the targets that the caster walked to, and
        // `PreTarget` keeps those of the action before. Otherwise they are found afresh for each
        // repetition.
        if (!stands_before_target && action._target != eSkillTarget::PreTarget) {
            _targets = _battle.FindTargets(_caster, action, _skill, _options.from_mohun_or_equipment);
        }
        ChooseEffect(action, i);
        // Relies on the enum's order: the types up to `DamageLine` strike, and those after it
        // support.
        if (action._type <= eSkillType::DamageLine) {
            co_await HitTargets(action);
        } else {
            Support(action);
        }
        RepetitionRunes(first_action, i == 0);
        _cast_delay += action.GetCastCut(_skill);
    }

    // The arrows are spent only if the bonus was in force, and after the loop, so that every
    // repetition has it.
    if (_shensheshou_multi_damage > 0) {
        _caster._arrow_count = 0;
        _caster.GetBattleUnitHud()->RefreshArrow(0, _cast_delay);
    }
    // Cleared only now, because `ChooseEffect` reads one gem of the list for each repetition.
    if (action._cast_by_tianjing) _caster.ClearTianXinGem();
}

void Cast::ChooseEffect(const SkillActionUnit& action, int repetition) {
    const std::vector<int>& gems = _caster.GetTianXinGemList();
    // Gem types count from 1, and 0 means an ordinary action. Repetitions beyond the list fall
    // back to ice: with two gems, the third fires `kIceGem`.
    _tianjing_type = !action._cast_by_tianjing ? 0 : repetition < std::ssize(gems) ? gems[repetition] : kIceGem;
    _action_effect = _tianjing_type ? GlobalThings::Instance()->_tianxin_arrows.at(_tianjing_type - 1)
                                    : scene::FindTemplate(action._effect);
    _effect_settings = _tianjing_type ? nullptr : FindEffectSettings(action._effect);
    // Lowering the flag at each repetition lets an effect of this kind show again.
    if (_effect_settings && _effect_settings->_multi_instance) _casted_single_effect = false;
}

float Cast::ShowOn(const CharControl& target, const SkillActionUnit& action) {
    return _caster.ShowEffect(scene::FindTemplate(action._effect), target.GetBattleAction()->_hit_point, _cast_delay);
}

// States, barriers and gems return early, since they have their own handling; the rest is given to
// each target in turn.
void Cast::Support(const SkillActionUnit& action) {
    using enum eSkillType;
    const float v = action.GetValue(_skill.GetLevel());
    if (action._type == AddState) return GiveState(action);
    if (action._type == AddJieJie) {
        Object* effect = _caster.ShowJieJieEffect(scene::FindTemplate(action._effect),
                                                  _caster.GetBattleAction()->_fire_point, _cast_delay);
        JieJieManager::Instance()->AddJieJie(action._add_state_type, v, action.GetStateDuration(_skill.GetLevel()),
                                             effect, Rune(eSkillRuneType::JieJieReducePhysicDamage),
                                             Rune(eSkillRuneType::JieJieAddCritRate));
        return;
    }
    if (action._type == AddTianXinGem) {
        if (!_caster.HaveTianXinGem()) return;
        // Without a damage type the gem is a coin toss; any type other than `Dark` gives ice.
        const bool dark = action._damage_type == eDamageType::None ? Random::Shared().Value() > 0.5f
                                                                   : action._damage_type == eDamageType::Dark;
        return _caster.AddTianXinGem(dark ? kDarkGem : kIceGem, Truncate(v));
    }

    for (CharControl* target : _targets) {
        const float arrival = ShowOn(*target, action) + _cast_delay;
        // The value is a percentage of the caster's damage: 150 with a damage of 800 heals 1,200.
        if (action._type == Heal) target->AddHP(Truncate<int64_t>(_sheet.GetDamage() * v / 100), false, true, arrival);
        if (action._type == HealPercent) target->AddHPByPercent(v / 100, false, true, arrival);
        if (action._type == AddMP) target->AddMP(Truncate(v), false, true, 0);
        // In hundredths, in single precision (20 of 10000 mana gives 1999), where the percent heal divides.
        if (action._type == AddMPPercent) target->AddMPByPercent(v * 0.01f, false, true);
        if (action._type == AddAction) target->GetBattleAction()->ExtraAddAction(v, _cast_delay);
        if (action._type == RemoveDebuff) target->RemoveState(false, Truncate(v), _cast_delay);
    }
}

void Cast::GiveState(const SkillActionUnit& action) {
    const State state = action._add_state_type;
    float amount = action.GetValue(_skill.GetLevel());
    // States measured in uses take the use count as their length, the others their duration.
    float length = StateData::IsUseTime(state) ? static_cast<float>(action._state_use_time)
                                               : action.GetStateDuration(_skill.GetLevel());
    if (state == State::HuDun || state == State::YuanSuHuDun) {
        // A shield ignores the action's own value and takes a percentage of the caster's life. The
        // targets are widened before the loop below, so the extra heroes get it too.
        amount = Life() * _skill.GetDamagePercent(0, true) / 100;
        WidenShield();
    } else if (const Affliction* affliction = FindAffliction(state)) {
        // The first action scales with the caster's damage and the action's value; later ones use
        // the state's fixed value and the caster's level. A bead of 20 then multiplies either by
        // 1.2.
        amount = &action == &_skill._actions.front() ? _sheet.GetDamage() * amount * 0.01f
                                                     : _caster.GetDamageByLv10() * StateData::GetStateFixedValue(state);
        if (const int bead = _caster.GetHunZhuValue(affliction->bead); bead >= 1) amount *= 1 + 0.01f * bead;
        length = kAfflictionTicks;
    }

    for (CharControl* target : _targets) {
        // The chance is a fraction, and 0 means no roll at all: 0.3 reaches a target about three
        // times in ten.
        if (action._add_state_percent != 0 && Random::Shared().Value() > action._add_state_percent) continue;
        ShowOn(*target, action);
        target->AddState(state, amount, length, _options.from_mohun_or_equipment ? _cast_delay * 0.5f : _cast_delay);
    }
}

void Cast::WidenShield() {
    // A copy, so that taking candidates out leaves the battle's own list whole.
    Units candidates = _battle._hero_list;
    std::erase_if(candidates, [this](CharControl* hero) {
        return !hero || hero->IsFront() || std::ranges::count(_targets, hero, &Ref<CharControl>::get);
    });
    // The fraction is dropped, so 2.7 adds two. `TakeAtRandom` removes whom it picks, which rules
    // out duplicates, and it needs a pool that isn't empty.
    for (int more = Truncate(Rune(eSkillRuneType::GetMoreArmorTarget)); more >= 1 && !candidates.empty(); --more) {
        _targets.push_back(TakeAtRandom(candidates));
    }
}

void Cast::DrawOn(State state) {
    if (!std::ranges::count(_later_reduce_states, state)) _later_reduce_states.push_back(state);
}

// A negative amount sets the units back instead; `AfterCrit` uses this on its target.
void Cast::Hasten(const Units& units, float amount) const {
    for (const CharControl* unit : units) {
        if (unit && !unit->IsDead()) unit->GetBattleAction()->ExtraAddAction(amount, _cast_delay);
    }
}

void Cast::Tip(const std::string& tip) const {
    _caster.GetBattleUnitHud()->ShowTip(tip);
}
