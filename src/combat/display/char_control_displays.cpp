/*
 * Carries a unit's changes to what is drawn for it, and manages its body and display in battle.
 * ConnectDisplays hooks the unit's signals once, and the handlers pick the map or battle
 * counterpart as each signal arrives, by whether a battle is running. AddToBattle makes the battle
 * body first, since the action and the display are both reached through it, and RemoveFromBattle
 * destroys both. Floating numbers hang on the current display and share one stacking index, so
 * that several in a row do not start in the same spot.
 */
#include "combat/battle_control.h"
#include "combat/char_battle_action.h"
#include "combat/display/battle_mo_hun.h"
#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"
#include "world/avatar/player_control.h"

namespace {

bool InBattle() {
    return BattleControl::Instance()->InBattle();
}

// Null when the unit has no body in the current setting, so callers test the result.
PlayerControl* CurrentBody(const CharControl& unit) {
    return InBattle() ? unit._battle_hero : unit._map_hero;
}

UnitHudInfoControl* CurrentHud(const CharControl& unit) {
    return InBattle() ? unit._battle_unit_hud : unit._unit_hud;
}

// A display that is not running gets no number. HeroShowDamage gives null only without a display,
// which is ruled out first, so its result is used unchecked. The two delays differ:
// `placing_delay` holds back the number's place in the stack, `gain.delay` its appearance and
// flight.
void ShowGain(CharControl& unit, const CharControl::ShownGain& gain, float placing_delay) {
    const UnitHudInfoControl* hud = CurrentHud(unit);
    if (!hud || !hud->running()) return;
    unit.HeroShowDamage(placing_delay)
        ->Setup(gain.amount, gain.prefix, "", gain.delay, !unit.isPlayer(), false, gain.icon);
}

}  // namespace

void CharControl::ConnectDisplays() {
    // Both displays are filled whichever is in view, so the map one is already right when a battle
    // ends.
    vitals_changed.Connect([this](const Vitals& vitals) {
        for (UnitHudInfoControl* hud : {_battle_unit_hud.get(), _unit_hud.get()}) {
            if (hud) hud->SetHPMPProgress(vitals.hp, vitals.hp_max, vitals.mp, vitals.mp_max, vitals.anger);
        }
    });
    hp_gain_shown.Connect([this](const ShownGain& gain) {
        if (PlayerControl* body = CurrentBody(*this)) body->ShowAddHP();
        ShowGain(*this, gain, gain.delay);
    });
    // Unlike a gain of life, this number takes its place in the stack at once, even when it
    // appears later.
    mp_gain_shown.Connect([this](const ShownGain& gain) {
        if (PlayerControl* body = CurrentBody(*this)) body->ShowAddMP();
        ShowGain(*this, gain, 0);
    });
    anger_gain_shown.Connect([this] {
        if (PlayerControl* body = CurrentBody(*this)) body->ShowAddAnger();
    });
    exp_gained.Connect([this](const ExpGain& gain) {
        if (_unit_hud)
            _unit_hud->ChangeExp(gain.exp, gain.old_level, gain.old_progress, gain.level, gain.progress,
                                 gain.show_delay);
        if (_battle_unit_hud) _battle_unit_hud->SetLv(gain.level, 0);  // the battle display shows no experience
    });
    tianxin_gems_changed.Connect([this](const std::vector<int>& gems) {
        if (_battle_unit_hud) _battle_unit_hud->SetTianXinGem(gems);
    });
}

namespace {

// Where a unit's battle display stands: its model's point, or, for an enemy whose wings, horns or crown rise past
// that point, a little over the top of it, so that its gauges cover no part of it. A hero's raised spear does not
// count.
Object& BattleHudPoint(const PlayerControl& body, bool hero) {
    // `raised` is a child of the point, so its height is only what is lacking: a model 2 high over
    // a point at 1.8 gives 2 + 0.08 - 1.8 = 0.28. With nothing lacking, or with the body itself as
    // the point, the point is used as it stands.
    Object& point = body.GetHudPoint();
    if (hero || !body._model || &point == &body.object()) return point;
    constexpr float kClearance = 0.08f;
    const float rise = body._model->Height() + kClearance - point.position.y;
    if (rise <= 0) return point;
    Object& raised = point.AddChild("hud_over_top");
    raised.position.y = rise;
    return raised;
}

}  // namespace

