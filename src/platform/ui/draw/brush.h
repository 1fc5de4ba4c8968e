#pragma once

#include <variant>
#include <vector>

#include "platform/render/gl.h"
#include "platform/ui/widget_walk.h"

struct PictureRecipe;

// Keeps the points whose dot product with `normal` is at most `distance`.
struct Cut {
    Vec2 normal;
    float distance;
};
using Stencil = std::vector<Cut>;

inline constexpr Rect kWholePicture{{0, 0}, {1, 1}};

// Draws one frame of the interface, in the coordinates of one widget after another. Shapes are clipped here and not by
// the graphics driver, so that everything from one texture goes in one call.
class Brush {
public:
    Brush();

    void MoveTo(const ShownWidget& shown);
    // This part of the canvas will be painted over later, so it may be left out. Pixels are dear without a GPU.
    void SetCovered(const Rect& covered);

    void DrawPicture(const Picture& picture, const Rect& box, Color color, const Rect& area = kWholePicture,
                     const Stencil& stencil = {});
    void DrawGlyph(char32_t character, float font_size, Vec2 pen, Color color, bool outline);
    void DrawTarget(gl::RenderTarget& target, const Rect& box, Color color);
    void Flush();

private:
    using Source = std::variant<gl::Texture*, gl::RenderTarget*>;

    struct Corner {
        Vec2 point, uv;
        Color color;
    };
    struct Vertex {
        Vec2 point, uv;
        std::array<uint8_t, 4> color;
    };

    void DrawRecipe(const PictureRecipe& recipe, Rect box, Color color, const Rect& area, const Stencil& stencil);
    void DrawQuad(Source source, const Rect& box, const Rect& uv, Color bottom, Color top, const Stencil& stencil = {});
    void Emit(Source source, const Rect& clip);
    void Trim(const Cut& cut);
    Vec2 Snap(Vec2 point) const;

    Placement _to_screen;
    Rect _clip, _covered;
    Color _tint;
    // Screen pixels to one of the widget's units, leaving out small changes of scale such as a tween's.
    float _detail = 1;

    Source _source;
    std::vector<Vertex> _vertices;
    std::vector<Corner> _shape, _trimmed;
};
