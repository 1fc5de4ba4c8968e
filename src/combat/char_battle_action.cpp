/*
 * Runs a fighter's action gauge and plays its body's part in battle. Time fills the gauge in
 * AddActionProgress, skills and souls push it through ExtraAddAction, and both go through
 * SetProgress, which keeps the HUD in step. SetCharControl has to come before the updates, which
 * use the unit unchecked.
 */
#include "combat/char_battle_action.h"

#include "combat/display/unit_hud_info_control.h"
#include "combat/effects/effect_single_target.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "platform/render/model.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"

using enum eStateType;

void CharBattleAction::OnCreate() {
    _unit_move = object().Get<PlayerControl>();
    _hit_point = &_unit_move->Point("hit");
    _fire_point = &_unit_move->Point("fire");
}

void CharBattleAction::SetCharControl(CharControl& unit_control) {
    _unit_control = &unit_control;
}

void CharBattleAction::BattleUpdate(float delta_time) {
    _unit_control->BattleUpdate(delta_time);
    AddActionProgress(delta_time);
}

void CharBattleAction::AddActionProgress(float delta_time) {
    const CharControl& unit = *_unit_control;
    if (!unit.CanAddAction()) return;
    float factor = unit.HaveState(ZhongShang) ? 1 - StateData::GetStateFixedValue(ZhongShang) : 1;
    // Slowing states multiply, and a boss feels half of these two: a fixed value of 0.3 leaves
    // 0.7, or 0.85 for a boss. ZhongShang above is not halved.
    for (const eStateType slowing : {ChiHuan, BingLeng}) {
        if (unit.HaveState(slowing)) factor *= 1 - StateData::GetStateFixedValue(slowing) * (unit.IsBoss() ? 0.5f : 1);
    }
    if (const int haste = unit.GetStateValue(DanQi); haste >= 1) factor *= 1 + haste / 100.f;
    // An attack speed of 0.5 at factor 1 gains 50 a second, so the gauge reaches kReady in two
    // seconds.
    SetProgress(_action_progress + factor * unit.GetAttackSpeed() * delta_time * 100);
}

void CharBattleAction::UseActionProgress() {
    // What went past kReady is kept for the next turn: 104 leaves 4.
    SetProgress(std::max(0.f, _action_progress - kReady));
}

void CharBattleAction::SetProgress(float progress) {
    _action_progress = progress;
    if (auto* hud = _unit_control ? _unit_control->GetBattleUnitHud() : nullptr)
        hud->SetActionProgress(progress / kReady);
}

void CharBattleAction::ExtraAddAction(float add_action, float delay) {
    Utils::Instance()->Start(ExtraAddActionAsyc(add_action, delay), *this);
}

Routine CharBattleAction::ExtraAddActionAsyc(float add_action, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // BaTi is looked up after the delay, so what counts is the state when the set-back lands.
    // Gains pass through it.
    if (add_action < 0 && _unit_control->HaveState(BaTi)) {
        _unit_control->GetBattleUnitHud()->ShowTip(text::Get("tip_bati_immune_control"));
        co_return;
    }
    if (add_action < 0 && _unit_control->isEnemy() && _unit_control->IsBoss()) add_action *= 0.5f;
    // A gain may overfill the gauge up to 120: 95 plus 40 stops there, and 20 remain after the
    // turn.
    SetProgress(std::clamp(_action_progress + add_action, 0.f, 120.f));
    _unit_move->ShowAddAction();
}

void CharBattleAction::ShowDead() {
    if (_unit_control->isPlayer() || _enemy_npc) return _unit_move->ShowBattleDead(true);
    _unit_move->_model->casts_shadow = false;
    _unit_move->SetAnimState(ePlayerAnimState::Dead);
    Object& model = _unit_move->_model->object();
    // Sinking and shrinking end 2.05 seconds after the death, before DelayDestroy removes the body
    // at 2.5.
    tween::MoveAxisTo(model, tween::Axis::Y, model.position.y - 0.25f, 0.75f, Ease::Linear).Delay(1.3f);
    tween::ScaleTo(model, model.scale * Vec3(0.75f, 0.5f, 0.5f), 0.5f, Ease::Linear).Delay(1.3f);
}

void CharBattleAction::ShowGetAnger(float delay) {
    Object& effect = Utils::QuickInstantiate(GlobalThings::Instance()->_addanger_effect, object());
    effect.Get<EffectSingleTarget>()->Setup(_fire_point, _hit_point, delay);
}

void CharBattleAction::ResetPlayerControl() {
    _unit_move->ShowBattleDead(false);
}

void CharBattleAction::PrepareCast(const CharControl& target) {
    _unit_move->StopWalk(true);
    _unit_move->SlowLookAt(target._battle_hero->object().WorldPosition(), 300, false);
}
