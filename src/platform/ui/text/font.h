#pragma once

#include "platform/render/image.h"

// The one typeface. Lengths are in ems, so that text takes the same room in every window.
namespace font {

inline constexpr float kLineHeight = 1.25f;
inline constexpr float kBaseline = 0.97f;  // below the top of the line

bool Has(char32_t character);
float Advance(char32_t character);

// White, with the glyph in its alpha.
struct Bitmap {
    Image image;
    int left = 0, bottom = 0;  // of the image, from the pen
};

// Thickened all round by `outline` pixels.
Bitmap Render(char32_t character, int pixels_per_em, float outline);

}  // namespace font
