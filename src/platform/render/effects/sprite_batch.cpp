/*
 * Collects textured triangles for sprites and ribbons and draws them in one call. The shapes are
 * painted by formula into a single atlas, so sprites of different shapes share one texture. Quads
 * and ribbons both pass through `MakeVertex`, which picks the atlas cell and premultiplies the
 * colour, and `AddCorners`, which makes the triangles. Nothing is sorted here: sprites are drawn
 * in the order they were added.
 */
#include "platform/render/effects/sprite_batch.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/render/gl.h"

namespace {

constexpr int kCellPixels = 128;
// Four by four cells hold sixteen shapes, as many as `Coverage` has cases, so another shape needs
// a larger grid.
constexpr int kCellsAcross = 4;

// 1 well inside a shape whose edge is `inside` away, and 0 outside.
float Crisp(float inside) {
    // The ramp of 0.04 is about two and a half of a cell's 128 pixels, which smooths the edge.
    return glm::smoothstep(0.f, 0.04f, inside);
}

// The added 0.02 is half of the ramp in `Crisp`, so coverage is one half exactly at `half_width`.
float Band(float value, float middle, float half_width) {
    return Crisp(half_width + 0.02f - std::abs(value - middle));
}

float Sigil(Vec2 p, float radius, float angle) {
    // The larger of the two coordinates is constant along a square. Turning the point by 45
    // degrees, with 0.7071 as the scale, gives the second square.
    const Vec2 straight = glm::abs(p), slanted = glm::abs(Vec2(p.x + p.y, p.x - p.y)) * 0.7071f;
    // The cosine peaks eight times a turn, cutting the two thin rings into eight groups of arcs.
    const float trigrams =
        Crisp((std::cos(angle * 8) - 0.1f) * 0.2f) * (Band(radius, 0.79f, 0.01f) + Band(radius, 0.85f, 0.01f));
    return std::max({Band(radius, 0.94f, 0.02f), Band(radius, 0.7f, 0.01f), trigrams, Band(radius, 0.26f, 0.01f),
                     Band(std::max(straight.x, straight.y), 0.49f, 0.01f),
                     Band(std::max(slanted.x, slanted.y), 0.49f, 0.01f), 0.18f * Crisp(0.94f - radius)});
}

// How much of the point, from -1 to 1 each way, the shape covers.
float Coverage(SpriteShape shape, Vec2 p) {
    using glm::smoothstep;
    // The angle is measured from the top, so shapes built on it are the same left and right.
    const float radius = glm::length(p), angle = std::atan2(p.x, p.y);
    const Vec2 a = glm::abs(p);
    // 1 at middle height and 0 at the top and bottom, which draws shapes to a point at both ends.
    const float taper = 1 - p.y * p.y;
    // clang-format off
    switch (shape) {
        // Edges given from high to low make the step fall as the radius grows; other cases do the
        // same.
        case SpriteShape::Dot: return std::pow(smoothstep(1.f, 0.f, radius), 1.4f);
        case SpriteShape::Blob: return smoothstep(0.98f, 0.66f, radius);
        case SpriteShape::Disc: return Crisp(0.97f - radius);
        case SpriteShape::Ring: return Band(radius, 0.88f, 0.06f);
        case SpriteShape::Wave: return Crisp(0.97f - radius) * std::pow(smoothstep(0.45f, 0.97f, radius), 2.f);
        case SpriteShape::Spark: return Crisp(1.1f - std::sqrt(a.x) - std::sqrt(a.y)) + 0.5f * smoothstep(0.6f, 0.f, radius);
        case SpriteShape::Streak: return smoothstep(0.f, 0.25f, taper * (0.6f + 0.3f * p.y) - a.x);
        // The sine's absolute value peaks five times a turn, giving five lobes.
        case SpriteShape::Puff: return smoothstep(0.f, 0.12f, 0.76f + 0.2f * std::abs(std::sin(angle * 2.5f)) - radius);
        case SpriteShape::Petal: return Crisp(taper * (0.58f + 0.2f * p.y) - a.x);
        case SpriteShape::Shard: return Crisp(std::min((0.95f - p.y) * 0.36f, (0.95f + p.y) * 0.9f) - a.x);
        case SpriteShape::Flame: return smoothstep(0.f, 0.15f, std::sqrt(taper) * (0.52f - 0.5f * p.y) - a.x);
        // A disc with a lower disc cut out of it, which leaves a crescent at the top.
        case SpriteShape::Slash: return Crisp(0.96f - radius) * smoothstep(0.98f, 1.2f, glm::distance(p, {0, -0.4f}));
        case SpriteShape::Sigil: return Sigil(p, radius, angle);
        case SpriteShape::Cross: return Crisp(std::min(0.32f - std::min(a.x, a.y), 0.9f - std::max(a.x, a.y)));
        case SpriteShape::Bolt: return Band(p.x, taper * (std::abs(glm::fract(p.y * 1.6f + 0.2f * taper) - 0.5f) * 2 - 0.5f), taper * 0.2f);
        case SpriteShape::Beam: return smoothstep(0.98f, 0.25f, a.x) * smoothstep(0.98f, 0.4f, a.y);
    }
    // clang-format on
    return 0;
}

// Shape number 6 goes to column 2, row 1.
Vec2 CellOf(SpriteShape shape) {
    return {ToInt(shape) % kCellsAcross, ToInt(shape) / kCellsAcross};
}

Image PaintShapes() {
    Image atlas(kCellPixels * kCellsAcross, kCellPixels * kCellsAcross);
    for (const SpriteShape shape : EnumValues<SpriteShape>()) {
        const glm::ivec2 origin = glm::ivec2(CellOf(shape)) * kCellPixels;
        // The rim stays clear, so that neighbours do not bleed into each other.
        for (int y = 1; y < kCellPixels - 1; ++y) {
            for (int x = 1; x < kCellPixels - 1; ++x) {
                // Samples at pixel centres: column 64 of 128 maps to 0.008, just right of the
                // middle.
                const Vec2 point = (Vec2(x, y) + 0.5f) * (2.f / kCellPixels) - 1.f;
                atlas.SetPixel(origin.x + x, origin.y + y, kWhite.WithAlpha(Coverage(shape, point)));
            }
        }
    }
    return atlas;
}

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 color;
uniform mat4 to_clip;
out vec2 uv;
out vec4 paint;
void main() {
    gl_Position = to_clip * vec4(position, 1.0);
    uv = corner;
    paint = color;
})";

