#pragma once

#include <string>
#include <vector>

#include "core/map_type.h"
#include "platform/scene/component.h"

struct MapTemplate;

// The ground, scenery and light of a battlefield, from content/backdrops.yaml: "area0" to "area6", "evenice", "mine",
// "fireland", "heaven", "lianhunjj" and those of the maps' ground kits. It is built when first shown, and lights the
// main camera while it is. The fight takes place around its origin, within 2.4 along x and 1.1 along z, and is seen
// from -z.
class Backdrop : public Component {
public:
    explicit Backdrop(std::string name) : _name(std::move(name)) {}

    static std::vector<std::string> Names();

private:
    void OnStart() override;
    void OnLateFrame() override;

    std::string _name;
};

// The battlefield of a fight: a special mode's own, else that of the map's ground kit where it has one (the storm
// peaks' slate under their violet sky, a dungeon's halls), else the area's. Empty where there is none.
std::string BattlefieldFor(eMapType type, int area, std::string_view look);
// The same for a map of the game: the battlefield it names, else its ground kit's.
std::string BattlefieldFor(const MapTemplate& map, eMapType type);
