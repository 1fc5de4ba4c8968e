#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"

// Pixels in memory: four bytes each (RGBA, straight alpha), row 0 at the bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;

    Image() = default;
    Image(int width, int height, Color fill = kClear);

    // PNG or JPEG; nothing for anything else.
    static std::optional<Image> Decode(std::string_view file);
    static std::optional<Image> FromSvg(std::string_view svg, int width, int height);
    std::string EncodePng() const;

    // Outside the image, reading gives kClear and writing does nothing.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Copies `patch` in, its bottom left corner at (x, y).
    void Paste(int x, int y, const Image& patch);
};

std::array<uint8_t, 4> ToBytes(Color color);
