/*
 * Turns pictures, glyphs and render targets into triangles in screen pixels and draws them in
 * batches. MoveTo sets the transform, clip and tint that the following draws use. Each draw picks
 * its texture and size, and DrawQuad then cuts the quad by the stencil, moves it to the screen and
 * leaves out the covered area. Emit clips what is left and collects it until the texture changes;
 * the last batch needs a call to Flush.
 */
#include "platform/ui/draw/brush.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <set>

#include "platform/base/numbers.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw/atlas.h"
#include "platform/ui/draw/picture_library.h"

namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 point;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 at;
out vec4 tint;
void main() {
    at = uv;
    tint = vec4(color.rgb * color.a, color.a);
    gl_Position = vec4(point / screen * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(
uniform sampler2D picture;
in vec2 at;
in vec4 tint;
out vec4 pixel;
void main() { pixel = texture(picture, at) * tint; })";

// Smaller glyphs are painted at twice their size, so that they can stand between pixels and keep their spacing.
constexpr float kSharpGlyphPixels = 36;
constexpr int kLargestGlyphPixels = 320;

Atlas& TheAtlas() {
    static Atlas atlas;
    return atlas;
}

Rect PartOf(const Rect& whole, const Rect& fractions) {
    return {whole.min + whole.size() * fractions.min, whole.min + whole.size() * fractions.max};
}

int WholePixels(float pixels) {
    return std::clamp(Truncate(pixels + 0.5f), 1, Atlas::kLargestSide);
}

// How much smaller than drawn a frame's borders must be to fit the box.
float BorderScale(const PictureRecipe& recipe, Vec2 box) {
    // A border of 40 on each side in a box 60 wide gives 60 / 80 = 0.75. Without a vertical border
    // the picture is scaled to the box's height instead, but never past what fits sideways.
    const Vec2 fitting = box / (2.f * recipe.border);
    return recipe.border.y > 0 ? std::min({1.f, fitting.x, fitting.y}) : std::min(box.y / recipe.size.y, fitting.x);
}

void ReportMissing(const Picture& picture) {
    static std::set<std::string> reported;
    if (reported.insert(picture.path()).second) LogError("no picture \"{}\"", picture.path());
}

}  // namespace

Brush::Brush() {
    // This may empty the atlas, so no other brush may still hold quads from it.
    TheAtlas().BeginFrame(Canvas::PixelsPerUnit());
}

void Brush::MoveTo(const ShownWidget& shown) {
    const float pixels = Canvas::PixelsPerUnit();
    const Placement& placement = shown.placement;
    _to_screen = {placement.x_axis * pixels, placement.y_axis * pixels, Canvas::ToScreen(placement.origin)};
    _clip = {Canvas::ToScreen(shown.clip.min), Canvas::ToScreen(shown.clip.max)};
    _tint = shown.tint;
    const float scale = std::max(glm::length(placement.x_axis), glm::length(placement.y_axis));
    // In steps, so that a widget growing smoothly reuses its patches instead of having new ones
    // painted each frame: scales of 1.3 and 2.4 are both painted for 2.
    _detail = pixels * (scale > 2.5f ? 4 : scale > 1.25f ? 2 : scale > 0.55f ? 1 : 0.5f);
}

void Brush::SetCovered(const Rect& covered) {
    // Rounded inward, so that pixels covered only in part are still drawn.
    _covered = {glm::ceil(Canvas::ToScreen(covered.min)), glm::floor(Canvas::ToScreen(covered.max))};
}

// To the nearest pixel's corner, unless the widget is turned.
Vec2 Brush::Snap(Vec2 point) const {
    if (_to_screen.x_axis.y != 0 || _to_screen.y_axis.x != 0) return point;
    // The extra thousandth sends a half that rounding left just short upward too: 10.4995 becomes
    // 11.
    return _to_screen.Undo(glm::floor(_to_screen.Apply(point) + 0.501f));
}

void Brush::DrawPicture(const Picture& picture, const Rect& box, Color color, const Rect& area,
                        const Stencil& stencil) {
    if (picture.empty() || box.empty() || color.a <= 0) return;
    if (picture == Picture::Solid()) {
        const Atlas::Patch& solid = TheAtlas().Solid();
        // A hairline keeps one pixel.
        const Vec2 corner = Snap(box.min);
        DrawQuad(solid.page, {corner, glm::max(Snap(box.max), corner + 1 / _detail)}, solid.uv, color, color, stencil);
    } else if (const PictureRecipe* recipe = PictureLibrary::RecipeOf(picture)) {
        DrawRecipe(*recipe, box, color, area, stencil);
    } else if (PicturePixels* pixels = PictureLibrary::PixelsOf(picture)) {
        DrawQuad(&pixels->Texture(), box, area, color, color, stencil);
    } else {
        ReportMissing(picture);
    }
}

void Brush::DrawRecipe(const PictureRecipe& recipe, Rect box, Color color, const Rect& area, const Stencil& stencil) {
    if (recipe.kind == PictureRecipe::Kind::Icon) {
        box = Rect::Around(box.centre(), Vec2(std::min(box.size().x, box.size().y)));
    }
    const Color bottom = recipe.bottom * color, top = recipe.top * color;
    const bool sliced = recipe.border != Vec2(0);
    const float scale = sliced ? BorderScale(recipe, box.size()) : 1;
    // A sliced picture is painted at its own size, not the box's, so frames of many sizes can
    // share one patch.
    const Vec2 pixels = (sliced ? recipe.size * scale : box.size()) * _detail;
    const Vec2 shrunk = pixels * std::min(1.f, Atlas::kLargestSide / std::max(pixels.x, pixels.y));
    const Atlas::Patch& patch = TheAtlas().PatchOf(recipe, WholePixels(shrunk.x), WholePixels(shrunk.y));
    if (!patch.page) return;

    // Whole pixels wide and high, so that what was painted is not resampled.
    const Vec2 corner = Snap(box.min);
    box = {corner, corner + glm::max(glm::round(box.size() * _detail), Vec2(1)) / _detail};
    if (!sliced) return DrawQuad(patch.page, box, PartOf(patch.uv, area), bottom, top, stencil);

    const Vec2 inset = recipe.border / recipe.size;
    // The border as a fraction of the box. 20 of a picture 100 wide is an inset of 0.2; painted
    // 100 pixels wide at a detail of 1, it takes 0.05 of a box 400 wide. At 0.5 the opposite
    // borders meet.
    const Vec2 border = glm::min(inset * patch.pixels.size() / _detail / box.size(), Vec2(0.5f));
    const Vec2 box_stops[] = {Vec2(0), border, 1.f - border, Vec2(1)};
    const Vec2 uv_stops[] = {Vec2(0), inset, 1.f - inset, Vec2(1)};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto cell = [&](const Vec2* stops) {
                return Rect{{stops[column].x, stops[row].y}, {stops[column + 1].x, stops[row + 1].y}};
            };
            const Rect part = cell(box_stops);
            if (part.empty()) continue;
            // Each cell takes the gradient's colours at its own height, so that it runs unbroken
            // over the whole box.
            DrawQuad(patch.page, PartOf(box, part), PartOf(patch.uv, cell(uv_stops)), Mix(bottom, top, part.min.y),
                     Mix(bottom, top, part.max.y), stencil);
        }
    }
}

