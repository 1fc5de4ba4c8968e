/*
 * Turns a content node into a ModelEntry, rejecting malformed parts on the way and keeping the
 * names of bases, pieces and bones as plain text. ModelEntry::Read and ModelEntry::Part::Read
 * share ReadGroup, since an entry's body and a part hold the same colours, style and nested parts.
 * No solid is built here: FindShape returns a function that builds one from a seed, with its
 * numbers already read and copied in. Fields left out either get a default or stay empty, where
 * the difference must survive.
 */
#include "platform/render/model/model_entry.h"

#include <algorithm>

namespace {

using content::Node;
using Maker = std::function<Solid()>;

// One number for all three, [width, height], or [width, height, depth].
Vec3 ReadSize(const Node& node) {
    if (node.is_scalar()) return Vec3(node.As<float>());
    if (node.Items().size() != 2) return node.As<Vec3>();
    const Vec2 size = node.As<Vec2>();
    // Depth repeats the width, so [2, 3] becomes (2, 3, 2).
    return {size.x, size.y, size.x};
}

Vec2 ReadTop(const Node& part, Vec2 usual) {
    const auto top = part.Find("top");
    if (!top) return usual;
    return top->is_scalar() ? Vec2(top->As<float>()) : top->As<Vec2>();
}

int ReadSides(const Node& part, int usual) {
    const int sides = part.Get("sides", usual);
    // The default passes through the same check. Fewer than three sides would enclose no area.
    if (sides < 3 || sides > 48) part.Fail("a shape has from 3 to 48 sides");
    return sides;
}

template <class T>
std::vector<T> ReadPath(const Node& node, size_t least) {
    auto points = node.As<std::vector<T>>();
    // Loft reads its first section unchecked, so an empty path must not get past here.
    if (points.size() < least) node.Fail(fmt::format("this needs at least {} points", least));
    return points;
}

// Splits the points into two lists of equal length, because Tube looks up the width of point i at
// widths[i].
Maker ReadTube(const Node& part, const Node& value) {
    std::vector<Vec3> path;
    std::vector<float> widths;
    for (const auto& point : ReadPath<std::vector<float>>(value, 2)) {
        if (point.size() != 4) value.Fail("a tube's points are [x, y, z, width]");
        path.emplace_back(point[0], point[1], point[2]);
        widths.push_back(point[3]);
    }
    return std::bind(shapes::Tube, path, widths, ReadSides(part, 5));
}

// Empty when `kind` names no shape.
Maker ReadShape(std::string_view kind, const Node& part, const Node& value) {
    using namespace shapes;
    // std::bind keeps copies of arguments worked out now, so bad input fails while the node is
    // read, and the maker does not need the node later.
    if (kind == "box") return std::bind(Box, ReadSize(value), ReadTop(part, {1, 1}), part.Get("bevel", 0.f));
    // The top keeps the full width but no depth, which leaves a ridge along x.
    if (kind == "wedge") return std::bind(Box, ReadSize(value), Vec2(1, 0), 0.f);
    if (kind == "cylinder") return std::bind(Cylinder, ReadSize(value), ReadTop(part, {1, 1}), ReadSides(part, 8));
    if (kind == "cone") return std::bind(Cylinder, ReadSize(value), Vec2(0), ReadSides(part, 8));
    if (kind == "ball") return std::bind(Ball, ReadSize(value), ReadSides(part, 8));
    if (kind == "dome") return std::bind(Dome, ReadSize(value), ReadSides(part, 10));
    if (kind == "gem") return std::bind(Gem, ReadSize(value), ReadSides(part, 4));
    if (kind == "rock") return std::bind(Rock, ReadSize(value), ReadSides(part, 6));
    if (kind == "ring") return std::bind(Ring, ReadSize(value), part.Get("thickness", 1.f), ReadSides(part, 10));
    if (kind == "roof") return std::bind(Roof, ReadSize(value), ReadTop(part, {0, 0}));
    if (kind == "lathe") return std::bind(Lathe, ReadPath<Vec2>(value, 2), ReadSides(part, 8));
    if (kind == "plate") return std::bind(Plate, ReadPath<Vec2>(value, 3), part.Get("thickness", 1.f));
    if (kind == "tube") return ReadTube(part, value);
    return {};
}

std::function<Solid(int)> FindShape(const Node& part) {
    // The first kind in this list that the part has wins. A kind added here needs a case in
    // ReadShape too, or `make` is empty and calling it throws.
    for (const std::string_view kind : {"box", "wedge", "cylinder", "cone", "ball", "dome", "gem", "rock", "ring",
                                        "roof", "lathe", "plate", "tube"}) {
        const auto value = part.Find(kind);
        if (!value) continue;
        return [make = ReadShape(kind, part, *value), rough = part.Get("rough", kind == "rock" ? 0.16f : 0.f),
                own_seed = part.Get("seed", 0)](int seed) {
            Solid solid = make();
            // Seed 3 with an own seed of 2 gives 203. The solid is made anew on each call, so
            // roughness does not build up.
            if (rough > 0) shapes::Roughen(solid, rough, seed + own_seed * 100);
            return solid;
        };
    }
    return {};
}

template <class T>
std::optional<T> Maybe(const Node& node, std::string_view field) {
    // Nothing rather than a default, so that a value left unsaid can still be told from zero or
    // false.
    const auto value = node.Find(field);
    return value ? std::optional(value->As<T>()) : std::nullopt;
}

std::optional<Vec3> MaybeScale(const Node& node) {
    const auto value = node.Find("scale");
    return value ? std::optional(ReadSize(*value)) : std::nullopt;
}

std::vector<std::pair<std::string, Node>> FieldsOf(const Node& node, std::string_view field) {
    const auto map = node.Find(field);
    return map ? map->Fields() : std::vector<std::pair<std::string, Node>>();
}

ModelEntry::Placement ReadPlacement(const Node& node) {
    return {node.Get("at", Vec3(0)), node.Get("turn", Vec3(0)), MaybeScale(node).value_or(Vec3(1))};
}

// What a whole entry has in common with a group.
ModelEntry::Part ReadGroup(const Node& node) {
    using std::string;
    ModelEntry::Part group{node.Where()};
    // Filled by position, so this order must follow the members of Style.
    group.style = {Maybe<string>(node, "on"),  Maybe<string>(node, "color"), Maybe<string>(node, "foot"),
                   Maybe<float>(node, "glow"), Maybe<float>(node, "sway"),   Maybe<bool>(node, "outline")};
    for (const auto& [name, color] : FieldsOf(node, "colors")) group.colors[name] = color.As<string>();
    node.Optional("parts", group.parts);
    return group;
}

}  // namespace

