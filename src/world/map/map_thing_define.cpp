/*
 * Builds the objects of a map from its template and then sorts their components into lists by
 * kind. OnCreate makes one parent for each kind, places every thing under its own and runs its
 * maker. Init follows when all of them exist, because enemy groups and figures refer to other
 * things by name, and a name may belong to one built later.
 */
#include "world/map/map_thing_define.h"

#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"
#include "world/things/show_hand_get_hud.h"
#include "world/things/show_mine_hud.h"

namespace {

template <class T>
void Collect(const Object& parent, std::vector<Ref<T>>& list) {
    const auto found = parent.GetAllBelow<T>(true);
    list.assign(found.begin(), found.end());
}

template <class T>
void AddIfOne(const Object& object, std::vector<Ref<T>>& list) {
    if (T* thing = object.Get<T>()) list.push_back(thing);
}

}  // namespace

void MapThingDefine::OnCreate() {
    // Indexed by Thing::Kind, so the order must match that enum: Scenery, Enemy, Chest, Rock, Npc,
    // Other.
    const std::array parents = {&_static_rock_p, &_enemy_p, &_chest_p, &_rock_p, &_npc_p, &_other_p};
    for (Ref<Object>* parent : parents) *parent = &object().AddChild();
    for (const MapTemplate::Thing& thing : _source._things) {
        Object& built = (*parents[static_cast<int>(thing.kind)])->AddChild(thing.name);
        built.position = thing.place.position;
        built.rotation.y = thing.place.yaw;
        built.SetActive(!thing.hidden);
        thing.make(built);
    }
    Init();
}

void MapThingDefine::Init() {
    Collect(*_rock_p, _things);
    Collect(*_chest_p, _jitans);
    Collect(*_enemy_p, _enemys);
    Collect(*_npc_p, _npcs);
    Collect(object(), _transports);
    Collect(object(), _goto_maps);
    Collect(*_other_p, _field);
    Collect(*_other_p, _goldmine);
    Collect(*_other_p, _disable_yongye_field);
    // A hidden chest stays off the list, or culling would bring it out.
    for (ChestControl* chest : _chest_p->GetAllBelow<ChestControl>()) _chests.push_back(chest);
    for (Object* scenery : _static_rock_p->children()) {
        if (scenery->active()) _static_rocks.push_back(scenery);
    }

    for (EnemyGroupDefine* group : _enemys) {
        for (const std::string& name : group->_released) {
            // Dereferenced without a test: it counts on the name being on this map, which
            // CheckNames makes sure of for the "releases" in the legend.
            const Object& released = *object().Find(name);
            // The components on the released object decide which lists it joins, so the file need
            // not say what kind it is.
            AddIfOne(released, group->_break_others);
            AddIfOne(released, group->_gates);
            AddIfOne(released, group->_portals);
            AddIfOne(released, group->_summon_enemys);
            AddIfOne(released, group->_summon_chest);
            AddIfOne(released, group->_summon_npc);
        }
    }
    for (NPCActionControl* npc : _npcs) {
        for (const std::string& name : npc->_relative_ids) npc->_relative_obj.push_back(object().Find(name));
    }
}

GoToMapDefine* MapThingDefine::GetGoUp() const {
    // Types are the outer loop, so a GoUp exit wins over a FuBen one even if it comes later in the
    // list.
    for (const eGoToType type : {eGoToType::GoUp, eGoToType::FuBen}) {
        for (GoToMapDefine* exit : _goto_maps) {
            if (exit->_type == type) return exit;
        }
    }
    return nullptr;
}
