/*
 * Builds the ground of a map and later hides what lies too far from the leader. GenerateMapGround
 * destroys the previous ground, lets Landscape paint and plant the new one, has BuildWalls fence
 * the floor, and adds the template's own props and effects. RefreshMapThings then goes over those
 * effects, kept in _tile_and_sides, and over the things of the current map define, switching them
 * on or off by distance.
 */
#include "world/map/map_run_generater.h"

#include <glm/common.hpp>

#include "core/components/pins.h"
#include "core/test_bed.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/effects/particles.h"
#include "platform/render/noise.h"
#include "platform/render/scenery.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_setting.h"
#include "world/map/map_thing_define.h"
#include "world/map/scenery_fade.h"

namespace {

using Cell = MapLayout::Cell;

constexpr int kMargin = 5;  // cells of scenery around the layout
constexpr float kSightRange = 5.5f;

// The look of one map's ground. It is the same at every visit.
class Landscape {
public:
    // The seed comes from the map's index, so every visit draws the same sequence; an added or
    // dropped draw shifts all plants after it. The index must parse.
    Landscape(const MapTemplate& map, const MapSetting& kit, Scenery& scenery)
        : _map(map),
          _layout(map._layout),
          _kit(kit),
          _scenery(scenery),
          _random(MapIndex::Parse(map._map_index)->Reach()) {
        // Rows are stored in the order that At() computes: in a layout 20 cells wide a row holds
        // 30, so cell (0, 0) lies at 5 * 30 + 5 = 155. Roads are painted over this copy only, and
        // _layout still decides what is floor.
        for (int y = -kMargin; y < _layout.height() + kMargin; ++y) {
            for (int x = -kMargin; x < _layout.width() + kMargin; ++x)
                _cells.push_back(std::ranges::count(map._roads, glm::ivec2(x, y)) ? Cell::Path : _layout.At(x, y));
        }
    }

    void Build() {
        const Vec2 size(_layout.width() + 2 * kMargin, _layout.height() + 2 * kMargin);
        _scenery.AddGround(
            {.area = Rect::Around(Vec2(0), size), .color = [this](Vec2 at) { return ColorAt(at); }, .mottle = 0.02f});
        for (int y = -kMargin; y < _layout.height() + kMargin; ++y) {
            for (int x = -kMargin; x < _layout.width() + kMargin; ++x) {
                if (At(x, y) == Cell::Rock) Wood(x, y);
                if (_layout.IsFloor(x, y)) Sow(x, y);
                if (At(x, y) != Cell::Rock) Border(x, y);
            }
        }
    }

private:
    Cell At(int x, int y) const {
        const int width = _layout.width() + 2 * kMargin, height = _layout.height() + 2 * kMargin;
        return _cells[std::clamp(y + kMargin, 0, height - 1) * width + std::clamp(x + kMargin, 0, width - 1)];
    }

    // 1 in the middle of such a cell, falling to a half at its edge.
    float Share(Vec2 at, Cell cell) const {
        // Cell centres lie on whole grid numbers, so the fraction is the weight between
        // neighbours. A quarter of the way from a path cell to a floor cell in a straight border,
        // the path's share is 0.75.
        const Vec2 grid = at + Vec2(_layout.width() / 2, _layout.height() / 2), part = glm::fract(grid);
        const glm::ivec2 low = glm::floor(grid);
        const auto row = [&](int y) {
            return std::lerp(1.f * (At(low.x, y) == cell), 1.f * (At(low.x + 1, y) == cell), part.x);
        };
        return std::lerp(row(low.y), row(low.y + 1), part.y);
    }

    Color ColorAt(Vec2 at) const {
        // The noise bends the borders below, so that the colours do not follow the square cells.
        // Later mixes cover earlier ones, which makes their order matter: water comes last and
        // replaces even a ford.
        const float rough = (Noise(at * 2.3f, 2) - 0.5f) * 0.24f;
        Color color = Mix(_kit._floor, _kit._floor_light, Noise(at * 0.9f));
        color = Mix(color, _kit._outskirts, glm::smoothstep(0.25f, 0.95f, Share(at, Cell::Rock) + rough));
        // Without the noise, the share on the line between path and floor is 0.5, a third of the
        // way from 0.44 to 0.62, and smoothstep gives about a quarter of the path's colour.
        color = Mix(color, _kit._path, glm::smoothstep(0.44f, 0.62f, Share(at, Cell::Path) + rough));
        const float wet = Share(at, Cell::Water) + rough / 3;
        color = Mix(color, _kit._path, glm::smoothstep(0.22f, 0.36f, wet));
        // A ford is a shallow: pale water with the sand of its bed showing through, from bank to bank.
        const float ford = glm::smoothstep(0.3f, 0.45f, Share(at, Cell::Ford) + rough / 3);
        const Color shallow = Mix(Mix(_kit._water, kWhite, 0.45f), _kit._path, 0.3f + 0.3f * Noise(at * 3.f, 7));
        color = Mix(color, shallow, ford);
        return wet < 0.46f ? color
                           : Mix(Mix(_kit._water, kWhite, 0.4f), _kit._water, glm::smoothstep(0.46f, 0.85f, wet));
    }

