#pragma once

#include <functional>
#include <glm/mat4x4.hpp>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/bounds.h"
#include "platform/render/drawable.h"

class Mesh;

// Ground and props that never move, in their object's space. They are merged into square chunks, and only the
// chunks in view are drawn; a chunk's props are merged when it is first seen, so adding them costs next to nothing.
class Scenery : public Drawable {
public:
    struct Prop {
        Vec3 position{0};
        float yaw = 0;
        Vec3 scale{1};
        Color tint = kWhite;
    };

    // Both are asked about points in the x/z plane.
    struct Ground {
        Rect area;
        std::function<Color(Vec2)> color;   // of the facet there; kClear leaves a hole
        std::function<float(Vec2)> height;  // 0 when left out. Shadows need level ground
        float facet = 0.25f;                // about how wide a facet is
        float mottle = 0.03f;               // how much facets differ in brightness
        float glow = 0;
    };

    Scenery();
    ~Scenery() override;

    // A model at rest, with its shadow and its particles.
    void AddProp(std::string_view model, const Prop& prop);
    // Uneven triangles over the area. Areas that meet fit together when their sides are multiples of `facet`.
    void AddGround(const Ground& ground);
    // Clockwise as seen from its front.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float glow = 0);

    void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const override;
    // What is seen through a prop may move behind it, so it is only still while every prop is whole.
    std::optional<int> StillVersion() const override { return _seen_through ? std::nullopt : std::optional(_changes); }

    // The props in the order added, for a camera that sees through those in its way.
    size_t prop_count() const { return _props.size(); }
    // The box of its model, without the shadow, in the object's space.
    const Bounds& PropBounds(size_t prop) const;
    // Where it stands and how it is turned, in the object's space, and the box of its model in its own.
    const glm::mat4& PropMatrix(size_t prop) const;
    const Bounds& PropModelBounds(size_t prop) const;
    const Mesh& PropMesh(size_t prop) const;
    float PropOpacity(size_t prop) const;
    // Below 1 it is drawn on its own, see-through; at 1 it is merged with its neighbours again.
    void SetPropOpacity(size_t prop, float opacity);

private:
    struct Chunk;
    Chunk& ChunkAt(Vec3 point);

    std::map<std::pair<int, int>, std::unique_ptr<Chunk>> _chunks;
    std::vector<std::pair<Chunk*, size_t>> _props;  // where each prop is kept
    int _changes = 0, _seen_through = 0;
};
