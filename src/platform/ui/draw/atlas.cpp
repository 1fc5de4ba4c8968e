/*
 * Paints each picture or glyph once per size, packs it in rows on shared textures and remembers
 * where it lies. A lookup without an entry paints one and places it through Add and ShelfFor;
 * patches stay valid until BeginFrame empties the lot.
 */
#include "platform/ui/draw/atlas.h"

#include "platform/ui/draw/picture_library.h"
#include "platform/ui/text/font.h"

namespace {

constexpr int kPageWidth = 2048, kPageHeight = Atlas::kLargestSide + 128;
constexpr size_t kMostPages = 8;
constexpr int kGutter = 2;
constexpr float kOutlineEms = 0.09f;

}  // namespace

void Atlas::BeginFrame(float pixels_per_unit) {
    if (pixels_per_unit == _pixels_per_unit && _pages.size() <= kMostPages) return;
    *this = Atlas();
    _pixels_per_unit = pixels_per_unit;
}

Atlas::Shelf& Atlas::ShelfFor(int width, int height) {
    // With heights in steps of 8, similar images share a shelf: 21 pixels and the gutter make 23,
    // so 24.
    height = (height + 7) / 8 * 8;
    for (Shelf& shelf : _shelves) {
        if (shelf.height == height && shelf.used + width <= kPageWidth) return shelf;
    }
    // Without shelves this lies past the page, so the first call opens one. Pages sit in a deque,
    // whose growth leaves the pointers in shelves and patches valid.
    int y = _shelves.empty() ? kPageHeight : _shelves.back().y + _shelves.back().height;
    if (y + height > kPageHeight) {
        _pages.emplace_back(Image(kPageWidth, kPageHeight));
        y = kGutter;
    }
    return _shelves.emplace_back(Shelf{&_pages.back(), y, height, kGutter});
}

Atlas::Patch Atlas::Add(Image image, Vec2 origin) {
    if (image.bytes.empty()) return {};
    const Vec2 size(image.width, image.height), page(kPageWidth, kPageHeight);
    Shelf& shelf = ShelfFor(image.width + kGutter, image.height + kGutter);
    const int x = std::exchange(shelf.used, shelf.used + image.width + kGutter);
    shelf.page->Write(x, shelf.y, Premultiplied(std::move(image)));
    const Vec2 corner(x, shelf.y);
    return {shelf.page, {corner / page, (corner + size) / page}, {origin, origin + size}};
}

const Atlas::Patch& Atlas::PatchOf(const PictureRecipe& recipe, int width, int height) {
    // The key holds a view of the source, whose text must outlive the entry.
    const auto [entry, is_new] =
        _pictures.try_emplace({recipe.source, static_cast<int>(recipe.framing), width, height});
    if (is_new) entry->second = Add(recipe.Paint(width, height));
    return entry->second;
}

const Atlas::Patch& Atlas::Glyph(char32_t character, int pixels_per_em, bool outline) {
    const auto [entry, is_new] = _glyphs.try_emplace(uint64_t{character} << 32 | pixels_per_em << 1 | outline);
    // An empty patch is kept as well, so a glyph without ink is not rendered again.
    if (is_new) {
        font::Bitmap glyph = font::Render(character, pixels_per_em, outline ? kOutlineEms * pixels_per_em : 0);
        entry->second = Add(std::move(glyph.image), Vec2(glyph.left, glyph.bottom));
    }
    return entry->second;
}

const Atlas::Patch& Atlas::Solid() {
    if (!_solid.page) {
        _solid = Add(Image(4, 4, kWhite));
        // A single point in the middle, so that a quad of any size samples plain white and no
        // edge.
        _solid.uv = Rect::Around(_solid.uv.centre(), Vec2(0));
    }
    return _solid;
}
