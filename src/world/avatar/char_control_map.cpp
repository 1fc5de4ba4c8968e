/*
 * Puts a unit's walking body and its label on the map, lines the team up behind its leader, and
 * takes both away again. AddToMapByIndex makes only what is missing, then ResetMapPosition places
 * it, so a repeated call moves the unit anew. Members go in ascending index, since each later one
 * reads the main hero and the one before.
 */
#include "combat/display/unit_hud_info_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "platform/render/model.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

void CharControl::AddToMapByIndex(int index) {
    if (!_map_hero) {
        _map_hero = &MakeBody(_map_obj, MapControl::Instance()->_hero_p->AddChild());
        _map_hero->_gen_foot_step = _map_hero->_gen_map_dash = true;
        _map_hero->SetNoReaction(timing::Scale() * 1.5f);
    }
    _map_hero->ResetFollowRelation();
    if (!_unit_hud) {
        const GlobalThings& things = *GlobalThings::Instance();
        _unit_hud = Utils::QuickInstantiate(things._map_hero_hud_obj, *things._hud_p).Get<UnitHudInfoControl>();
        _unit_hud->Setup(_map_hero->GetHudPoint(), GetName(), _charState._level, true, GetExpProgress());
        RefreshHudShow();
    }
    // This point, one unit along z from the spawn, is where the leader turns to look; the others
    // make no use of it.
    ResetMapPosition(index, MapControl::Instance()->_cur_pos->WorldPosition() + Vec3(0, 0, 1));
}

void CharControl::ResetMapPosition(int index, Vec3 to_pos) {
    MapControl& map = *MapControl::Instance();
    Object& avatar = _map_hero->object();
    avatar.name = index == 0 ? "hero" : "companion";
    _map_hero->Place(map._cur_pos->WorldPosition());
    _map_hero->SetToMainPlayer(index == 0);
    if (index == 0) {
        map.SetMainHero(*_map_hero);

        _map_hero->SlowLookAt(to_pos, 20000, true);
        return;
    }
    Object& model = _map_hero->_model->object();
    model.rotation = map._main_hero->_model->object().rotation;
    // Members line up against the leader's facing, 0.2 apart: index 2 starts 0.4 behind.
    avatar.position -= model.Forward() * (0.2f * index);
    // Each follows the member one index lower; if there is none on the map, no target is set.
    if (const CharControl* ahead = map.GetMapHeroByIndex(index - 1)) _map_hero->FollowTarget(ahead->GetMapHero(), 0.5f);
}

void CharControl::RemoveFromMap() {
    if (_map_hero) DestroyNow(_map_hero->object());
    if (_unit_hud) DestroyNow(_unit_hud->object());
}
