/*
 * Runs the battle's turns: time passes until a unit is ready, then stands still until its action
 * has been chosen and carried out. OnFixedStep calls Tick only while _waiting_action and
 * _casting_action are both clear. Tick hands a ready unit to ShowReadyAction, which sets the first
 * flag; OnChooseHeroSkill swaps it for the second, and EndAction clears that one and lets go of
 * the unit. A side whose list is empty ends the battle, which is tested after a tick, after a cast
 * and at intervals while a choice is open.
 */
#include "combat/auto_battle_control.h"
#include "combat/battle_control.h"
#include "combat/char_battle_action.h"
#include "combat/display/unit_hud_info_control.h"
#include "combat/states/jie_jie_manager.h"
#include "core/components/pins.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/label.h"

namespace {

constexpr float kEndCheckPeriod = 3;
constexpr float kStoppedClockAlpha = 0.45f;

void Enlarge(const CharControl& unit, float scale) {
    if (auto* body = unit.GetBattleAction()) tween::ScaleTo(body->object(), Vec3(scale), 0.5f);
    if (auto* hud = unit.GetBattleUnitHud()) tween::ScaleTo(hud->object(), {scale, scale, 1}, 0.5f);
}

}  // namespace

void BattleControl::OnFixedStep() {
    if (_state != eBattleState::InBattle) return;
    if (!_waiting_action && !_casting_action) return Tick(timing::Delta());
    ShowClockRunning(false);

    // A late hit may empty a side while the player is still choosing.
    const bool choosing = _choice_refused || !_casting_action;
    // While a cast plays, the early exit leaves the countdown untouched. What is left of it
    // carries over to the next choice, whose first check can therefore come sooner than three real
    // seconds.
    if (!choosing || (_check_battle_end_cd -= timing::RealDelta()) > 0) return;
    _check_battle_end_cd = kEndCheckPeriod;
    CheckBattleEnd();
}

void BattleControl::Tick(float delta_time) {
    _battle_time += delta_time;
    _battle_time_lb->SetText(text::Format("ui_battle_time", FixedText(_battle_time, 2)));
    _battle_time_lb->object().parent()->SetActive(true);
    ShowClockRunning(true);
    JieJieManager::Instance()->PassTime(delta_time);
    for (const Units* side : {&_hero_list, &_enemy_list}) {
        // One unit's death can take others with it.
        const Units snapshot = *side;
        for (CharControl* unit : std::views::reverse(snapshot)) {
            // The copy may still name a unit that an earlier update took off its side, so each is
            // looked up in the live list before its turn to update.
            if (std::ranges::count(*side, unit, &Ref<CharControl>::get))
                unit->GetBattleAction()->BattleUpdate(delta_time);
        }
    }
    if (CharControl* actor = ChooseActor()) {
        actor->GetBattleAction()->UseActionProgress();
        ShowReadyAction(*actor);
    }
    CheckBattleEnd();
}

void BattleControl::ShowClockRunning(bool running) {
    // Asked for on every step of a battle, so only a change of state may start a fade.
    if (std::exchange(_clock_running, running) == running) return;
    // The words fade, not their plate, which keeps them readable over any backdrop.
    tween::FadeTo(_battle_time_lb->object(), running ? 1 : kStoppedClockAlpha, running ? 0.15f : 0.3f);
}

CharControl* BattleControl::ChooseActor() const {
    CharControl* actor = nullptr;
    float best = 0;
    for (CharControl* unit : AllUnits()) {
        const float gauge = unit->GetBattleAction()->_action_progress;
        // Skipping an equal gauge gives a tie to the unit that comes first in AllUnits.
        if (gauge < CharBattleAction::kReady || gauge <= best || !unit->CanAddAction()) continue;
        actor = unit;
        best = gauge;
    }
    return actor;
}

void BattleControl::ShowReadyAction(CharControl& act_unit) {
    // The unit and both flags are set before AutoAction is called, so that whatever it does to
    // them stands.
    _cur_action_hero = &act_unit;
    _waiting_action = true;
    _casting_action = false;
    if (act_unit.isEnemy()) return act_unit.AutoAction(0);
    if (_auto_battle->IsAutoBattle()) return act_unit.AutoAction(_auto_battle->AutoBattleType());

    _hero_action_dlg->SetActive(true);
    _hero_action_dlg->alpha = 0;
    tween::FadeTo(*_hero_action_dlg, 1, 0.25f);
    _skills_offered.Emit(act_unit);
    Enlarge(act_unit, 1.25f);
    _battle_cam_follow->_target = &act_unit.GetBattleAction()->object();
    _battle_cam_follow->_offset = _battle_focus_point.at(act_unit.GetTeamPos());
    _lose_btn->SetActive(true);
    _lose_btn->scale = {0.01f, 0.01f, 1};
    tween::ScaleTo(*_lose_btn, Vec3(1), 0.75f, Ease::OutExpo);
}

void BattleControl::NotifyAutoOn() {
    // Only an open choice is made at once; after a refused one the panel stays with the player.
    if (_state == eBattleState::InBattle && _waiting_action && !_casting_action && _cur_action_hero)
        _cur_action_hero->AutoAction(_auto_battle->AutoBattleType());
}

void BattleControl::OnChooseHeroSkill(int index, bool show_tip) {
    if (_state != eBattleState::InBattle || _turn.running()) return;
    _waiting_action = false;
    if (!_cur_action_hero) return;
    _casting_action = true;
    const bool can_cast = _cur_action_hero->CanCastSkill(index, show_tip);
    // With tips on, a skill that cannot be cast leaves _casting_action set and the panel open: the
    // clock stays stopped, and another choice can follow because _turn is not running. With tips
    // off, the turn is given up instead.
    _choice_refused = !can_cast && show_tip;
    if (_choice_refused) return;

    HideChoice();
    if (can_cast) {
        _turn = Start(UnitAction(index));
    } else {
        CheckBattleEnd();
        EndAction();
    }
}

void BattleControl::HideChoice() {
    _hero_action_dlg->SetActive(false);
    _lose_btn->SetActive(false);
    _choice_refused = false;
    if (_battle_cam_follow->_target && _battle_cam_follow->_target->IsWithin(*_hero_p)) RestCamera();
}

Routine BattleControl::UnitAction(int index) {
    _cast = _cur_action_hero->Start(_cur_action_hero->CastSkill(index));
    co_await _cast;
    CheckBattleEnd();
    EndAction();
}

void BattleControl::EndAction() {
    _casting_action = false;
    if (_cur_action_hero) Enlarge(*_cur_action_hero, 1);
    _cur_action_hero = nullptr;
}

void BattleControl::CheckBattleEnd() {
    if (_state != eBattleState::InBattle) return;
    // Tested first, so that a battle with both sides empty counts as won.
    if (_enemy_list.empty()) {
        Win(true, false);
    } else if (_hero_list.empty()) {
        Lose(false);
    }
}