    Vec3 Within(int x, int y, float spread) {
        // Drawn in a statement of its own because C++ leaves the order of function arguments open,
        // and the seeded sequence has to fall out the same.
        const float across = _random.Range(-spread, spread);
        return _layout.CentreOf(x, y) + Vec3(across, 0, _random.Range(-spread, spread));
    }

    void Plant(const std::vector<std::string>& props, Vec3 at, float smallest, float largest) {
        const auto crowds = [at](const MapTemplate::Prop& prop) {
            // A prop keeps its surroundings free: one with no radius and a footprint 2 wide clears
            // 1.1 around its centre. A refused plant returns before any draw is made.
            return glm::distance(prop.place.position, at) < std::max({prop.radius, prop.footprint.x * 0.55f, 0.2f});
        };
        if (props.empty() || std::ranges::any_of(_map._props, crowds)) return;
        const float shade = _random.Range(0.86f, 1.f);
        const std::string& prop = props[_random.Range(0, static_cast<int>(props.size()))];
        _scenery.AddProp(
            prop, {at, _random.Range(0.f, 360.f), Vec3(_random.Range(smallest, largest)), {shade, shade, shade}});
    }

    bool FloorWithin(int x, int y, int west_east, int south, int north) const {
        for (int row = y - south; row <= y + north; ++row) {
            for (int column = x - west_east; column <= x + west_east; ++column) {
                if (_layout.IsFloor(column, row)) return true;
            }
        }
        return false;
    }

    void Wood(int x, int y) {
        // Looks for floor five rows down but only two up, so the wood reaches deeper on the high-z
        // side of a floor than on the low-z side.
        if (!FloorWithin(x, y, kMargin, kMargin, 2)) return;
        if (_layout.IsFloor(x, y + 1)) return Plant(_kit._low, Within(x, y, 0.15f) - Vec3(0, 0, 0.15f), 1.1f, 1.6f);
        const bool hides = _layout.IsFloor(x, y + 2), close = FloorWithin(x, y, 2, 2, 2);
        const Vec3 apart = DirectionOf(_random.Range(0.f, 360.f)) * 0.26f, at = Within(x, y, 0.1f);
        Plant(_kit._tall, at + apart, 0.8f, hides ? 0.95f : close ? 1.2f : 1.6f);
        if (close) Plant(_kit._tall, at - apart, 0.65f, 0.95f);
    }

    void Border(int x, int y) {
        if (!_layout.IsFloor(x, y)) return;
        const Vec3 centre = _layout.CentreOf(x, y);
        for (const Vec3 out : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            // A quarter turn of out, the same way each time, so the corner check below meets each
            // of the cell's four corners once.
            const Vec3 along(out.z, 0, -out.x);
            const auto rock = [&](Vec3 side) {
                return At(x + static_cast<int>(side.x), y + static_cast<int>(side.z)) == Cell::Rock;
            };
            // At() sees roads as path, so no rocks are laid where a road leaves the floor.
            if (!rock(out)) continue;
            for (const float place : {-0.25f, 0.25f}) {
                const Vec3 at =
                    centre + out * _random.Range(0.66f, 0.76f) + along * (place + _random.Range(-0.06f, 0.06f));
                Plant(_kit._rock, at, 0.6f, out.z < 0 ? 0.8f : 1);
            }
            if (rock(along) && rock(out + along)) Plant(_kit._corner, centre + (out + along) * 0.55f, 0.8f, 1.1f);
        }
    }

    void Sow(int x, int y) {
        for (int i = 0; i < 9; ++i) {
            const Vec3 at = Within(x, y, 0.5f);
            const Vec2 flat(at.x, at.z);
            // Points close to path or water are given up rather than moved, so cells beside them
            // carry fewer plants.
            if (Share(flat, Cell::Path) > 0.4f || Share(flat, Cell::Water) > 0.25f || Share(flat, Cell::Ford) > 0.25f)
                continue;
            Plant(Noise(flat * 1.2f, 5) > 0.6f ? _kit._flowers : _kit._litter, at, 0.7f, 1.15f);
        }
    }

