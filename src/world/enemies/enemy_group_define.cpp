#include "world/enemies/enemy_group_define.h"

#include "combat/display/damage_show.h"
#include "combat/display/unit_hud_info_control.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_templates.h"

void EnemyGroupDefine::SetLevel(int target_lv) {
    for (EnemyDefine& member : _enemys) member._lv = target_lv;
    if (_enemys.empty()) return;
    if (_show_index < 0 || _show_index >= std::ssize(_enemys)) _show_index = 0;
    if (!_sub_model) _sub_model = MakeEnemy(*_enemys[_show_index]._enemy_obj, object()).object().Get<PlayerControl>();

    const GlobalThings& things = *GlobalThings::Instance();
    if (!_hud) _hud = Utils::QuickInstantiate(things._map_enemy_hud_obj, *things._hud_p).Get<UnitHudInfoControl>();
    const std::string name =
        fmt::format("{}[dddddd][{}][ffffff]", _sub_model->object().Get<CharControl>()->GetName(), _enemys.size());
    _hud->Setup(_sub_model->GetHudPoint(), name, target_lv, true, 0);
    _hud->SetEnemyType(_type);
}

int EnemyGroupDefine::GetMaxLevel() const {
    return _enemys.empty() ? 0 : std::ranges::max(_enemys, {}, &EnemyDefine::_lv)._lv;
}

Object* EnemyGroupDefine::ShowWords(const std::string& words, float delay, bool is_crit) {
    if (!_hud) return nullptr;
    Object& shown = Utils::QuickInstantiate(GlobalThings::Instance()->_map_damage_show_obj, _hud->object());
    shown.Get<DamageShow>()->Setup(0, words, "", delay, true, is_crit, "");
    return &shown;
}

void EnemyGroupDefine::ShowMapDamage(const std::string& damage_str, bool is_crit) {
    ShowWords(damage_str, 0, is_crit);
}

void EnemyGroupDefine::ShowXRZKill(float delay) {
    // It outlasts the name plate.
    if (Object* shown = ShowWords(text::Get("ui_xrz_direct_defeat"), delay, false))
        shown->SetParent(*_hud->object().parent(), true);
}

void EnemyGroupDefine::ShowMapDead(float delay) {
    if (_npc_event) return;
    _is_dead = true;
    if (_sub_model) _sub_model->StopWalk(true);
    Utils::Instance()->Start(ShowMapDeadAsyc(delay), *this);
}

Routine EnemyGroupDefine::ShowMapDeadAsyc(float delay) {
    co_await Seconds(delay);
    if (_hud) tween::FadeTo(_hud->object(), 0, 0.25f);
    Object& smoke = Utils::QuickInstantiate(GlobalThings::Instance()->_map_kill_effect, *object().parent());
    smoke.SetWorldPosition((_sub_model ? _sub_model->object() : object()).WorldPosition());
    SoundManager::Instance()->PlaySound("skill/Punch");
    co_await Seconds(0.25f);
    if (_hud) Destroy(_hud->object());
    Destroy(object());
}