ModelEntry::Part ModelEntry::Part::Read(const Node& node) {
    // A bare word is short for a part with only `use`; the rest keeps its defaults, including a
    // count of 1.
    if (node.is_scalar()) return {.where = node.Where(), .use = node.As<std::string>()};
    Part part = ReadGroup(node);
    part.shape = FindShape(node);
    part.placement = ReadPlacement(node);
    node.Optional("name", part.name);
    node.Optional("use", part.use);
    node.Optional("particles", part.particles);
    node.Optional("mirror", part.mirror);
    if (const auto around = node.Find("around")) {
        part.count = around->As<int>();
        // Six copies are 60 degrees apart. The max keeps a count of 0 from dividing by zero before
        // the check below rejects it.
        part.step.turn.y = 360.f / static_cast<float>(std::max(part.count, 1));
    } else if (const auto repeat = node.Find("repeat")) {
        part.count = repeat->Get<int>("count");
        part.step = ReadPlacement(*repeat);
    }
    if (part.count < 1) node.Fail("a part needs at least one copy");
    if (!part.shape && part.use.empty() && part.particles.empty() && part.parts.empty()) {
        node.Fail("a part needs a shape, 'use', 'particles' or 'parts'");
    }
    return part;
}

ModelEntry ModelEntry::Read(const Node& node) {
    ModelEntry entry{.body = ReadGroup(node), .scale = MaybeScale(node).value_or(Vec3(1))};
    node.Optional("base", entry.base);
    node.Optional("without", entry.without);
    entry.shadow = Maybe<float>(node, "shadow");
    for (const auto& [name, bone] : FieldsOf(node, "bones")) {
        // A bone's fields may stay empty, unlike those of the points below, which fall back to
        // zeros and an empty `on`.
        entry.bones.push_back({bone.Where(), name, Maybe<std::string>(bone, "on"), Maybe<Vec3>(bone, "at"),
                               Maybe<Vec3>(bone, "turn"), MaybeScale(bone)});
    }
    for (const auto& [name, point] : FieldsOf(node, "points")) {
        entry.points[name] = {point.Where(), point.Get<std::string>("on", ""), point.Get("at", Vec3(0)),
                              point.Get("size", 0.f)};
    }
    for (const auto& [name, clip] : FieldsOf(node, "clips")) entry.clips[name] = Clip::Read(clip);
    return entry;
}
