#pragma once

#include <array>
#include <optional>

#include "platform/render/bounds.h"
#include "platform/render/gl.h"
#include "platform/render/model/shapes.h"

// How a solid is painted.
struct Surface {
    Color color;                      // see-through when its alpha is below 1
    std::optional<Color> foot_color;  // shading to this at the bottom
    float glow = 0;                   // at 1 it takes no light or shade
    float sway = 0;                   // how far the wind moves its top, up to 1
    bool outline = false;
    int bone = 0;
};

// Flat-shaded, coloured triangles. Building needs no GL context; the first drawing uploads them.
class Mesh {
public:
    Mesh();

    void Add(const Solid& solid, const glm::mat4& matrix, const Surface& surface);
    void Add(const Mesh& other, const glm::mat4& matrix, Color tint = kWhite);
    // Clockwise as seen from its front.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float glow = 0);

    const Bounds& bounds() const { return _bounds; }
    // How far along the straight line from `from` to `to`, as a share of it, the line first meets one of its solid
    // triangles, from either side; none when it meets none. The see-through ones are looked through.
    std::optional<float> Meets(Vec3 from, Vec3 to) const;
    bool has_translucent() const { return !_translucent.empty(); }

    void DrawOpaque() const;
    void DrawTranslucent() const;

private:
    // An outline is a slightly larger copy turned inside out; its vertices hold the way to swell in `normal`.
    struct Vertex {
        Vec3 position;
        std::array<int8_t, 4> normal;
        std::array<uint8_t, 4> color;
        uint8_t glow, sway, outline, bone;
    };

    uint32_t AddVertex(Vec3 position, Vec3 normal, Color color, const Surface& surface, float height);
    void AddFan(const std::vector<uint32_t>& corners, bool translucent);
    void Upload() const;

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _opaque, _translucent;
    Bounds _bounds;
    mutable gl::Geometry _geometry;
    mutable size_t _uploaded_vertices = 0;
};
