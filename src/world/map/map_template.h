#pragma once

#include "core/map_type.h"
#include "platform/scene/scene.h"
#include "world/enemies/enemy_group_define.h"
#include "world/npcs/map_event.h"
#include "world/things/map_objects.h"

// A file of content/maps/ (docs/maps.md), as loaded. `MapThingDefine` is one that has been built.
struct MapTemplate {
    // Something to build: a named object at a place, and what to make of it.
    struct Thing {
        enum class Kind { Scenery, Enemy, Chest, Rock, Npc, Other };

        Kind kind;
        std::string name;
        MapPlace place;
        Template make;
        bool hidden = false;
    };
    // Scenery that never changes. With a radius or a footprint it is solid.
    struct Prop {
        std::string model;
        MapPlace place;
        float scale = 1, radius = 0;
        Vec2 footprint{0};
        std::string effect;
    };

    std::string _map_index;
    eMapType _map_type = eMapType::Normal;
    bool _is_fuben = false;
    MapLayout _layout;
    std::string _look;               // a ground kit in place of its area's
    std::string _battlefield;        // where it fights, in place of its look's battlefield
    std::vector<glm::ivec2> _roads;  // the cells beyond its exits
    std::vector<Thing> _things;
    std::vector<Prop> _props;
    std::vector<TransportRecord> _transports;
    std::vector<UnitActionList> _event_list;
    ChatList _chat_infos;  // of the first visit
    std::string _chat_over_do;

    // Null when there is no such map.
    static const MapTemplate* Find(std::string_view map_index);
    static std::vector<std::string> Indexes();

    // The first stone that can be arrived at; null when there is none.
    const TransportRecord* GetValidTransport() const;
};
