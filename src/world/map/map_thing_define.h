#pragma once

#include "world/map/map_template.h"

class DisableIfYongYeField;
class NPCActionControl;
class ShowHandGetHud;
class ShowMineHud;

// The root of a built map, with its things by kind. An entry reads null once its thing is gone.
class MapThingDefine : public Component {
public:
    explicit MapThingDefine(const MapTemplate& source)
        : _source(source), _map_type(source._map_type), _is_fuben(source._is_fuben) {}

    // The way in for a team that comes from nowhere in particular; may be null.
    GoToMapDefine* GetGoUp() const;

    const MapTemplate& _source;
    eMapType _map_type;
    bool _is_fuben;

    Ref<Object> _enemy_p, _chest_p, _rock_p, _npc_p, _static_rock_p, _other_p;
    std::vector<Ref<MapThingControl>> _things;
    std::vector<Ref<ChestControl>> _chests;
    std::vector<Ref<JiTanControl>> _jitans;
    std::vector<Ref<EnemyGroupDefine>> _enemys;
    std::vector<Ref<NPCActionControl>> _npcs;  // in Heaven the first is the portal out
    std::vector<Ref<TransportControl>> _transports;
    std::vector<Ref<GoToMapDefine>> _goto_maps;
    std::vector<Ref<Object>> _static_rocks;
    std::vector<Ref<ShowHandGetHud>> _field;
    std::vector<Ref<ShowMineHud>> _goldmine;
    std::vector<Ref<DisableIfYongYeField>> _disable_yongye_field;

private:
    void OnCreate() override;
    // Fills the lists, and ties the things that name each other.
    void Init();
};
