/*
 * Turns a model entry read from content into ModelData that can be drawn and animated.
 * ModelData::Find assembles a model the first time its path is asked for and keeps it.
 * ModelAssembler first builds the bones from the entry and its bases and fixes their rest
 * matrices, then walks the parts recursively, passing a Scope of inherited matrix, style and
 * colours down to shapes, points and effects. The mesh is built later, on the first call to
 * mesh(). For a pose, PlaceBones chains the bone matrices and Skin makes them relative to rest.
 */
#include "platform/render/model/model_data.h"

#include <algorithm>
#include <glm/matrix.hpp>
#include <set>

#include "platform/base/numbers.h"
#include "platform/render/effects/particle_effect.h"
#include "platform/render/library.h"
#include "platform/render/model/model_entry.h"
#include "platform/render/transform.h"

namespace {

using Part = ModelEntry::Part;
using Palette = ModelEntry::Palette;

constexpr int kDeepestNesting = 24;
// A line around anything smaller, in content units, would swallow it.
constexpr float kSmallestOutlined = 5;

Library<ModelEntry>& Entries() {
    static Library<ModelEntry> library("models");
    return library;
}

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw content::Error(where + ": " + message);
}

const ModelEntry& Require(const std::string& path, const std::string& where) {
    const ModelEntry* entry = Entries().Find(path);
    if (!entry) Fail(where, fmt::format("unknown model '{}'", path));
    return *entry;
}

// The entry and its bases, the first base first.
std::vector<const ModelEntry*> Lineage(const ModelEntry& entry) {
    std::vector<const ModelEntry*> line{&entry};
    while (!line.front()->base.empty()) {
        // A circle of bases would go on for ever, so a chain that grows past the limit is taken
        // for one.
        if (line.size() > kDeepestNesting) Fail(entry.body.where, "a model is its own base");
        line.insert(line.begin(), &Require(line.front()->base, line.front()->body.where));
    }
    return line;
}

// Reads "name*shade", where the name is a palette entry or a colour and the shade multiplies red,
// green and blue but not alpha. Shades build up through the palette: if bark is "wood*0.5", then
// "bark*0.5" is a quarter of wood.
Color Resolve(std::string_view text, const Palette& palette, const std::string& where, int depth = 0) {
    const size_t star = text.find('*');
    const std::string name(text.substr(0, star));
    const auto named = palette.find(name);
    // Past the depth limit a name is no longer looked up but parsed as a colour, so palette names
    // that refer to each other end in an error instead of endless recursion.
    const bool known = named != palette.end() && depth < kDeepestNesting;
    const auto color = known ? Resolve(named->second, palette, where, depth + 1) : Color::Parse(name);
    const auto shade = star == text.npos ? 1.f : ParseNumber<float>(text.substr(star + 1));
    if (!color || !shade) Fail(where, fmt::format("unknown colour '{}'", text));
    return *color * Color{*shade, *shade, *shade, 1};
}

std::string OtherSide(std::string bone) {
    // "hand_l" becomes "hand_r" and back; a name without a side is returned as it is.
    if (bone.ends_with("_l") || bone.ends_with("_r")) bone.back() = bone.back() == 'l' ? 'r' : 'l';
    return bone;
}

glm::mat4 MatrixOf(const ModelEntry::Placement& placement) {
    return Compose(placement.at, placement.turn, placement.scale);
}

// `own` wins.
ModelEntry::Style Merge(ModelEntry::Style own, const ModelEntry::Style& around) {
    // Tests whether a value is present, so a stated 0 or false still wins over what is around it.
    const auto fill = [](auto& value, const auto& other) { value = value ? value : other; };
    fill(own.on, around.on);
    fill(own.color, around.color);
    fill(own.foot, around.foot);
    fill(own.glow, around.glow);
    fill(own.sway, around.sway);
    fill(own.outline, around.outline);
    return own;
}

}  // namespace

