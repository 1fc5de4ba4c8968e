#pragma once

#include <optional>

#include "platform/base/named_enum.h"
#include "platform/render/picture.h"
#include "platform/scene/object.h"
#include "story/chat_info.h"
#include "world/map/map_layout.h"

class UnitHudInfoControl;
class UseItemTip;
enum class eEquipMatItemType : int;
enum class eEquipmentType : int;

// Those of a list that have not been destroyed.
template <class T>
std::vector<T*> Present(const std::vector<Ref<T>>& things) {
    std::vector<T*> present;
    for (T* thing : things) {
        if (thing) present.push_back(thing);
    }
    return present;
}

// The things of a map that keep a state. Each record is what a designer sets (docs/maps.md); each component builds
// its own look and collider.

NAMED_ENUM(eGoToType, GoDown = 0, GoUp = 1, FuBen = 2, Portal = 3);

struct GoToMapRecord {
    std::string _id;
    eGoToType _type = eGoToType::GoDown;
    Vec3 _from_point{0}, _to_point{0};  // outside and inside
    std::string _from_map_index, _to_map_index;
    std::string _to_transport_id;  // a portal arrives at the exit of this id
    bool _is_enabled = true;
    Picture _map_sign;
    int _unlock_reach_map = -1;  // above 0, it appears once the story has come this far
    std::string _hud_name;       // a text key; without one it is labelled with the map that it leads to
};

// An exit. It faces outwards.
class GoToMapDefine : public Component, public GoToMapRecord {
public:
    explicit GoToMapDefine(GoToMapRecord record) : GoToMapRecord(std::move(record)) {}

    void OnEntered();
    Routine LaterDisableEmit();
    UnitHudInfoControl* GetHud() const { return _hud; }

private:
    void OnCreate() override;
    void OnStart() override;
    bool LeadsSomewhereCleared() const;

    Ref<UnitHudInfoControl> _hud;
};

struct TransportRecord {
    std::string _id;
    bool _default_available = false;
    Vec3 _position{0};
    Vec3 _from_point{0}, _to_point{0};  // where arrivals appear, and where they walk to

    // By the store.
    bool IsSwitchedOn() const;
};

// A teleport stone.
class TransportControl : public Component, public TransportRecord {
public:
    explicit TransportControl(TransportRecord record) : TransportRecord(std::move(record)) {}

    void Init();
    void RefreshState();
    bool IsAvailable() const { return _is_available; }
    void EnableTransport();
    // The team has just come out of it: it takes nobody away until they have walked clear of it and come back.
    void ArriveAt() { _arrived_at = true; }
    bool IsWelcoming() const { return !_arrived_at; }

    // How far from the stone the hero must have walked before it opens again.
    static constexpr float kWalkedClear = 1.5f;

private:
    void OnCreate() override;
    void OnFixedStep() override;

    bool _is_available = false, _arrived_at = false;
    Ref<Object> _effects, _lamp;
};

struct ChestRecord {
    std::string _id;
    int _chest_index = 0;                          // its tier, 0 to 4
    std::vector<eEquipmentType> _drop_equiptypes;  // of its first drops
};

class ChestObj;

class ChestControl : public Component, public ChestRecord {
public:
    explicit ChestControl(ChestRecord record) : ChestRecord(std::move(record)) {}

    // `is_even_ice` closes it whatever is stored.
    void Init(bool is_fuben, bool is_even_ice);
    void Open();
    bool IsOpened() const { return _opened; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void DropLoot();

    Ref<ChestObj> _chest;
    bool _opened = false, _is_fuben = false;
};

// JiTan: an altar.
class JiTanControl : public Component {
public:
    explicit JiTanControl(std::string id) : _id(std::move(id)) {}

    void Init();
    void Open();
    bool IsOpened() const { return _opened; }

    std::string _id;

private:
    void OnCreate() override;

    bool _opened = false;
    Ref<Object> _ps;
};

struct MapThingRecord {
    std::string _id;
    std::string _destroy_for_id;             // it is gone once this other thing is stored
    std::string _model;                      // of each of its pieces
    bool _drop_or_move_down = true;          // the pieces fly apart, or sink
    std::optional<eEquipMatItemType> _type;  // the item that its prompt asks for
};

// An obstacle, a cell wide, that breaks when its guard is beaten.
class MapThingControl : public Component, public MapThingRecord {
public:
    explicit MapThingControl(MapThingRecord record) : MapThingRecord(std::move(record)) {}

    void Init(bool is_fuben);
    void Break(float delay);
    void RefreshState();
    bool CanUseItem() const { return !_broken; }
    bool IsBroken() const { return _broken; }
    UseItemTip* GetHud() const { return _broken ? nullptr : _hud.get(); }

    Ref<UseItemTip> _hud;

private:
    void OnCreate() override;
    Routine ShowBreak(float delay);

    bool _broken = false, _is_fuben = false;
    std::vector<Ref<Object>> _sub_parts;
};

// Two leaves, a cell wide together. It stores nothing: its guard opens it at each visit.
class GateControl : public Component {
public:
    // How far each leaf swings open, about its hinge on the post: a quarter, so that it stands out of the way.
    static constexpr float kOpenedLeaf = 89;
    // How far one across a way that runs east and west is drawn turned from it; an exit's arch there is too.
    static constexpr float kSlant = 30;

    void Open();

    bool _is_opened = false;

private:
    void OnCreate() override;

    Ref<Object> _door_l, _door_r;
};
