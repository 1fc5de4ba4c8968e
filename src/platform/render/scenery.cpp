/*
 * Sorts ground triangles and resting props into square chunks and draws them chunk by chunk. The
 * adding methods only file things in a chunk; the costly work waits for `Draw`, which first widens
 * the chunk's box for new props, then tests it against the view, and only then merges. Each chunk
 * remembers how far it has measured and merged, so later props join the mesh without starting
 * over. A change of opacity can call for a fresh merge, built from a separate copy of the ground.
 */
#include "platform/render/scenery.h"

#include <algorithm>

#include "platform/base/numbers.h"
#include "platform/render/draw_list.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model/model_data.h"
#include "platform/render/noise.h"
#include "platform/render/transform.h"
#include "platform/scene/object.h"

namespace {

constexpr float kChunkSide = 2;

// Corners are numbered across the whole plane, so that neighbouring areas agree on them.
Vec3 CornerOf(const Scenery::Ground& ground, int x, int z) {
    // With scatter values from 0 to 1, a corner strays at most 0.275 of a facet along each axis,
    // so neighbouring corners cannot change places.
    const Vec2 at = (Vec2(x, z) + (Vec2(Scatter(x, z, 1), Scatter(x, z, 2)) - 0.5f) * 0.55f) * ground.facet;
    return {at.x, ground.height ? ground.height(at) : 0, at.y};
}

}  // namespace

struct Scenery::Chunk {
    struct Placed {
        const ModelData* model;
        glm::mat4 matrix;
        Color tint;
        Bounds bounds;  // of the model alone
        float opacity = 1;
    };

    // Takes in the props added since it was last looked for.
    void Measure() {
        for (; measured < props.size(); ++measured) {
            const auto& [model, matrix, tint, own, opacity] = props[measured];
            // The shadow counts as a flat square reaching 0.6 of its width each way, so a chunk is
            // still drawn when only a prop's shadow is in view.
            const Vec3 shadow = Vec3(0.6f, 0, 0.6f) * model->shadow_width();
            bounds.Include(model->mesh().bounds(), matrix);
            bounds.Include({-shadow, shadow}, matrix);
        }
    }

    // What is seen through is left out, to be drawn on its own.
    void Merge() {
        // A merged prop cannot be taken out of the mesh, so the mesh is rebuilt from the ground
        // and every prop is gone through again. The new mesh is another object: pointers to the
        // old one end here.
        if (remerge) {
            mesh = std::make_unique<Mesh>();
            mesh->Add(ground, glm::mat4(1));
            merged = 0;
            remerge = false;
        }
        for (; merged < props.size(); ++merged) {
            const Placed& prop = props[merged];
            if (prop.opacity >= 1) mesh->Add(prop.model->mesh(), prop.matrix, prop.tint);
        }
    }

    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
    Mesh ground;  // its triangles alone, to merge again from
    bool remerge = false;
    Bounds bounds;
    std::vector<Placed> props;
    size_t measured = 0, merged = 0;
};

Scenery::Scenery() = default;
Scenery::~Scenery() = default;

Scenery::Chunk& Scenery::ChunkAt(Vec3 point) {
    // The floor comes first so that squares are even around zero: x = -0.5 falls in square -1, and
    // x = 0.5 in square 0.
    auto& chunk = _chunks[{Truncate(std::floor(point.x / kChunkSide)), Truncate(std::floor(point.z / kChunkSide))}];
    if (!chunk) chunk = std::make_unique<Chunk>();
    return *chunk;
}

void Scenery::AddProp(std::string_view model, const Prop& prop) {
    const ModelData* data = ModelData::Find(model);
    if (!data) return LogError("there is no model '{}'", model);
    const glm::mat4 matrix = Compose(prop.position, {0, prop.yaw, 0}, prop.scale);
    Chunk& chunk = ChunkAt(prop.position);
    Bounds bounds;
    bounds.Include(data->mesh().bounds(), matrix);
    chunk.props.push_back({data, matrix, prop.tint, bounds});
    ++_changes;
    // An index is kept because pointers into `props` would break when it grows; the chunk itself
    // stays put behind its unique_ptr.
    _props.emplace_back(&chunk, chunk.props.size() - 1);
    for (const auto& [particles, point] : data->effects()) {
        Object& source = object().AddChild(particles);
        source.position = Apply(matrix, point.at);
        source.scale = prop.scale * point.size;
        source.Add<Particles>(particles);
    }
}