void Brush::DrawGlyph(char32_t character, float font_size, Vec2 pen, Color color, bool outline) {
    if (character <= U' ' || color.a <= 0) return;
    if (_to_screen.Bounds(Rect::Around(pen, Vec2(3 * font_size))).Intersection(_clip).empty()) return;
    const float shown = font_size * _detail;
    const bool doubled = shown < kSharpGlyphPixels;
    // At a detail of 1, a font of 20 is painted at 40 pixels and drawn at half that, with a `unit`
    // of 0.5. Past the largest size the quad is stretched instead.
    const int pixels_per_em = std::min(WholePixels(doubled ? 2 * shown : shown), kLargestGlyphPixels);
    const Atlas::Patch& glyph = TheAtlas().Glyph(character, pixels_per_em, outline);
    if (!glyph.page) return;
    pen = {doubled ? pen.x : Snap(pen).x, Snap(pen).y};
    const float unit = font_size / pixels_per_em;
    DrawQuad(glyph.page, {pen + glyph.pixels.min * unit, pen + glyph.pixels.max * unit}, glyph.uv, color, color);
}

void Brush::DrawTarget(gl::RenderTarget& target, const Rect& box, Color color) {
    // Only the pointer is kept, so the target must live until the next Flush.
    DrawQuad(&target, {Snap(box.min), Snap(box.max)}, kWholePicture, color, color);
}

