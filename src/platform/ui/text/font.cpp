/*
 * Opens one font face on first use and takes everything from it: whether a glyph exists, how far
 * it advances, and its bitmap. Advances are measured at one fixed size and divided by it, so
 * layout does not depend on the size drawn. Rendering sets the same face to the size asked for,
 * copies the glyph's ink out of the surface and may thicken it. The face's size and the table of
 * advances are shared without a lock, so calls must not overlap.
 */
#include "platform/ui/text/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/store/files.h"

namespace {

constexpr int kMeasuringSize = 256;

TTF_Font* Face(int pixels_per_em) {
    static const auto face = [] {
        // Runs once; if it throws, the next call tries again.
        const std::string path = files::AssetsFolder() + "/font.ttf";
        TTF_Font* opened = TTF_Init() == 0 ? TTF_OpenFont(path.c_str(), kMeasuringSize) : nullptr;
        if (!opened) throw FatalError("cannot open the font " + path);
        TTF_SetFontHinting(opened, TTF_HINTING_NONE);
        return std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>(opened, TTF_CloseFont);
    }();
    static int size = kMeasuringSize;
    // The face is resized only when the size differs from the last one asked for. A pointer from
    // an earlier call is the same face and changes size with it.
    if (std::exchange(size, pixels_per_em) != pixels_per_em) TTF_SetFontSize(face.get(), pixels_per_em);
    return face.get();
}

uint8_t& AlphaAt(Image& image, int x, int y) {
    // Four bytes a pixel with alpha last: in an image 10 wide, pixel (3, 2) has its alpha at byte
    // 95.
    return image.bytes[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

// Stamps a soft disc wherever the glyph has ink.
font::Bitmap Thicken(font::Bitmap glyph, float radius) {
    const int reach = Truncate(std::ceil(radius));
    Image thick(glyph.image.width + 2 * reach, glyph.image.height + 2 * reach, kWhite.WithAlpha(0));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Full cover is 256 up to the radius, fading to nothing one pixel further out. With
            // radius 1.5, an offset of 2 pixels gives 128, and the corner (2, 2) comes out
            // negative and is skipped.
            const int cover = Truncate(std::min(radius + 1 - std::hypot(1.f * dx, 1.f * dy), 1.f) * 256);
            for (int y = 0; cover > 0 && y < glyph.image.height; ++y) {
                for (int x = 0; x < glyph.image.width; ++x) {
                    uint8_t& alpha = AlphaAt(thick, x + reach + dx, y + reach + dy);
                    // Taking the maximum keeps overlapping stamps within a byte.
                    alpha = std::max<int>(alpha, AlphaAt(glyph.image, x, y) * cover >> 8);
                }
            }
        }
    }
    return {std::move(thick), glyph.left - reach, glyph.bottom - reach};
}

}  // namespace

namespace font {

bool Has(char32_t character) {
    return TTF_GlyphIsProvided32(Face(kMeasuringSize), character) != 0;
}

float Advance(char32_t character) {
    static std::unordered_map<char32_t, float> advances;
    const auto [entry, is_new] = advances.try_emplace(character, 0.f);
    // Control characters keep an advance of 0, so a line break takes no room.
    if (is_new && character >= U' ') {
        int advance = 0;
        TTF_GlyphMetrics32(Face(kMeasuringSize), character, nullptr, nullptr, nullptr, nullptr, &advance);
        entry->second = static_cast<float>(advance) / kMeasuringSize;
    }
    return entry->second;
}

Bitmap Render(char32_t character, int pixels_per_em, float outline) {
    TTF_Font* face = Face(pixels_per_em);
    int left = 0, right = 0, bottom = 0, top = 0;
    TTF_GlyphMetrics32(face, character, &left, &right, &bottom, &top, nullptr);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> line(
        TTF_RenderGlyph32_Blended(face, character, {255, 255, 255, 255}), SDL_FreeSurface);
    // A space has no ink and ends here with an empty bitmap, as does a failed rendering.
    if (!line || right <= left || top <= bottom) return {};

    // The surface holds a whole line, widened or heightened where the glyph reaches outside it.
    const int pen = std::max(-left, 0), baseline = std::max(TTF_FontAscent(face), top);
    Bitmap glyph{Image(right - left + 2, top - bottom + 2, kWhite.WithAlpha(0)), left - 1, bottom - 1};
    for (int y = 0; y < glyph.image.height; ++y) {
        // Image rows run upwards and surface rows downwards. With the baseline at 40, height 0 is
        // row 39 and height -1 is row 40.
        const int row = baseline - 1 - (glyph.bottom + y);
        for (int x = 0; row >= 0 && row < line->h && x < glyph.image.width; ++x) {
            const int column = pen + glyph.left + x;
            if (column < 0 || column >= line->w) continue;
            AlphaAt(glyph.image, x, y) =
                static_cast<const uint32_t*>(line->pixels)[row * line->pitch / 4 + column] >> 24;
        }
    }
    return outline > 0 ? Thicken(std::move(glyph), outline) : glyph;
}

}  // namespace font