constexpr const char* kFragmentShader = R"(
uniform sampler2D shapes;
in vec2 uv;
in vec4 paint;
out vec4 pixel;
void main() { pixel = paint * texture(shapes, uv).a; })";

}  // namespace

SpriteBatch::Vertex SpriteBatch::MakeVertex(SpriteShape shape, Vec2 corner, Vec3 position, Color color, float glow) {
    // Premultiplied blending adds the colour and dims what is behind by the alpha. A `glow` of 1
    // makes that alpha zero, so the sprite only adds light: (1, 0.5, 0, 0.5) becomes (0.5, 0.25,
    // 0, 0).
    const Color premultiplied = color * Color{color.a, color.a, color.a, 1 - glow};
    // Maps a corner from -1..1 into its cell: corner (1, 1) in cell (2, 1) gives (0.75, 0.5).
    return {position, (CellOf(shape) + corner * 0.5f + 0.5f) / Vec2(kCellsAcross), ToBytes(premultiplied)};
}

// The corners must follow each other around the quad, because both triangles share the diagonal
// from `a` to `c`.
void SpriteBatch::AddCorners(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
}

// `right` and `up` reach from the centre to the edges, so the quad is twice as long each way.
void SpriteBatch::AddQuad(SpriteShape shape, Vec3 centre, Vec3 right, Vec3 up, Color color, float glow) {
    const auto corner = [&](float x, float y) {
        return MakeVertex(shape, {x, y}, centre + right * x + up * y, color, glow);
    };
    AddCorners(corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1));
}

void SpriteBatch::AddRibbon(const std::vector<RibbonPoint>& points, Vec3 eye, float glow) {
    const auto edge = [&](size_t i, float side) {
        const auto& [at, width, color] = points[i];
        // Taken between both neighbours, or from the point itself at an end. Adjoining quads thus
        // compute the same edge at their shared point, and the band has no gaps at bends.
        const Vec3 along = points[std::min(i + 1, points.size() - 1)].at - points[i ? i - 1 : 0].at;
        // At right angles to both the band and the line of sight, which turns its flat side to the
        // viewer.
        const Vec3 across = Normalised(glm::cross(along, eye - at)) * width * 0.5f;
        return MakeVertex(SpriteShape::Beam, {side, 0}, at + across * side, color, glow);
    };
    // Fewer than two points add nothing.
    for (size_t i = 1; i < points.size(); ++i) AddCorners(edge(i - 1, -1), edge(i, -1), edge(i, 1), edge(i - 1, 1));
}

void SpriteBatch::Draw(const glm::mat4& to_clip) const {
    if (_vertices.empty()) return;
    using Type = gl::Attribute::Type;
    // Made once, at the first draw that has vertices, and shared by all batches. The attributes
    // must match the fields of `Vertex` and the locations in the shader.
    static gl::Program program(kVertexShader, kFragmentShader);
    static gl::Texture shapes(PaintShapes());
    static gl::Geometry geometry(sizeof(Vertex), {{Type::Float, 3, offsetof(Vertex, position)},
                                                  {Type::Float, 2, offsetof(Vertex, uv)},
                                                  {Type::UnitByte, 4, offsetof(Vertex, color)}});
    program.Use();
    program.Set("to_clip", to_clip);
    shapes.Bind();
    gl::SetState({gl::Blend::Premultiplied, gl::Depth::Test});
    geometry.Upload(_vertices);
    geometry.Draw();
}