class ModelAssembler {
public:
    explicit ModelAssembler(const ModelEntry& entry) {
        // Bases come first, so scales multiply along the line while a later entry's shadow and
        // bone values replace earlier ones.
        const auto lineage = Lineage(entry);
        _model._scale = Vec3(kContentUnit);
        for (const ModelEntry* link : lineage) {
            _model._scale *= link->scale;
            _model._shadow_width = link->shadow.value_or(_model._shadow_width);
            for (const auto& bone : link->bones) AddBone(bone);
        }
        _model._shadow_width *= _model._scale.x;
        // An all-zero pose gives the rest matrices. They must exist before AddEntry, which places
        // shapes, points and effects with them.
        _rest = _model.PlaceBones(Pose(_model._bones.size()));
        for (size_t i = 0; i < _rest.size(); ++i) _model._bones[i].from_rest = glm::inverse(_rest[i]);
        AddEntry(entry, {});
    }

    ModelData Take() { return std::move(_model); }

private:
    // What a part inherits from all that is around it.
    struct Scope {
        glm::mat4 matrix{1};
        ModelEntry::Style style;
        Palette palette;
        bool mirrored = false;
        // Number of the current copy across nested counts, used as the shape's seed.
        int copy = 0;
        // Counts nested parts, including those reached through a used model; 0 is the model being
        // assembled.
        int depth = 0;
    };

    bool rigged() const { return _model._bones.size() > 1; }

    // An empty name falls back to bone 0, and so does an unknown one when the model has no further
    // bones.
    int BoneIndex(const std::string& name, const std::string& where) const {
        const auto found = std::ranges::find(_model._bones, name, &ModelData::Bone::name);
        if (found != _model._bones.end()) return static_cast<int>(found - _model._bones.begin());
        // A piece made for a rig can still be shown by itself.
        if (!name.empty() && rigged()) Fail(where, fmt::format("unknown bone '{}'", name));
        return 0;
    }

    void AddBone(const ModelEntry::Bone& stated) {
        auto& bones = _model._bones;
        auto bone = std::ranges::find(bones, stated.name, &ModelData::Bone::name);
        // A name seen before changes that bone in place, so its index and any values not stated
        // again survive.
        if (bone == bones.end()) bone = bones.insert(bone, {stated.name});
        if (bones.size() > ModelData::kMostBones) Fail(stated.where, "too many bones");
        if (stated.parent) {
            // The parent must have a lower index, because PlaceBones computes the matrices in a
            // single pass from first to last.
            bone->parent = BoneIndex(*stated.parent, stated.where);
            if (bone->parent >= bone - bones.begin())
                Fail(stated.where, "a bone must come after the one that it is on");
        }
        bone->at = stated.at.value_or(bone->at);
        bone->turn = stated.turn.value_or(bone->turn);
        bone->scale = stated.scale.value_or(bone->scale);
    }

    void AddEntry(const ModelEntry& entry, Scope scope) {
        const auto lineage = Lineage(entry);
        std::set<std::string> left_out;
        // Goes from the entry back to its first base. Inserting into the palette does not
        // overwrite, and Merge keeps what is set, so the user of a piece wins, then the entry,
        // then its bases.
        for (auto link = lineage.rbegin(); link != lineage.rend(); ++link) {
            // The colours of whoever uses a piece win over the piece's own.
            scope.palette.insert((*link)->body.colors.begin(), (*link)->body.colors.end());
            scope.style = Merge(scope.style, (*link)->body.style);
            left_out.insert((*link)->without.begin(), (*link)->without.end());
            // At depth 0 the scale is already in the root bone's matrix; applying it here as well
            // would count it twice.
            if (scope.depth > 0) scope.matrix *= Compose(Vec3(0), Vec3(0), (*link)->scale);
        }
        // Names to leave out that match no part directly under the entry or its bases are reported
        // at the end, which catches misspellings.
        std::set<std::string> unmatched = left_out;
        for (const ModelEntry* link : lineage) {
            for (const Part& part : link->body.parts) {
                unmatched.erase(part.name);
                if (!left_out.contains(part.name)) AddCopies(part, scope);
            }
            for (const auto& [name, point] : link->points) AddPoint(name, point, scope);
            // A weapon brings its own way of striking, but a chest used as cargo does not bring its lid's.
            const bool has_own_rig = std::ranges::any_of(lineage, [](auto* other) { return !other->bones.empty(); });
            if (scope.depth > 0 && has_own_rig) continue;
            for (const auto& [name, clip] : link->clips) AddClip(name, clip);
        }
        if (!unmatched.empty()) Fail(entry.body.where, fmt::format("no part is named '{}'", *unmatched.begin()));
    }