// Body and display are made only where they are missing, so a unit that still has them keeps them
// and is merely reset. When preparation fails, whatever it had for battle is removed and false is
// returned.
bool CharControl::AddToBattle() {
    if (!PrepareForBattle()) {
        RemoveFromBattle();
        return false;
    }
    // A hero who came in dead could neither act nor fall, and the battle would never end.
    if (IsDead()) _charState._hp = 1;
    if (!_battle_hero) {
        // A hero gets a new body under the battle's hero parent and keeps the map one; an enemy
        // fights in the body on its own object.
        _battle_hero = isPlayer() ? &MakeBody(_map_obj, BattleControl::Instance()->_hero_p->AddChild())
                                  : object().Get<PlayerControl>();
        _battle_hero->SetBattleMode();
        // A little towards the camera, so that the face shows.
        _battle_hero->_model->object().rotation.y += isPlayer() ? -28 : 28;
    }
    // GetBattleAction looks on the battle body, so it can be dereferenced only from here on.
    CharBattleAction& body = *GetBattleAction();
    body.SetCharControl(*this);
    body.ResetPlayerControl();

    if (!_battle_unit_hud) {
        const GlobalThings& things = *GlobalThings::Instance();
        const Template& display = isPlayer() ? things._battle_hero_hud_obj : things._battle_enemy_hud_obj;
        _battle_unit_hud = Utils::QuickInstantiate(display, *things._battle_hud_p).Get<UnitHudInfoControl>();
        // `false` asks for the battle layout, and the experience of 0 is not shown there.
        _battle_unit_hud->Setup(BattleHudPoint(*_battle_hero, isPlayer()), GetName(), _charState._level, false, 0);
        if (IsBoss()) _battle_unit_hud->SetBoss();
    }
    RefreshHudShow();
    body.ResetActionProgress();
    if (GetPassiveValue(eSkillRuneType::ShenSheShou) > 0) _battle_unit_hud->RefreshArrow(0, 0.1f);
    RestockForBattle();

    // Tweens are stopped before the scale is set, or one still running could change it again. A
    // boss keeps its larger display, as that scale sits on an inner part and not on the display's
    // own object.
    for (Object* part : {&body.object(), &_battle_unit_hud->object()}) {
        tween::Stop(*part);
        part->scale = Vec3(1);
    }
    tween::FadeTo(_battle_unit_hud->object(), 1, 0.5f);
    body.object().position = GetBattlePosition(GetTeamPos(), isPlayer());
    return true;
}

void CharControl::RemoveFromBattle() {
    if (_battle_hero) DestroyNow(_battle_hero->object());
    if (_battle_unit_hud) DestroyNow(_battle_unit_hud->object());
}

// Null until AddToBattle has made the body.
CharBattleAction* CharControl::GetBattleAction() const {
    return _battle_hero ? _battle_hero->object().Get<CharBattleAction>() : nullptr;
}

void CharControl::PlayAnim(ePlayerAnimState anim_state) {
    if (_battle_hero) _battle_hero->SetAnimState(anim_state);
}

void CharControl::BattleShowMoHun(eMoHunType type) {
    if (!_battle_unit_hud) return;
    Utils::QuickInstantiate(GlobalThings::Instance()->_battle_mohun_show_obj, _battle_unit_hud->object())
        .Get<BattleMoHun>()
        ->Setup(type);
}

// The number comes back without text, and the caller must call Setup on it. With a delay its place
// in the stack is taken only when the delay ends, so numbers placed meanwhile come first.
DamageShow* CharControl::HeroShowDamage(float delay) {
    UnitHudInfoControl* hud = CurrentHud(*this);
    if (!hud) return nullptr;
    DamageShow* number =
        Utils::QuickInstantiate(GlobalThings::Instance()->_damage_show, hud->object()).Get<DamageShow>();
    if (delay > 0) {
        Start(LaterAddPosIndex(number, delay));
    } else {
        StackNumber(*number);
    }
    return number;
}

Routine CharControl::LaterAddPosIndex(Ref<DamageShow> damage_show, float delay) {
    co_await Seconds(delay);
    // The number may have been destroyed during the wait, and the reference then reads null. For a
    // unit that has died, no place is taken.
    if (damage_show && !IsDead()) StackNumber(*damage_show);
}

void CharControl::StackNumber(DamageShow& damage_show) {
    // Five places, 60 apart: 0, 60, 120, 180, 240, and the sixth number starts at 0 again. Each
    // number sets the cooldown back to 0.2.
    damage_show.object().position = Vec3(0, 60 * _damage_show_pos_index, 0);
    _damage_show_pos_index = (_damage_show_pos_index + 1) % 5;
    _reset_damage_show_pos_cd = 0.2f;
}
