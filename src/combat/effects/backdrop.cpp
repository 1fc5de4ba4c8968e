/*
 * Builds the look of a battlefield from the entries of backdrops.yaml and picks the entry a fight
 * uses. The entries are read once, on first use, into a sorted map that the component and the name
 * lookup share. When a Backdrop starts, it lays coloured ground, plants rings of props that keep
 * clear of the landmarks, sets the landmarks, scatters litter and adds particles. After that it
 * writes its lighting to the main camera in each late frame. BattlefieldFor yields the name to
 * build, or an empty string for a map type without a battlefield.
 */
#include "combat/effects/backdrop.h"

#include <glm/common.hpp>

#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
#include "platform/render/noise.h"
#include "platform/render/scenery.h"
#include "platform/scene/object.h"
#include "world/map/map_index.h"
#include "world/map/map_setting.h"
#include "world/map/map_template.h"

namespace {

// Half the width and depth of the open ground.
constexpr Vec2 kField{3.3f, 1.75f};
constexpr Rect kGround{{-9, -4}, {9, 10}};

// Props around the field, `beyond` its edge and about `gap` apart.
struct Ring {
    std::vector<std::string> props;
    float beyond, gap;
    Vec2 scale;
    bool low;  // low enough to stand between the camera and the fight too

    static Ring Read(const content::Node& node) {
        return {node.Get<std::vector<std::string>>("props"), node.Get<float>("beyond"), node.Get<float>("gap"),
                node.Get("scale", Vec2(0.8f, 1.15f)), node.Get("low", false)};
    }
};

struct Landmark {
    std::string prop;
    Vec2 at;
    float yaw, scale;

    static Landmark Read(const content::Node& node) {
        return {node.Get<std::string>("prop"), node.Get<Vec2>("at"), node.Get("yaw", 0.f), node.Get("scale", 1.f)};
    }
};

struct BackdropDefine {
    Lighting lighting;
    Color floor, ground, outskirts;
    std::vector<Ring> rings;
    std::vector<Landmark> landmarks;
    std::vector<std::string> litter, air;

    static BackdropDefine Read(const content::Node& node) {
        BackdropDefine define{node.Get<Lighting>("lighting"), node.Get<Color>("floor"), node.Get<Color>("ground"),
                              node.Get<Color>("outskirts")};
        node.Optional("rings", define.rings);
        node.Optional("landmarks", define.landmarks);
        node.Optional("litter", define.litter);
        node.Optional("air", define.air);
        return define;
    }

    // Dividing by kField turns distance into an ellipse that is 1 at the field's edge, and noise
    // roughens the borders. At {3.3, 0} with a noise of 0.5, remoteness is 1: past 0.82, so floor
    // has fully given way to ground, and just past 0.95, so about 2% of outskirts is mixed in.
    Color ColorAt(Vec2 at) const {
        const float remoteness = glm::length(at / kField) + (Noise(at * 1.7f, 2) - 0.5f) * 0.2f;
        const Color color = Mix(Mix(floor, ground, glm::smoothstep(0.62f, 0.82f, remoteness)), outskirts,
                                glm::smoothstep(0.95f, 1.6f, remoteness));
        const float shade = 0.92f + 0.12f * Noise(at * 1.1f);
        return color * Color{shade, shade, shade};
    }
};

const std::map<std::string, BackdropDefine>& Defines() {
    static const auto defines = [] {
        std::map<std::string, BackdropDefine> read;
        content::Read("backdrops.yaml", [&](const content::Node& root) {
            for (const auto& [name, node] : root.Fields()) read.emplace(name, node.As<BackdropDefine>());
        });
        return read;
    }();
    return defines;
}

// The list must not be empty, since it is indexed directly. `scale` is a range from x to y.
void AddOneOf(Scenery& scenery, const std::vector<std::string>& props, Vec3 at, Vec2 scale, Random& random) {
    const float shade = random.Range(0.86f, 1.f);
    scenery.AddProp(props[random.Range(0, static_cast<int>(props.size()))],
                    {at, random.Range(0.f, 360.f), Vec3(random.Range(scale.x, scale.y)), {shade, shade, shade}});
}

// Walks an ellipse in half-degree steps and plants a prop once the last one is `gap` behind. A
// ring that is not low covers 100 degrees to either side of yaw 0, which leaves 160 degrees open.
void Plant(Scenery& scenery, const Ring& ring, const std::vector<Landmark>& landmarks, Random& random) {
    const float reach = ring.low ? 180 : 100;
    Vec3 last(0);
    for (float yaw = -reach; yaw < reach; yaw += 0.5f) {
        const Vec3 at = DirectionOf(yaw) * Vec3(kField.x + ring.beyond, 0, kField.y + ring.beyond);
        auto crowds = [at](const Landmark& mark) {
            return glm::distance(mark.at, Vec2(at.x, at.z)) < 0.55f * mark.scale;
        };
        if (glm::distance(at, last) < ring.gap || std::ranges::any_of(landmarks, crowds)) continue;
        // `last` keeps the point before the random shift, so shifts do not add up: with a gap of
        // 0.5 a prop moves by 0.09, and one stays at least 0.32 from the next.
        last = at;
        AddOneOf(scenery, ring.props, at + DirectionOf(random.Range(0.f, 360.f)) * ring.gap * 0.18f, ring.scale,
                 random);
    }
}

}  // namespace