    const MapTemplate& _map;
    const MapLayout& _layout;
    const MapSetting& _kit;
    Scenery& _scenery;
    Random _random;
    std::vector<Cell> _cells;
};

// One box for each straight stretch of the floor's edge, so that sliding along it meets no seam.
void BuildWalls(const MapLayout& layout, Object& walls) {
    for (const glm::ivec2 out : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
        const glm::ivec2 along(out.y != 0, out.x != 0);
        const auto is_edge = [&](glm::ivec2 cell) {
            return layout.IsFloor(cell.x, cell.y) && !layout.IsFloor(cell.x + out.x, cell.y + out.y);
        };
        for (int y = 0; y < layout.height(); ++y) {
            for (int x = 0; x < layout.width(); ++x) {
                const glm::ivec2 first(x, y);
                // A run is handled at its first cell; later ones see an edge behind them and are
                // passed over.
                if (!is_edge(first) || is_edge(first - along)) continue;
                int length = 1;
                while (is_edge(first + along * length)) ++length;
                const Vec3 start = layout.CentreOf(x, y);
                // Three edge cells in a row give an extra of 2 along the run and so a box 3 by 1,
                // centred on the run and set one unit outwards, on the cells that are not floor.
                const Vec2 extra = Vec2(along) * (length - 1.f);
                const Vec2 centre = Vec2(start.x, start.z) + Vec2(out) + extra / 2.f;
                walls.Add<Collider>(Collider::Kind::Solid, Collider::Box(extra + 1.f, centre)).stationary = true;
            }
        }
    }
}

}  // namespace

void MapRunGenerater::GenerateMapGround(const MapTemplate& map) {
    const MapSetting* kit = MapSetting::Find(MapSetting::NameFor(map));
    // Without a kit the former ground and lighting stay in place.
    if (!kit) return LogError("there is no ground kit '{}'", MapSetting::NameFor(map));
    MapControl& control = *MapControl::Instance();
    control._camera->lighting = kit->_lighting;
    if (_ground_p) DestroyNow(*_ground_p);
    _tile_and_sides.clear();
    _ground_p = &control._map_p->AddChild("ground");
    _ground_p->tag = "Ground";
    _ground_p->Add<Collider>(Collider::Kind::Surface, Collider::Box({60, 60}));

    Scenery& scenery = _ground_p->Add<Scenery>();
    _ground_p->Add<SceneryFade>();
    Landscape(map, *kit, scenery).Build();
    Object& walls = _ground_p->AddChild("walls");
    BuildWalls(map._layout, walls);
    for (const MapTemplate::Prop& prop : map._props) {
        const Vec3 at = prop.place.position;
        scenery.AddProp(prop.model, {at, prop.place.yaw, Vec3(prop.scale)});
        // A prop without radius or footprint gets no collider here; with both, the circle wins.
        if (prop.radius > 0 || prop.footprint.x > 0) {
            const Vec2 flat(at.x, at.z);
            const auto shape =
                prop.radius > 0 ? Collider::Circle(prop.radius, flat) : Collider::Box(prop.footprint, flat);
            walls.Add<Collider>(Collider::Kind::Solid, shape).stationary = true;
        }
        if (prop.effect.empty()) continue;
        _tile_and_sides.push_back(&_ground_p->AddChild().Add<Particles>(prop.effect).object());
        _tile_and_sides.back()->position = at;
    }

    _air = &_ground_p->AddChild("air");
    // The air effects follow _cur_pos and are not in _tile_and_sides, so the distance check leaves
    // them alone.
    _air->Add<FixedFollow>()._target = control._cur_pos;
    for (const std::string& effect : kit->_air) _air->Add<Particles>(effect);
}

// A full refresh checks every entry, as a jump of the team needs. Otherwise a call takes only each
// _check_max-th entry from _cur_check_index on: with 4 and an index of 1 it takes 1, 5, 9, and
// four calls cover all.
void MapRunGenerater::RefreshMapThings(bool full_refresh) {
    const MapControl& map = *MapControl::Instance();
    if (TestBed::Instance()->_map_disable_optimaze || !map._main_hero || !map._map_define) return;
    const Vec3 hero = map._main_hero->object().WorldPosition();
    const auto cull = [&](const auto& things, const auto& object_of) {
        for (size_t i = full_refresh ? 0 : _cur_check_index; i < things.size(); i += full_refresh ? 1 : _check_max) {
            if (Object* thing = things[i] ? object_of(*things[i]) : nullptr)
                thing->SetActive(glm::distance(thing->WorldPosition(), hero) <= kSightRange);
        }
    };
    const auto itself = [](Object& thing) { return &thing; };
    const auto its_object = [](Component& thing) { return &thing.object(); };

    const MapThingDefine& define = *map._map_define;
    if (!map.IsInMine() && !map.IsInFireLand() && !map.IsInHeaven()) {
        cull(_tile_and_sides, itself);
        cull(define._static_rocks, itself);
        cull(define._chests, its_object);
    }
    // Chest groups yield null, so their active state is left as it is.
    cull(define._enemys, [](EnemyGroupDefine& group) { return group._is_chest ? nullptr : &group.object(); });
    cull(define._jitans, its_object);
    _cur_check_index = (_cur_check_index + 1) % _check_max;
}
