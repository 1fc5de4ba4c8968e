#pragma once

#include "core/singleton.h"

struct MapTemplate;

// Builds a map's ground from its layout and its area's kit, and keeps only what is near the hero switched on.
class MapRunGenerater : public Singleton<MapRunGenerater> {
public:
    MapRunGenerater() { inst = this; }

    void GenerateMapGround(const MapTemplate& map);
    // Looks at a twentieth of the map's things, or at all of them.
    void RefreshMapThings(bool full_refresh);

private:
    static constexpr int _check_max = 20;

    void OnFixedStep() override { RefreshMapThings(false); }

    Ref<Object> _ground_p, _air;
    std::vector<Ref<Object>> _tile_and_sides;  // the ground culls itself; these are its particle effects
    int _cur_check_index = 0;
};