void Scenery::AddGround(const Ground& ground) {
    const glm::ivec2 from(glm::round(ground.area.min / ground.facet)), to(glm::round(ground.area.max / ground.facet));
    const auto add_facet = [&](Vec3 a, Vec3 b, Vec3 c, float roll) {
        const Vec3 centre = (a + b + c) / 3.f;
        const Color color = ground.color({centre.x, centre.z});
        const float brightness = 1 + (roll * 2 - 1) * ground.mottle;
        if (color.a > 0) AddTriangle(a, b, c, color * Color{brightness, brightness, brightness}, ground.glow);
    };
    for (int z = from.y; z < to.y; ++z) {
        // Clockwise from above: near left, far left, far right, near right.
        std::array<Vec3, 4> cell{Vec3(), Vec3(), CornerOf(ground, from.x, z + 1), CornerOf(ground, from.x, z)};
        for (int x = from.x; x < to.x; ++x) {
            // The right edge of the last cell becomes the left edge of this one, so only two new
            // corners are worked out.
            cell = {cell[3], cell[2], CornerOf(ground, x + 1, z + 1), CornerOf(ground, x + 1, z)};
            // Cuts the cell along its shorter diagonal. Starting from 0 gives the triangles 0-1-2
            // and 0-2-3, and from 1 gives 1-2-3 and 1-3-0, which are all clockwise.
            const int first = glm::distance(cell[0], cell[2]) < glm::distance(cell[1], cell[3]) ? 0 : 1;
            add_facet(cell[first], cell[first + 1], cell[first + 2], Scatter(x, z, 3));
            add_facet(cell[first], cell[first + 2], cell[(first + 3) % 4], Scatter(x, z, 4));
        }
    }
}

void Scenery::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float glow) {
    Chunk& chunk = ChunkAt((a + b + c) / 3.f);
    chunk.mesh->AddTriangle(a, b, c, color, glow);
    ++_changes;
    chunk.ground.AddTriangle(a, b, c, color, glow);
    for (const Vec3 corner : {a, b, c}) chunk.bounds.Include(corner);
}

void Scenery::Draw(DrawList& list, const glm::mat4& matrix, float alpha) const {
    for (const auto& [place, chunk] : _chunks) {
        // Must come before the view test, or a chunk would be judged by a box that lacks its
        // newest props.
        chunk->Measure();
        if (!list.Sees(chunk->bounds, matrix)) continue;
        chunk->Merge();
        list.Add({chunk->mesh.get(), matrix, kWhite.WithAlpha(alpha)});
        for (const Chunk::Placed& prop : chunk->props) {
            if (prop.opacity < 1)
                list.Add({&prop.model->mesh(), matrix * prop.matrix, prop.tint.WithAlpha(alpha * prop.opacity)});
            const float width = prop.model->shadow_width() * ScaleOf(prop.matrix) * ScaleOf(matrix);
            list.AddShadow(matrix * prop.matrix[3], width, alpha);
        }
    }
}

// A number that no prop has throws std::out_of_range, as in the other lookups below.
const Bounds& Scenery::PropBounds(size_t prop) const {
    const auto& [chunk, index] = _props.at(prop);
    return chunk->props[index].bounds;
}

const glm::mat4& Scenery::PropMatrix(size_t prop) const {
    const auto& [chunk, index] = _props.at(prop);
    return chunk->props[index].matrix;
}

const Bounds& Scenery::PropModelBounds(size_t prop) const {
    const auto& [chunk, index] = _props.at(prop);
    return chunk->props[index].model->mesh().bounds();
}

const Mesh& Scenery::PropMesh(size_t prop) const {
    const auto& [chunk, index] = _props.at(prop);
    return chunk->props[index].model->mesh();
}

float Scenery::PropOpacity(size_t prop) const {
    const auto& [chunk, index] = _props.at(prop);
    return chunk->props[index].opacity;
}

void Scenery::SetPropOpacity(size_t prop, float opacity) {
    const auto& [chunk, index] = _props.at(prop);
    float& now = chunk->props[index].opacity;
    opacity = std::clamp(opacity, 0.f, 1.f);
    if (opacity != now) ++_changes;
    // Counts the props below 1: going from 1 to 0.5 adds one, 0.5 to 0.3 adds nothing, and 0.3 to
    // 1 takes one away. `now` must still hold the old value here.
    _seen_through += (opacity < 1) - (now < 1);
    // Only going from merged to alone, or back, asks for the chunk to be merged again.
    if ((now < 1) != (opacity < 1) && index < chunk->merged) chunk->remerge = true;
    now = opacity;
}
