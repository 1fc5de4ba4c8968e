/*
 * Turns a map's YAML file into a MapTemplate, which is loaded at the first request and then kept.
 * A file has a legend, which says what a character stands for, and a grid of such characters; the
 * map's own legend is laid over the one common to all maps. Loading first sets the ground of the
 * whole grid, then places the entries of each sign, each through the function that kKinds gives
 * for its field. No object is built here: those functions store makers, which MapThingDefine runs
 * later, along with props, stones and roads. Names that refer to other things are checked last,
 * when all things are known.
 */
#include "world/map/map_template.h"

#include <map>

#include "items/equipment/equipment.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/strings.h"
#include "platform/content/content.h"
#include "platform/physics/collider.h"
#include "platform/render/model.h"
#include "story/story_names.h"
#include "world/map/map_index.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_fixtures.h"
#include "world/things/shi_bing_state.h"
#include "world/things/show_hand_get_hud.h"
#include "world/things/show_mine_hud.h"

namespace {

using content::Node;
using Cell = MapLayout::Cell;
using Kind = MapTemplate::Thing::Kind;

constexpr int kLargestSide = 40;
// The order matters to PlaceExit, which takes the first side that has floor: up the grid, then
// right, down and left.
constexpr glm::ivec2 kSides[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// One entry of the legend, at one cell.
struct Placing {
    // Name and place are this Placing's own copies, and AddMade reads them at the moment it is
    // called, so Number, BarTheWay and any change of yaw have to come before the thing is added.
    MapTemplate& map;
    const Node& node;
    std::string name;
    glm::ivec2 cell;
    MapPlace place;

    template <class T, class... Args>
    void Add(Kind kind, Args... args) const {
        // The arguments are captured by value, because the maker runs when the map is built, long
        // after this Placing is gone.
        AddMade(kind, [=](Object& object) { object.Add<T>(args...); });
    }

    void AddMade(Kind kind, Template make) const {
        // MapThingDefine finds things by name, so a second one of the same name could not be told
        // from the first. Display groups share the name kOnlyShow and are exempt.
        if (name != EnemyGroupRecord::kOnlyShow && std::ranges::count(map._things, name, &MapTemplate::Thing::name))
            node.Fail("'" + name + "' is there twice");
        map._things.push_back({kind, name, place, std::move(make), node.Get("hidden", false)});
    }

    // Saves hold the ids, and an enemy's level is read from its own.
    const std::string& Id(char letter) const {
        // On map "3_2" a chest's prefix is "c32": "c321" passes, while "c32" alone and "c311"
        // fail.
        std::string prefix = letter + map._map_index;
        std::erase(prefix, '_');
        if (!name.starts_with(prefix) || name == prefix) node.Fail("the id must be '" + prefix + "' and a number");
        return name;
    }

    // For a thing of which there may be many under one name.
    void Number() { name += fmt::format("_{}", map._things.size()); }

    // Across a corridor that runs along x, it is turned a quarter; so is one at the end of such a corridor, where only
    // one side along x is floor and neither along y, as a way out at the edge of the map.
    void BarTheWay() {
        const MapLayout& layout = map._layout;
        const bool west = layout.IsFloor(cell.x - 1, cell.y), east = layout.IsFloor(cell.x + 1, cell.y);
        const bool along_y = layout.IsFloor(cell.x, cell.y - 1) || layout.IsFloor(cell.x, cell.y + 1);
        // With floor to the west and east it turns to 90. With floor to the west alone it turns
        // too, unless there is floor above or below. Otherwise the yaw of the entry stands.
        if ((west && east) || ((west || east) && !along_y)) place.yaw = 90;
    }
};

void PlaceEnemy(Placing& at) {
    EnemyGroupRecord group = EnemyGroupRecord::Read(at.node);
    // A display group keeps the shared name and skips the check of its id. Any other must start
    // with b for a boss or e for the rest.
    group._index = at.name == group.kOnlyShow ? at.name : at.Id(group._type == eEnemyGroupType::Boss ? 'b' : 'e');
    at.Add<EnemyGroupDefine>(Kind::Enemy, group);
}

void PlaceChest(Placing& at) {
    const ChestRecord chest{at.Id('c'), at.node.Get("tier", 0), at.node.Get("drops", std::vector<eEquipmentType>())};
    if (chest._chest_index < 0 || chest._chest_index > 4) at.node.Fail("a tier is from 0 to 4");
    at.Add<ChestControl>(Kind::Chest, chest);
}

void PlaceObstacle(Placing& at) {
    at.BarTheWay();
    MapThingRecord obstacle{at.Id('t'), at.node.Get<std::string>("gone_with", ""),
                            at.node.Get<std::string>("model", "village/barricade"), !at.node.Get("sinks", false)};
    // Without this field the record keeps the type it starts with.
    if (const auto item = at.node.Find("asks_for")) obstacle._type = item->As<eEquipMatItemType>();
    at.Add<MapThingControl>(Kind::Rock, obstacle);
}

void PlaceStone(Placing& at) {
    // The yaw decides on which side of the stone people arrive, so turning a stone in the file
    // moves its arrival points as well.
    const Vec3 position = at.place.position, ahead = DirectionOf(at.place.yaw);
    // Arrivals stand clear of the stone's reach (its trigger and the hero's girth come to 0.37), so that a first
    // nudge of the stick towards it does not take them away again.
    at.map._transports.push_back(
        {at.Id('p'), at.node.Get("lit", false), position, position + ahead * 0.55f, position + ahead * 0.9f});
    // Add takes the record by value. A reference into the list would break as soon as another
    // stone made it grow.
    at.Add<TransportControl>(Kind::Other, at.map._transports.back());
}

std::string Neighbour(const MapTemplate& map, int steps) {
    const MapIndex here = *MapIndex::Parse(map._map_index);
    // The way on from the area's last map, or from a dungeon past it, leads to the next area's first.
    if (steps > 0 && here.sub >= MapIndex::kMapsPerArea - 1) return MapIndex{here.main + 1, 0}.Text();
    // Division and remainder by kMapsPerArea turn the step back into main and sub, so going back
    // crosses from one area into the one before without a case of its own.
    const int step = here.Step() + steps;
    return MapIndex{step / MapIndex::kMapsPerArea, step % MapIndex::kMapsPerArea}.Text();
}

// It stands at the end of a passage one cell wide, unless it is a portal.
void PlaceExit(Placing& at) {
    GoToMapRecord exit{at.name, at.node.Get<eGoToType>("type")};
    if (exit._type != eGoToType::Portal) {
        // Looks at the ground beside the exit, so the layout must be complete by now. If several
        // sides have floor, the first in kSides wins.
        const auto inwards = std::ranges::find_if(
            kSides, [&](glm::ivec2 side) { return at.map._layout.IsFloor(at.cell.x + side.x, at.cell.y + side.y); });
        if (inwards == std::end(kSides)) at.node.Fail("no floor leads to this exit");
        // The exit faces away from the floor, and a yaw given in the file is overwritten. A portal
        // skips this block and keeps its own.
        at.place.yaw = YawOf(Vec3(-inwards->x, 0, -inwards->y));
        // Covers the exit's own cell and six more outwards. For an exit at (5, 0) with floor at
        // (5, 1), these are (5, 0) down to (5, -6).
        for (int beyond = 0; beyond <= 6; ++beyond) at.map._roads.push_back(at.cell - *inwards * beyond);
    }
    // An ordinary exit faces out of the map, but a portal faces the people who use it, so its
    // direction is reversed. Either way _from_point lies 0.1 to the outer side and _to_point 0.6
    // to the inner.
    const Vec3 outwards = DirectionOf(at.place.yaw) * (exit._type == eGoToType::Portal ? -1.f : 1.f);
    exit._from_point = at.place.position + outwards * 0.1f;
    exit._to_point = at.place.position - outwards * 0.6f;
    exit._from_map_index = at.map._map_index;
    // The neighbour is worked out before the optional fields are read, so that a "to" in the file
    // can replace it.
    if (exit._type == eGoToType::GoDown || exit._type == eGoToType::GoUp)
        exit._to_map_index = Neighbour(at.map, exit._type == eGoToType::GoDown ? 1 : -1);
    at.node.Optional("to", exit._to_map_index);
    at.node.Optional("arrive_at", exit._to_transport_id);
    at.node.Optional("enabled", exit._is_enabled);
    at.node.Optional("once_reached", exit._unlock_reach_map);
    at.node.Optional("label", exit._hud_name);
    if (const auto sign = at.node.Find("sign")) exit._map_sign = Picture(sign->As<std::string>());
    at.Add<GoToMapDefine>(Kind::Other, exit);
}

void PlaceScenery(Placing& at) {
    // Props go on a list of their own, not among the things: they have no maker, and the same
    // model may stand on a map many times without a clash of names.
    at.map._props.push_back({at.name, at.place, at.node.Get("scale", 1.f), at.node.Get("radius", 0.f),
                             at.node.Get("footprint", Vec2(0)), at.node.Get<std::string>("effect", "")});
}

// Something that the hero's touch reports by its tag.
void PlaceTagged(Placing& at) {
    // The model's name is read now, while the file is being loaded, and not when the maker runs.
    at.AddMade(Kind::Scenery, [tag = at.name, model = at.node.Get<std::string>("model")](Object& object) {
        object.tag = tag;
        object.Add<Model>(model);
        object.Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.22f));
    });
}

