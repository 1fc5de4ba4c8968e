#include "world/minimap/map_chart.h"

#include <algorithm>

#include "platform/render/image.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/map/map_setting.h"
#include "world/map/map_template.h"
#include "world/minimap/map_fog.h"

namespace chart {
namespace {

using Cell = MapLayout::Cell;

constexpr char kPrefix[] = "MiniMap/";
constexpr int kPixels = 512;
constexpr float kGreatestZoom = 1.8f;
constexpr Color kFloor = Color::Hex(0x7d6f4c), kPath = Color::Hex(0xb09a68);
constexpr Color kRim = Color::Hex(0xe6d3a0);
constexpr float kGirth = PlayerControl::kRadius;
// What stands thinner than this is a fence, and how far beyond it the slit that draws it reaches.
constexpr float kThinnest = 0.3f, kSlit = 0.07f;

// How much of each kind of ground there is at a point, blended between the four nearest cells, and how near it lies
// to where a hero can stand: the floor less his girth by its walls. The chart's edge runs a little way beyond that, so
// that its corners come out round and still every place he reaches shows as ground.
struct Blend {
    float floor = 0, path = 0, water = 0, ford = 0;
    float ground = 0;  // over a half within the floor, a half at its edge by a wall, falling beyond

    Blend(const MapLayout& layout, Vec2 cell, Color water_color) : _water(water_color) {
        const Vec2 corner = glm::floor(cell);
        for (const Vec2 step : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
            const Vec2 nearness = 1.f - glm::abs(corner + step - cell);
            const glm::ivec2 at(corner + step);
            const Cell kind = layout.At(at.x, at.y);
            const float share = nearness.x * nearness.y;
            if (MapLayout::IsFloor(kind)) floor += share;
            if (kind == Cell::Path) path += share;
            if (kind == Cell::Water) water += share;
            if (kind == Cell::Ford) ford += share;
        }
        const glm::ivec2 own(glm::round(cell));
        float reach = 1;  // from the point to the nearest place a hero can stand
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec2 at = own + glm::ivec2(dx, dy);
                if (!layout.IsFloor(at.x, at.y)) continue;
                const auto inset = [&](int x, int y) { return layout.IsFloor(at.x + x, at.y + y) ? 0.f : kGirth; };
                const Vec2 low = Vec2(at) - 0.5f + Vec2(inset(-1, 0), inset(0, -1));
                const Vec2 high = Vec2(at) + 0.5f - Vec2(inset(1, 0), inset(0, 1));
                reach = std::min(reach, glm::length(glm::max(glm::max(low - cell, cell - high), 0.f)));
            }
        }
        ground = 0.5f + kGirth - reach;
    }

    Color Shade() const {
        const auto past = [](float edge, float amount) { return glm::smoothstep(edge - 0.05f, edge + 0.05f, amount); };
        // A ford shows as a shallow: the water paled by the sand beneath, from bank to bank.
        const Color floor_shade =
            Mix(Mix(kFloor, kPath, past(0.45f, path)), Mix(_water, kRim, 0.55f), past(0.45f, ford));
        const Color land = Mix(kRim, floor_shade, past(0.5f, ground));
        const Color beyond = water > 0 ? _water.WithAlpha(past(0.4f, water + floor)) : kRim.WithAlpha(0);
        return Mix(beyond, land, past(0.38f, ground));
    }

private:
    Color _water;
};

float Brightness(Color color) {
    return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

// Lifted evenly, so that it keeps its hue: a pool of blood may stay darker than the blue rather than turn pink.
Color Lifted(Color water) {
    const float least = Brightness(kChartWater), own = Brightness(water);
    if (own >= least) return water;
    const float brightest = std::max({water.r, water.g, water.b});
    if (brightest <= 0) return kChartWater;
    const float lift = std::min(least / own, 1 / brightest);
    return {water.r * lift, water.g * lift, water.b * lift, 1};
}

// Where a pixel of the chart lies on the map's floor (world x and z), and the pixel a world coordinate falls on.
Vec2 WorldOf(int x, int y) {
    return -((Vec2(x, y) + 0.5f) / float{kPixels} - 0.5f) * MapFog::kSpan / kScale;
}
float PixelOf(float world) {
    return ((-world * kScale) / MapFog::kSpan + 0.5f) * kPixels - 0.5f;
}

}  // namespace

