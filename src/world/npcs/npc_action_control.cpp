/*
 * Runs an NPC on the map: `OnCreate` builds its body, `OnStart` removes it if its conditions fail
 * and otherwise labels it, and `OnFrame` turns it back when a talk is over. `ShowTalking` sets
 * `_talking`, and `OnFrame` clears it once the `TalkManager` falls quiet; `_busy_talking` is
 * emitted at both ends.
 */
#include "world/npcs/npc_action_control.h"

#include <algorithm>

#include "combat/display/unit_hud_info_control.h"
#include "core/data_control.h"
#include "core/global_things.h"
#include "platform/physics/collider.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/npcs/zhao_huan_ji_tan.h"

namespace {

constexpr float kTurnSpeed = 500;

}  // namespace

void NPCActionControl::OnCreate() {
    object().tag = "NPC";
    object().Add<Collider>(Collider::Kind::Solid, Collider::Circle(_radius));
    if (_is_figure) {
        object().Add<PlayerControl>(_model);
    } else {
        _hud_point = &object().AddChild("label_point");
        // A thing has no `PlayerControl` to lend a label point, so it gets its own, just over the
        // model: a height of 0.8 puts it at 0.85.
        _hud_point->position.y = object().AddChild("model").Add<Model>(_model).Height() + 0.05f;
    }
    if (_is_summoning_altar) object().Add<ZhaoHuanJiTan>();
}

void NPCActionControl::OnStart() {
    // Nothing below may run for an NPC that has just gone.
    if (CheckDestroy()) return;
    _pc = object().Get<PlayerControl>();
    // A tap on his head meets him too, however tall he is drawn.
    Collider& body = *object().Get<Collider>();
    for (const Model* model : object().GetAllBelow<Model>()) body.height = std::max(body.height, model->Height());
    // A point ahead of him, not a direction, taken before a talk can turn him; `OnFrame` turns him
    // back towards it.
    _orig_look_at = object().WorldPosition() + object().Forward();
    if (!_hud) MakeLabel();
    if (_hud && _hud_port) MarkBosses();
    if (ZhaoHuanJiTan* altar = object().Get<ZhaoHuanJiTan>()) {
        const bool valid = DataControl::IsMapReached(0, 8);
        altar->SetValid(valid);
        SetHudNameColor(valid ? Color::Hex(0x22ffbb) : Color{0.6f, 0.6f, 0.6f});
    }
}

void NPCActionControl::MakeLabel() {
    if (!_hud_point && _pc) _hud_point = &_pc->GetHudPoint();
    if (!_hud_point) return;
    const GlobalThings& things = *GlobalThings::Instance();
    // The label hangs under the shared `_hud_p`, not under the NPC, so it has to be hidden or
    // destroyed separately, as `StepAway` and `CheckDestroy` do.
    _hud = Instantiate(_hud_port ? things._map_port_hud_obj : things._map_npc_hud_obj, *things._hud_p)
               .Get<UnitHudInfoControl>();
    _hud->Setup(*_hud_point, _npc_name.Get(), 0, true, 0);
}

// A portal to a mode says whether its bosses still stand today.
void NPCActionControl::MarkBosses() {
    const bool mine = _send_msg == "GoToMine";
    if (!mine && _send_msg != "GoToFireLand") return;
    const auto killed = [](const char* id) { return DataControl::Instance()->GetMapItemStateFuBen(id); };
    // The mine has one boss to beat; the fire land counts as beaten only when both of its bosses
    // are dead.
    const bool beaten = mine ? killed("b6000") : killed("b7000") && killed("b7001");
    _hud->_arrow->object().alpha = beaten ? 0 : 1;
    _hud->_name->SetOutline(beaten ? kBlack : Color{0.75f, 0, 0});
}

bool NPCActionControl::Belongs() const {
    // All the conditions must hold, and an unset one passes. The test for a negative hero index
    // comes before the lookup, so the default of -1 never reaches `at`. With `_only_quest0` set,
    // the NPC stays at stage 0 and goes at stage 1.
    const DataControl& data = *DataControl::Instance();
    return (_enemy_killed_show.empty() || data.GetMapItemState(_enemy_killed_show)) &&
           (_destroy_if_hero_unlocked < 0 || !data._heros.at(_destroy_if_hero_unlocked)->_charState._unlocked) &&
           (_npc_unlock_key.empty() || data.GetNPCState(_npc_unlock_key)) &&
           (_npc_unlock_key_remove.empty() || !data.GetNPCState(_npc_unlock_key_remove)) &&
           (_only_quest0.empty() || data.GetQuestState(_only_quest0) == 0);
}

bool NPCActionControl::CheckDestroy() {
    if (Belongs()) return false;
    if (_hud) Destroy(_hud->object());
    _donot_destroy ? object().SetActive(false) : Destroy(object());
    return true;
}

void NPCActionControl::StepAway() {
    if (_hud) _hud->object().SetActive(false);
    object().SetActive(false);
}

void NPCActionControl::OnFrame() {
    if (_always_look_player) {
        if (const PlayerControl* hero = MapControl::Instance()->_main_hero) {
            const Vec3 at = hero->object().WorldPosition();
            // The target is put at the NPC's own height, so it turns without tilting up or down.
            object().LookAt({at.x, object().WorldPosition().y, at.z});
        }
    }
    // `_pc` needs no check below: `ShowTalking` sets `_talking` only when there is one.
    if (!_talking || TalkManager::Instance()->IsTalking()) return;
    _talking = false;
    _pc->SlowLookAt(_orig_look_at, kTurnSpeed, false);
    _busy_talking.Emit(false);
}

void NPCActionControl::ShowTalking(Vec3 target) {
    if (!_pc) return;
    _pc->SlowLookAt(target, kTurnSpeed, false);
    _talking = true;
    _busy_talking.Emit(true);
}

void NPCActionControl::SetHudNameColor(Color color) {
    if (_hud) _hud->SetNameColor(color);
}

// The object itself is kept: only its own collider goes off and its effects stop. A figure gets a
// stationary collider on a child instead, and the search for `body` keeps a second call from
// adding another.
void NPCActionControl::RemoveColliderAndDestroy() {
    object().Get<Collider>()->SetEnabled(false);
    // A person who answers no more still stands there, and the team walks round her as round a post.
    if (_is_figure && !object().Find("body"))
        object().AddChild("body").Add<Collider>(Collider::Kind::Solid, Collider::Circle(_radius)).stationary = true;
    for (Particles* effect : object().GetAllBelow<Particles>()) effect->Stop();
    _spent.Emit();
}