void PlaceNpc(Placing& at) {
    // The file gives targets relative to where the figure stands. From (3, 0, 4), a target of [1,
    // -2] becomes (4, 0, 2).
    std::vector<Vec3> targets;
    for (const Vec2 way : at.node.Get("targets", std::vector<Vec2>()))
        targets.push_back(at.place.position + Vec3(way.x, 0, way.y));
    at.AddMade(Kind::Npc, [npc = NpcRecord::Read(at.node), targets](Object& object) {
        object.Add<NPCActionControl>(npc);
        // A figure without targets does not get this component at all.
        if (!targets.empty()) object.Add<ShiBingState>(targets);
    });
}

void PlaceField(Placing& at) {
    const int index = at.node.Get<int>("field");
    if (index < 0 || index >= ShowHandGetHud::kFields) at.node.Fail("a field is from 0 to 4");
    // The file gives a bare number, so field 2 becomes the thing "field2".
    at.name = "field" + at.name;
    // Drops the yaw of the entry, which would be 180 if the file gave none.
    at.place.yaw = 0;
    at.Add<ShowHandGetHud>(Kind::Other, index);
}

// A model that makes way for the fields of the eternal night.
void PlaceFallow(Placing& at) {
    // The entry's name is the model, so it is copied before Number changes it. The number is the
    // count of things so far, which grows with each one added, so two of the same model get
    // different names.
    const std::string model = at.name;
    at.Number();
    at.AddMade(Kind::Other, [model](Object& object) {
        object.Add<Model>(model);
        object.Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.22f));
        object.Add<DisableIfYongYeField>();
    });
}