void RegisterPictures() {
    Picture::AddPainter(kPrefix, [](std::string_view map_index) -> std::optional<Image> {
        const MapTemplate* map = MapTemplate::Find(map_index);
        return map ? std::optional(Paint(*map)) : std::nullopt;
    });
}

Image Paint(const MapLayout& layout, Color water) {
    water = Lifted(water);
    Image image(kPixels, kPixels, kRim.WithAlpha(0));
    const Vec2 origin(layout.CellOf(Vec3(0)));
    for (int y = 0; y < kPixels; ++y) {
        for (int x = 0; x < kPixels; ++x) {
            const Blend blend(layout, origin + WorldOf(x, y), water);
            if (blend.ground > 0.33f || blend.water > 0) image.SetPixel(x, y, blend.Shade());
        }
    }
    return image;
}

Image Paint(const MapTemplate& map) {
    const MapSetting* kit = MapSetting::Find(MapSetting::NameFor(map));
    Image image = Paint(map._layout, kit ? kit->_water : kChartWater);
    // A fence stands on the floor and closes it: it is drawn as a slit in the ground, its edges in the rim's colour, so
    // that its gate shows as the way through. The slit is narrower than the fence and a hero beside it.
    for (const MapTemplate::Prop& prop : map._props) {
        if (prop.footprint.x <= 0 || std::min(prop.footprint.x, prop.footprint.y) > kThinnest) continue;
        const Vec2 centre(prop.place.position.x, prop.place.position.z), half = prop.footprint / 2.f;
        const glm::ivec2 low(glm::floor(Vec2(PixelOf(centre.x + half.x + kSlit), PixelOf(centre.y + half.y + kSlit))));
        const glm::ivec2 high(glm::ceil(Vec2(PixelOf(centre.x - half.x - kSlit), PixelOf(centre.y - half.y - kSlit))));
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const Vec2 out = glm::max(glm::abs(WorldOf(x, y) - centre) - half, 0.f);
                const float beyond = std::max(out.x, out.y);
                if (out.x > 0 && out.y > 0) continue;  // past its ends, where it meets the rock
                if (beyond < kSlit / 2) {
                    image.SetPixel(x, y, kRim.WithAlpha(0));
                } else if (beyond < kSlit && image.Pixel(x, y).a > 0) {
                    image.SetPixel(x, y, kRim);
                }
            }
        }
    }
    return image;
}

Picture PictureOf(const std::string& map_index) {
    return MapTemplate::Find(map_index) ? Picture(kPrefix + map_index) : Picture();
}

View Window(Vec2 size, View sheet) {
    const View pane = Stack(Upright(Stack(sheet))).Size(size.x - 16, size.y - 16).Clip();
    return Stack(pane).Size(size.x, size.y).Background(Picture("Theme/Rounded"), theme::kInk);
}

View Ground() {
    return Icon({}, MapFog::kSpan);
}

View Fog(const MapFog& fog) {
    return Icon(fog.picture(), MapFog::kSpan).Tint(theme::kInk);
}

void Fit(Object& sheet, const std::string& map_index) {
    const MapTemplate* map = MapTemplate::Find(map_index);
    if (!map) return;
    const Vec2 pane = Widget::Of(*sheet.parent()->parent()).layout().size;
    const Vec2 zoom = pane / (Vec2(map->_layout.width() + 1, map->_layout.height() + 1) * kScale);
    sheet.scale = Vec3(Vec2(std::min({zoom.x, zoom.y, kGreatestZoom})), 1);
}

Picture Art(std::string_view name) {
    return Picture("MapSigns/" + std::string(name));
}

View Upright(View view) {
    return view.Then([](Object& object) { object.rotation.z = 180; });
}

}  // namespace chart