    void AddCopies(const Part& part, const Scope& around) {
        if (around.depth > kDeepestNesting) Fail(part.where, "a model uses itself");
        Scope scope = around;
        scope.style = Merge(part.style, around.style);
        for (const auto& [name, color] : part.colors) {
            // Resolved against the surrounding palette, not the one being filled, so a part may
            // redefine a name through itself, such as red as "red*0.5". The result is stored as a
            // plain hex colour with its alpha.
            const Color resolved = Resolve(color, around.palette, part.where);
            scope.palette[name] = fmt::format("{}{:02x}", resolved.ToHex(), ToBytes(resolved)[3]);
        }
        ++scope.depth;
        for (int side = 0; side <= part.mirror; ++side) {
            // A mirror inside a mirrored part turns back to the original side, hence the
            // comparison instead of a plain assignment.
            scope.mirrored = around.mirrored != (side == 1);
            // The flip comes before step and placement, so the second side mirrors the whole row
            // of copies across x = 0.
            glm::mat4 place = around.matrix * Compose(Vec3(0), Vec3(0), {side ? -1 : 1, 1, 1});
            // The step accumulates: with a count of 3 and a step of 10 along x, the copies stand
            // at 0, 10 and 20.
            for (int copy = 0; copy < part.count; ++copy, place *= MatrixOf(part.step)) {
                scope.matrix = place * MatrixOf(part.placement);
                // Keeps numbers distinct when counts nest: inner copy 2 of 4 within outer copy 1
                // is 1 * 4 + 2 = 6. Both sides of a mirror share a number, so they get the same
                // seed.
                scope.copy = around.copy * part.count + copy;
                AddPart(part, scope);
            }
        }
    }

    void AddPart(const Part& part, const Scope& scope) {
        if (part.shape) AddShape(part, scope);
        if (!part.use.empty()) AddEntry(Require(part.use, part.where), scope);
        if (!part.particles.empty()) {
            if (!ParticleEffect::Find(part.particles))
                Fail(part.where, fmt::format("unknown effect '{}'", part.particles));
            const int bone = BoneOf(scope, part.where);
            // A part's matrix is relative to its bone, and the bone's rest matrix brings it into
            // the model's space.
            const glm::mat4 matrix = _rest[bone] * scope.matrix;
            // Dividing by the content unit leaves a size of 1 for an effect in a model without any
            // scaling.
            _model._effects.push_back({part.particles, {bone, matrix[3], ScaleOf(matrix) / kContentUnit}});
        }
        for (const Part& inner : part.parts) AddCopies(inner, scope);
    }

    int BoneOf(const Scope& scope, const std::string& where) const {
        const std::string name = scope.style.on.value_or("");
        // A mirrored part moves to the matching bone on the other side, so a piece on "arm_l" is
        // repeated on "arm_r".
        return BoneIndex(scope.mirrored ? OtherSide(name) : name, where);
    }

    void AddShape(const Part& part, const Scope& scope) {
        const auto& style = scope.style;
        if (!style.color) Fail(part.where, "a shape needs a colour");
        Surface surface{.color = Resolve(*style.color, scope.palette, part.where),
                        .glow = style.glow.value_or(0),
                        .sway = style.sway.value_or(0),
                        .bone = BoneOf(scope, part.where)};
        if (style.foot) surface.foot_color = Resolve(*style.foot, scope.palette, part.where);
        // Keeps a pointer to the entry's shape, so the entry must outlive the model. The outline
        // stays undecided if unstated, as mesh() needs the solid's size to choose.
        _model._shapes.push_back({&part.shape, scope.copy, _rest[surface.bone] * scope.matrix, surface, style.outline});
    }

    void AddPoint(const std::string& name, const ModelEntry::Point& point, Scope scope) {
        if (!point.on.empty()) scope.style.on = point.on;
        const int bone = BoneOf(scope, point.where);
        const glm::mat4 matrix = _rest[bone] * scope.matrix;
        // A later point of the same name replaces the earlier one, so an entry can move a point of
        // its base.
        _model._points[name] = {bone, Apply(matrix, point.at), point.size * ScaleOf(matrix)};
    }