void PlaceGold(Placing& at) {
    const int amount = at.node.Get("amount", ShowMineHud::kUsualGold);
    at.Add<ShowMineHud>(Kind::Other, at.Id('g'), amount);
}

void PlaceChestDisplay(Placing& at) {
    // Here the name is the id of the chest to show, and it too has to be saved before Number adds
    // to it.
    const std::string chest_id = at.name;
    at.Number();
    at.Add<SpecialChestControl>(Kind::Other, chest_id);
}

// By the field that names the thing.
const std::pair<std::string_view, void (*)(Placing&)> kKinds[] = {
    {"enemy", PlaceEnemy},
    {"chest", PlaceChest},
    {"altar", [](Placing& at) { at.Add<JiTanControl>(Kind::Chest, at.Id('j')); }},
    {"obstacle", PlaceObstacle},
    {"gate",
     [](Placing& at) {
         // Unlike a candle, a gate keeps the plain name from the file, so other entries can refer
         // to it; two gates on one map need different names.
         at.BarTheWay();
         at.Add<GateControl>(Kind::Other);
     }},
    {"stone", PlaceStone},
    {"exit", PlaceExit},
    {"npc", PlaceNpc},
    {"field", PlaceField},
    {"fallow", PlaceFallow},
    {"gold", PlaceGold},
    {"fire",
     [](Placing& at) {
         at.BarTheWay();
         at.Add<HuoYanJieJie>(Kind::Other);
     }},
    {"candle",
     [](Placing& at) {
         at.Number();
         at.Add<CandleControl>(Kind::Scenery);
     }},
    {"chest_display", PlaceChestDisplay},
    {"tagged", PlaceTagged},
    {"scenery", PlaceScenery},
};

