#pragma once

#include <array>
#include <cstdint>
#include <glm/fwd.hpp>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/effects/sprite_shape.h"

// Unlit, see-through quads, drawn in one call in the order in which they were added.
// `glow` runs from 0, which covers what is behind, to 1, which only adds light to it.
class SpriteBatch {
public:
    // Enough to keep what lies on the ground from flickering through it.
    static constexpr float kAboveGround = 0.004f;

    struct RibbonPoint {
        Vec3 at;
        float width;
        Color color;
    };

    // `right` and `up` reach from the centre to the edges.
    void AddQuad(SpriteShape shape, Vec3 centre, Vec3 right, Vec3 up, Color color, float glow);
    // A soft-edged band through the points, turned to face `eye`.
    void AddRibbon(const std::vector<RibbonPoint>& points, Vec3 eye, float glow);

    void Draw(const glm::mat4& to_clip) const;

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        std::array<uint8_t, 4> color;
    };

    // `corner` runs from -1 to 1 across the shape.
    static Vertex MakeVertex(SpriteShape shape, Vec2 corner, Vec3 position, Color color, float glow);
    void AddCorners(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);

    std::vector<Vertex> _vertices;
};