void Brush::Trim(const Cut& cut) {
    _trimmed.clear();
    for (size_t i = 0; i < _shape.size(); ++i) {
        const Corner &from = _shape[i], &to = _shape[(i + 1) % _shape.size()];
        // How far each end lies outside the cut; up to 0 is kept. From -1 to 3 the edge crosses at
        // t = 0.25, where a new corner is mixed. One end is inside and the other outside there, so
        // the division is never by zero.
        const float from_out = glm::dot(from.point, cut.normal) - cut.distance;
        const float to_out = glm::dot(to.point, cut.normal) - cut.distance;
        if (from_out <= 0) _trimmed.push_back(from);
        if ((from_out <= 0) == (to_out <= 0)) continue;
        const float t = from_out / (from_out - to_out);
        _trimmed.push_back(
            {glm::mix(from.point, to.point, t), glm::mix(from.uv, to.uv, t), Mix(from.color, to.color, t)});
    }
    _shape.swap(_trimmed);
}

void Brush::DrawQuad(Source source, const Rect& box, const Rect& uv, Color bottom, Color top, const Stencil& stencil) {
    _shape = {{box.min, uv.min, bottom},
              {{box.max.x, box.min.y}, {uv.max.x, uv.min.y}, bottom},
              {box.max, uv.max, top},
              {{box.min.x, box.max.y}, {uv.min.x, uv.max.y}, top}};
    // Stencil cuts are in the widget's own units, so they come before the move to the screen.
    for (const Cut& cut : stencil) Trim(cut);
    for (Corner& corner : _shape) corner.point = _to_screen.Apply(corner.point);

    const Rect bounds = _to_screen.Bounds(box);
    if (_covered.empty() || bounds.Intersection(_covered).empty()) return Emit(source, _clip);
    // Emit trims `_shape`, so each of the strips below, above, left and right of the covered area
    // starts from this copy. The strips do not overlap, or a translucent quad would show twice
    // there.
    const auto whole = _shape;
    const auto& [low, high] = _covered;
    for (const Rect& around :
         {Rect{_clip.min, {_clip.max.x, low.y}}, Rect{{_clip.min.x, high.y}, _clip.max},
          Rect{{_clip.min.x, low.y}, {low.x, high.y}}, Rect{{high.x, low.y}, {_clip.max.x, high.y}}}) {
        _shape = whole;
        Emit(source, around.Intersection(_clip));
    }
}

void Brush::Emit(Source source, const Rect& clip) {
    if (clip.empty()) return;
    if (!std::ranges::all_of(_shape, [&](const Corner& corner) { return clip.Contains(corner.point); })) {
        // A cut keeps what is at most its distance along its normal, so the lower limits are
        // negated: x >= 100 is -x <= -100.
        for (const Cut& cut :
             {Cut{kLeft, -clip.min.x}, {kRight, clip.max.x}, {kBottom, -clip.min.y}, {kTop, clip.max.y}}) {
            Trim(cut);
        }
    }
    if (_shape.size() < 3) return;

    // A batch has one texture; drawing the old batch first keeps the order from back to front.
    if (source != _source) Flush();
    _source = source;
    // A fan from the first corner: four corners give 0 1 2 and 0 2 3. This needs a convex shape,
    // which straight cuts preserve.
    for (size_t i = 2; i < _shape.size(); ++i) {
        for (const Corner& corner : {_shape[0], _shape[i - 1], _shape[i]}) {
            _vertices.push_back({corner.point, corner.uv, ToBytes(corner.color * _tint)});
        }
    }
}

void Brush::Flush() {
    if (_vertices.empty()) return;
    using Type = gl::Attribute::Type;
    // Made at the first flush that has something to draw, and kept for all later brushes.
    static gl::Program program(kVertexShader, kFragmentShader);
    static gl::Geometry geometry(sizeof(Vertex), {{Type::Float, 2, offsetof(Vertex, point)},
                                                  {Type::Float, 2, offsetof(Vertex, uv)},
                                                  {Type::UnitByte, 4, offsetof(Vertex, color)}});
    gl::SetState({.blend = gl::Blend::Premultiplied});
    program.Use();
    program.Set("screen", input::ScreenSize());
    if (auto* texture = std::get_if<gl::Texture*>(&_source)) {
        (*texture)->Bind();
    } else {
        std::get<gl::RenderTarget*>(_source)->BindTexture();
    }
    geometry.Upload(_vertices);
    geometry.Draw();
    _vertices.clear();
}