// A sign may stand for one entry or for a list of them, all placed on the same cell.
std::vector<Node> OneOrMany(const Node& node) {
    return node.is_list() ? node.Items() : std::vector{node};
}

void PlaceEntry(MapTemplate& map, const Node& node, glm::ivec2 cell) {
    const Vec2 shift = node.Get("shift", Vec2(0));
    // The shift moves the thing off the centre of its cell, but the cell itself stays the same for
    // whatever looks at the ground around it.
    const MapPlace place{map._layout.CentreOf(cell.x, cell.y) + Vec3(shift.x, 0, shift.y), node.Get("yaw", 180.f)};
    // The first field in the order of kKinds decides. An entry with both "chest" and "scenery"
    // would become a chest.
    for (const auto& [field, place_it] : kKinds) {
        if (const auto name = node.Find(field)) {
            Placing at{map, node, name->As<std::string>(), cell, place};
            return place_it(at);
        }
    }
    node.Fail("this names no kind of thing");
}

using Legend = std::map<char, Node>;

void ReadLegend(const Node& node, Legend& legend) {
    for (const auto& [sign, entry] : node.Fields()) {
        if (sign.size() != 1) entry.Fail("a sign is one character");
        // A sign read later replaces an earlier one, which lets a map give a common sign a meaning
        // of its own.
        legend.insert_or_assign(sign[0], entry);
    }
}

void ReadGrid(MapTemplate& map, const Node& grid, const Legend& legend) {
    const std::string text = grid.As<std::string>();
    auto rows = Split(text, '\n');
    std::erase(rows, "");
    // The file is written with the top row first, while y grows upwards, so the last row of the
    // text becomes y = 0.
    std::ranges::reverse(rows);
    if (rows.empty()) grid.Fail("the grid is empty");
    const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    if (width > kLargestSide || height > kLargestSide) grid.Fail("a grid is 40 by 40 at most");

    // Sides are rounded up to even numbers: a grid of 7 by 5 gets a layout of 8 by 6, whose extra
    // column and row the loop below does not set.
    MapLayout& layout = map._layout = MapLayout(width + width % 2, height + height % 2);
    std::vector<std::pair<glm::ivec2, Node>> signs;
    for (int y = 0; y < height; ++y) {
        // Counts from the top again, as the file does: y = height - 1 is reported as row 1. Blank
        // lines have been dropped and are not counted.
        if (std::ssize(rows[y]) != width) grid.Fail(fmt::format("row {} has another length", height - y));
        for (int x = 0; x < width; ++x) {
            char sign = rows[y][x];
            if (const auto entry = legend.find(sign); entry != legend.end()) {
                signs.push_back({{x, y}, entry->second});
                // From here on the sign means the ground beneath the things. The first entry of a
                // list decides it, and "." is the default.
                sign = OneOrMany(entry->second).at(0).Get<std::string>("ground", ".")[0];
            }
            // This tests the ground taken from the legend as well as characters written straight
            // into the grid.
            if (std::string_view("#~.:=").find(sign) == std::string_view::npos)
                grid.Fail(fmt::format("'{}' is not in the legend", sign));
            // The values of Cell are the characters themselves, so the cast needs no table.
            layout.Set(x, y, Cell(sign));
        }
    }
    // A second pass, because exits, gates and paths look at neighbouring cells, which may come
    // later in the grid than the thing itself.
    for (const auto& [cell, entries] : signs) {
        // A thing that stands on a path does not break it; a ford stays a ford.
        const auto paths = std::ranges::count_if(
            kSides, [&](glm::ivec2 side) { return layout.At(cell.x + side.x, cell.y + side.y) == Cell::Path; });
        // A chest with path to its left and right gets path beneath it. One at the end of a path
        // has a single such neighbour and keeps its floor.
        if (paths >= 2 && layout.At(cell.x, cell.y) == Cell::Floor) layout.Set(cell.x, cell.y, Cell::Path);
        for (const Node& entry : OneOrMany(entries)) PlaceEntry(map, entry, cell);
    }
}

