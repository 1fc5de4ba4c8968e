#pragma once

#include <cmath>

#include "platform/base/color.h"

namespace theme {

// The share of the light that a colour gives the eye, from 0 for black to 1 for white.
inline float Luminance(Color color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

// The outline of a name drawn in its item's colour on a dark plate. A light colour keeps the usual dark outline; a
// dark one, whose thin strokes would sink into the plate where a bright ground shows through it, is ringed with a
// lighter shade of itself. The name's own colour stays as the rules give it.
inline Color NameOutline(Color name) {
    constexpr float kDarkest = 0.4f, kLighten = 0.6f;
    return Luminance(name) < kDarkest ? Mix(name, kWhite, kLighten).WithAlpha(1) : Color::Hex(0x140f10);
}

}  // namespace theme
