#pragma once

#include <deque>
#include <map>
#include <tuple>

#include "platform/render/gl.h"

struct PictureRecipe;

// Glyphs and pictures, each painted at the size at which it is shown and packed into a few large textures.
class Atlas {
public:
    static constexpr int kLargestSide = 1024;

    struct Patch {
        gl::Texture* page = nullptr;  // null for a glyph without ink
        Rect uv;
        Rect pixels;  // a glyph's, from the pen
    };

    // Starts afresh when the window's scale has changed or too much has piled up. Earlier patches are then void.
    void BeginFrame(float pixels_per_unit);

    const Patch& PatchOf(const PictureRecipe& recipe, int width, int height);
    const Patch& Glyph(char32_t character, int pixels_per_em, bool outline);
    const Patch& Solid();

private:
    struct Shelf {
        gl::Texture* page;
        int y, height, used;
    };

    Patch Add(Image image, Vec2 origin = Vec2(0));
    Shelf& ShelfFor(int width, int height);

    float _pixels_per_unit = 0;
    std::deque<gl::Texture> _pages;
    std::vector<Shelf> _shelves;
    std::map<std::tuple<std::string_view, int, int, int>, Patch> _pictures;  // shared by all colours of a drawing
    std::unordered_map<uint64_t, Patch> _glyphs;
    Patch _solid;
};
