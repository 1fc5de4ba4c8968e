/*
 * Reads the ground kits out of one YAML file and decides by name which of them a map is built
 * from. NameFor yields a name and Find looks it up among the kits, which are read at the first
 * call and kept. A name from NameFor may have no kit, so whoever passes it on to Find has to allow
 * for null.
 */
#include "world/map/map_setting.h"

#include <fmt/format.h>

#include <map>

#include "core/test_bed.h"
#include "platform/content/content.h"
#include "world/map/map_index.h"
#include "world/map/map_template.h"

MapSetting MapSetting::Read(const content::Node& node) {
    const auto color = [&](std::string_view field) { return node.Get<Color>(field); };
    const auto list = [&](std::string_view field) { return node.Get<std::vector<std::string>>(field); };
    return {node.Get<Lighting>("lighting"),
            color("floor"),
            color("floor_light"),
            color("path"),
            color("outskirts"),
            color("water"),
            list("rock"),
            list("corner"),
            list("low"),
            list("tall"),
            list("litter"),
            list("flowers"),
            list("air")};
}

const MapSetting* MapSetting::Find(const std::string& name) {
    static const auto kits = [] {
        std::map<std::string, MapSetting> read;
        content::Read("ground_kits.yaml", [&](const content::Node& root) {
            for (const auto& [kit, node] : root.Fields()) read.emplace(kit, Read(node));
        });
        return read;
    }();
    const auto found = kits.find(name);
    return found == kits.end() ? nullptr : &found->second;
}

std::string MapSetting::NameFor(const MapTemplate& map) {
    if (TestBed::Instance()->_debug_minimap) return "plain";
    if (!map._look.empty()) return map._look;
    // Parse is dereferenced untested: MapTemplate::Find has already refused an index that does not
    // parse.
    const MapIndex index = *MapIndex::Parse(map._map_index);
    // In area kEvenIce the map with sub 5 counts as the dungeon. With main 3, sub kDungeonSub
    // gives "dungeon3" and other subs "area3".
    const bool last = index.sub == (index.main == MapIndex::kEvenIce ? 5 : MapIndex::kDungeonSub);
    return fmt::format("{}{}", last ? "dungeon" : "area", index.main);
}
