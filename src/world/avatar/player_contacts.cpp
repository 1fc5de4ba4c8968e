/*
 * Decides what happens when the main hero's collider meets something on the map. Solids arrive at
 * OnTouched and triggers at OnEntered, both ask Reacts first, and the tag or component of the
 * other object picks the outcome: a battle, a talk, an opened chest or a signal on the map.
 * _just_met remembers the last one met so that brushing him does not start the meeting over, while
 * _sought, the thing a tap sent the hero to, overrides that. MeetIfLeaningOn feeds an existing
 * contact through the same two handlers.
 */
#include "combat/battle_control.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "platform/physics/collider.h"
#include "story/talk_manager.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/enemies/enemy_group_define.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"

namespace {

// How far the hero stands from one he has just met before brushing him meets him again.
constexpr float kClearOfOneJustMet = 0.3f;

}  // namespace

bool PlayerControl::Reacts() const {
    const MapControl& map = *MapControl::Instance();
    return _main_player && _no_reaction <= 0 && !map.IsForbidBattle() && !map.IsAbortMapProcess();
}

void PlayerControl::OnTouched(Collider& solid) {
    Object& other = solid.object();
    if (!Reacts()) {
        // An enemy that stays close would otherwise shove the hero about for ever.
        if (other.tag == "Enemy") _waiting_enemy = &solid;
        return;
    }
    MapControl& map = *MapControl::Instance();
    if (other.tag == "Enemy") {
        // Under a screen the player has open, the fight waits for it to close.
        if (MapControl::AScreenStands()) {
            // OnFrame hands the collider back to OnTouched on a later frame, which stores it here
            // again for as long as the screen stands. An enemy out of reach by then is dropped.
            _waiting_enemy = &solid;
            return;
        }
        EnemyGroupDefine* group = other.parent()->Get<EnemyGroupDefine>();
        if (TestBed::Instance()->_debug_no_battle || !group || group->_is_dead || group->_index == group->kOnlyShow)
            return;
        StopWalk(false);
        map.SetCurrentEnemy(*group);
        BattleControl::Instance()->EnterBattle(*group);
        return;
    }
    // Ground and someone just met return before StopWalk, so neither of them interrupts the walk.
    if (other.tag == "Ground") return;
    if (other.tag == "NPC" && BrushesOneJustMet(other)) return;

    StopWalk(false);
    if (other.tag == "MapItem") {
        if (auto* chest = other.Get<ChestControl>()) chest->Open();
        if (auto* altar = other.Get<JiTanControl>()) altar->Open();
    } else if (other.tag == "CollectTimeReward") {
        map._time_reward_touched.Emit();
    } else if (other.tag == "FuBenReset") {
        if (!map.IsInFireLand())
            (map.IsInMine() ? map._mine_reset_touched : map._fuben_reset_touched).Emit(map._cur_map_index);
        SoundManager::Instance()->PlaySound("PopWindow");
    } else if (other.tag == "NPC") {
        MeetNpc(other);
    }
}

bool PlayerControl::BrushesOneJustMet(const Object& other) const {
    return _just_met.get() == &other && _sought.get() != &other;
}

void PlayerControl::ForgetOneJustMetOnceClear() {
    if (!_just_met || !_collider) return;
    const Collider* his = _just_met->Get<Collider>();
    const float his_radius = his ? his->shape.size.x / 2 : 0;
    // The gap runs from edge to edge, not between centres. With a radius of 0.2 for him, the
    // centres must be kRadius + 0.2 + 0.3 apart before he can be met by brushing again.
    const float gap = FlatDistance(_just_met->WorldPosition(), object().WorldPosition()) - kRadius - his_radius;
    if (gap >= kClearOfOneJustMet) _just_met = nullptr;
}

void PlayerControl::OnEntered(Collider& trigger) {
    if (!Reacts()) return;
    Object& other = trigger.object();
    if (auto* exit = other.Get<GoToMapDefine>()) return exit->OnEntered();
    if (other.tag == "NPC") {
        if (!BrushesOneJustMet(other)) MeetNpc(other);
        return;
    }
    if (auto* stone = other.Get<TransportControl>()) {
        // The stone the team has just come out of takes it only when the player sends it back in.
        if (!stone->IsWelcoming() && _sought.get() != &other) return;
        StopWalk(false);
        JoyStickControl::Instance()->StopControl(true);
        // Read before EnableTransport, so that the signal can still tell a first visit (1) from a
        // later one (0).
        const bool is_new = !stone->IsAvailable();
        if (is_new) stone->EnableTransport();
        MapControl::Instance()->_stone_touched.Emit(stone->_id, is_new ? 1 : 0);
    }
}

bool PlayerControl::MeetIfLeaningOn(const Object& thing) {
    if (!_main_player || !_collider || thing.tag == "Enemy") return false;
    // A contact that already exists is not reported anew, so a tap on something the hero stands
    // against has to be answered from here.
    Collider* leaned_on = _collider->TouchingOn(thing);
    if (!leaned_on) return false;
    _sought = &thing;  // a tap on him meets him, however lately he was met
    if (leaned_on->kind == Collider::Kind::Trigger) {
        OnEntered(*leaned_on);
    } else {
        OnTouched(*leaned_on);
    }
    return true;
}

void PlayerControl::MeetNpc(Object& npc) {
    _just_met = &npc;
    if (const Ref<NPCActionControl> talker = npc.Get<NPCActionControl>()) {
        TalkManager::Instance()->ShowNpcTalk(*talker, false);
        // The Ref is tested again because the talk has run in between and may have left it empty.
        if (talker) talker->ShowTalking(object().WorldPosition());
    } else if (auto* fire = npc.Get<HuoYanJieJie>(); fire && !fire->_is_clear) {
        MapControl::Instance()->_fire_barrier_touched.Emit(*fire);
    }
}