    void AddClip(const std::string& name, Clip clip) {
        for (Clip::Track& track : clip.tracks) track.bone = BoneIndex(track.bone_name, clip.where);
        // Without a rig, unknown bone names all map to bone 0. Dropping those tracks stops, say,
        // an arm's movement from swinging the whole model.
        if (!rigged()) std::erase_if(clip.tracks, [](const Clip::Track& track) { return track.bone_name != "root"; });
        _model._clips[name] = std::move(clip);
    }

    ModelData _model;
    std::vector<glm::mat4> _rest;
};

const ModelData* ModelData::Find(std::string_view path) {
    static StringMap<ModelData> assembled;
    // Repeated lookups return the same assembled model. An unknown path is not remembered and is
    // looked up again next time.
    if (const auto known = assembled.find(path); known != assembled.end()) return &known->second;
    const ModelEntry* entry = Entries().Find(path);
    return entry ? &assembled.emplace(path, Assemble(*entry)).first->second : nullptr;
}

std::vector<std::string> ModelData::Paths() {
    return Entries().Paths();
}

ModelData ModelData::Assemble(const ModelEntry& entry) {
    return ModelAssembler(entry).Take();
}

const Mesh& ModelData::mesh() const {
    if (_mesh) return *_mesh;
    _mesh.emplace();
    for (const Shape& shape : _shapes) {
        // The seed is the copy number, so copies of one part can differ while a given copy comes
        // out the same.
        const Solid solid = (*shape.make)(shape.seed);
        Bounds bounds;
        for (const Vec3 point : solid.points) bounds.Include(point);
        const Vec3 size = bounds.size();
        Surface surface = shape.surface;
        // By default a solid gets a line if it is not fully glowing and its longest side is at
        // least 5. The size is taken before the matrix: 2 by 2 by 6 is outlined, 3 by 3 by 3 is
        // not, however the part is scaled.
        surface.outline =
            shape.outline.value_or(surface.glow < 1 && std::max({size.x, size.y, size.z}) >= kSmallestOutlined);
        _mesh->Add(solid, shape.matrix, surface);
    }
    return *_mesh;
}

const ModelData::Point* ModelData::FindPoint(std::string_view name) const {
    const auto found = _points.find(name);
    return found == _points.end() ? nullptr : &found->second;
}

const Clip* ModelData::FindClip(std::string_view name) const {
    const auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : &found->second;
}

Pose ModelData::Sample(const Clip* clip, float at_seconds) const {
    Pose pose(_bones.size());
    // Without a clip all channels stay at zero, which is the rest pose.
    if (clip) clip->Sample(at_seconds, pose);
    return pose;
}

std::vector<glm::mat4> ModelData::PlaceBones(const Pose& pose) const {
    std::vector<glm::mat4> placed;
    placed.reserve(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        const Bone& bone = _bones[i];
        // Unpacks the values in the order of BonePose::Channel, so both must change together.
        const auto [x, y, z, right, up, forward, size, tall] = pose[i].values;
        // The first bone carries the model's overall scale, and the others inherit it through
        // their parents.
        const glm::mat4 above = i == 0 ? Compose(Vec3(0), Vec3(0), _scale) : placed[bone.parent];
        // Size and tall are shares added to 1, and tall acts on height alone: size 0.5 with tall
        // 0.2 scales x and z by 1.5 and y by 1.8.
        placed.push_back(above * Compose(bone.at + Vec3(right, up, forward), bone.turn + Vec3(x, y, z),
                                         bone.scale * (1 + size) * Vec3(1, 1 + tall, 1)));
    }
    return placed;
}

std::vector<glm::mat4> ModelData::Skin(const Pose& pose) const {
    std::vector<glm::mat4> skin = PlaceBones(pose);
    // Undoes the rest placement before applying the posed one, as mesh and points are stored at
    // rest in the model's space. In the rest pose the product is the identity, apart from
    // rounding.
    for (size_t i = 0; i < skin.size(); ++i) skin[i] *= _bones[i].from_rest;
    return skin;
}