// Runs after the grid has been read, since an entry may name a thing that is placed after it. It
// goes through the whole legend, so a sign that the grid does not use is checked as well.
void CheckNames(const MapTemplate& map, const Legend& legend) {
    for (const auto& [sign, entries] : legend) {
        for (const Node& entry : OneOrMany(entries)) {
            for (const std::string_view field : {"releases", "related"}) {
                for (const Node& name : entry.Items(field)) {
                    if (!std::ranges::count(map._things, name.As<std::string>(), &MapTemplate::Thing::name))
                        name.Fail("there is nothing of that name on this map");
                }
            }
        }
    }
}

// The signs that every map may use.
const Legend& CommonLegend() {
    static const Legend legend = [] {
        Legend read;
        content::Read("map_legend.yaml", [&](const Node& root) {
            ReadLegend(root, read);
            // Trying each out is what checks its fields.
            for (const auto& [sign, entries] : read) {
                // Entries are tried at (0, 0) of a tiny map, each sign on a fresh one, so names
                // cannot clash between signs.
                MapTemplate trial{._map_index = "0_1", ._layout = MapLayout(2, 2)};
                // This floor beside the entry is what an exit needs: without it, PlaceExit would
                // fail.
                trial._layout.Set(1, 0, Cell::Floor);
                for (const Node& entry : OneOrMany(entries)) {
                    // The result is not needed. In a real map ReadGrid looks at this field, and
                    // PlaceEntry does not, so the trial has to do it here.
                    entry.Find("ground");
                    PlaceEntry(trial, entry, {0, 0});
                }
            }
        });
        return read;
    }();
    return legend;
}

std::string FileOf(std::string_view map_index) {
    return fmt::format("maps/{}.yaml", map_index);
}

MapTemplate Load(std::string_view map_index) {
    MapTemplate map{._map_index = std::string(map_index)};
    content::Read(FileOf(map_index), [&](const Node& root) {
        root.Optional("type", map._map_type);
        root.Optional("instanced", map._is_fuben);
        root.Optional("look", map._look);
        root.Optional("battlefield", map._battlefield);
        root.Optional("scenes", map._event_list);
        root.Optional("talk", map._chat_infos);
        map._chat_over_do = root.Get("then", StoryAction()).name;
        // A copy, so that the signs of this map do not get into the legend shared by all.
        Legend legend = CommonLegend();
        ReadLegend(root["legend"], legend);
        ReadGrid(map, root["grid"], legend);
        CheckNames(map, legend);
    });
    return map;
}

}  // namespace

const MapTemplate* MapTemplate::Find(std::string_view map_index) {
    // A std::map does not move its elements as it grows, so the pointers given out stay good while
    // further maps are loaded. MapThingDefine relies on this, as it keeps a reference.
    static std::map<std::string, MapTemplate, std::less<>> loaded;
    if (const auto found = loaded.find(map_index); found != loaded.end()) return &found->second;
    // A refusal is not remembered, so asking again for a map that does not exist looks for its
    // file again.
    if (!MapIndex::Parse(map_index) || !content::Exists(FileOf(map_index))) return nullptr;
    return &loaded.emplace(map_index, Load(map_index)).first->second;
}

std::vector<std::string> MapTemplate::Indexes() {
    std::vector<std::string> indexes;
    for (const std::string& file : content::List("maps")) {
        // "maps/3_2.yaml" gives "3_2". With no slash, find returns npos, and adding 1 wraps it to
        // 0, the start of the name.
        const size_t start = file.find('/') + 1;
        indexes.push_back(file.substr(start, file.rfind('.') - start));
    }
    return indexes;
}

const TransportRecord* MapTemplate::GetValidTransport() const {
    // Stones stand in the order in which they were placed: from the bottom row up, and left to
    // right within a row.
    const auto stone = std::ranges::find_if(_transports, &TransportRecord::IsSwitchedOn);
    return stone == _transports.end() ? nullptr : &*stone;
}