std::vector<std::string> Backdrop::Names() {
    const auto names = std::views::keys(Defines());
    return {names.begin(), names.end()};
}

void Backdrop::OnStart() {
    const BackdropDefine& define = Defines().at(_name);
    Scenery& scenery = object().Add<Scenery>();
    scenery.AddGround({.area = kGround, .color = [&](Vec2 at) { return define.ColorAt(at); }, .mottle = 0.02f});

    // The seed is the entry's place in the sorted map, so a battlefield gets the same layout each
    // time it is built. Adding a name that sorts earlier, or changing the rings, alters the draws
    // that follow.
    Random random(static_cast<int>(std::distance(Defines().begin(), Defines().find(_name))));
    for (const Ring& ring : define.rings) Plant(scenery, ring, define.landmarks, random);
    for (const Landmark& mark : define.landmarks)
        scenery.AddProp(mark.prop, {{mark.at.x, 0, mark.at.y}, mark.yaw, Vec3(mark.scale)});
    for (int i = 0; i < 170 && !define.litter.empty(); ++i) {
        // Litter lies between 0.7 and 1.1 of the field's edge, which keeps the middle bare: along
        // x that is 2.31 to 3.63.
        const Vec3 at = DirectionOf(random.Range(0.f, 360.f)) * Vec3(kField.x, 0, kField.y) * random.Range(0.7f, 1.1f);
        AddOneOf(scenery, define.litter, at, {0.7f, 1.15f}, random);
    }
    for (const std::string& path : define.air) object().Add<Particles>(path);
}

void Backdrop::OnLateFrame() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    // The battle drains the colour itself when it is lost.
    const float saturation = camera->lighting.saturation;
    // The whole lighting is overwritten, so a change made elsewhere to another part of it lasts
    // until the next late frame at most.
    camera->lighting = Defines().at(_name).lighting;
    camera->lighting.saturation = saturation;
}

constexpr int kLastArea = 6;

// A `look` counts only for Normal fights, and only if it is a known name other than "title".
// Otherwise the area is clamped, so 9 gives "area6" and -1 gives "area0".
std::string BattlefieldFor(eMapType type, int area, std::string_view look) {
    using enum eMapType;
    const std::pair<eMapType, const char*> modes[] = {
        {EvenIce, "evenice"}, {Mine, "mine"}, {FireLand, "fireland"}, {Heaven, "heaven"}, {LianHunJJ, "lianhunjj"}};
    for (const auto& [mode, name] : modes) {
        if (type == mode) return name;
    }
    if (type != Normal) return "";
    const std::vector<std::string> names = Backdrop::Names();
    if (!look.empty() && look != "title" && std::ranges::find(names, look) != names.end()) return std::string(look);
    return fmt::format("area{}", std::clamp(area, 0, kLastArea));
}

std::string BattlefieldFor(const MapTemplate& map, eMapType type) {
    const auto index = MapIndex::Parse(map._map_index);
    return BattlefieldFor(type, index ? index->main : -1,
                          map._battlefield.empty() ? MapSetting::NameFor(map) : map._battlefield);
}
