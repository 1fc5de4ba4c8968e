#pragma once

#include "platform/render/camera.h"

struct MapTemplate;

// A ground kit of content/ground_kits.yaml: the colours, props and air of a family of maps.
struct MapSetting {
    Lighting _lighting;
    Color _floor, _floor_light, _path, _outskirts, _water;
    std::vector<std::string> _rock;    // along the floor's edge
    std::vector<std::string> _corner;  // in its corners
    std::vector<std::string> _low;     // beyond the edge, where something tall would hide the hero
    std::vector<std::string> _tall;    // and elsewhere
    std::vector<std::string> _litter, _flowers, _air;

    static MapSetting Read(const content::Node& node);
    // Null when there is none of that name.
    static const MapSetting* Find(const std::string& name);
    // The kit that a map is built from: its look, or else its area's.
    static std::string NameFor(const MapTemplate& map);
};
