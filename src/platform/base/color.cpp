/*
 * Converts colours to and from hexadecimal text.
 */
#include "platform/base/color.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

std::optional<Color> Color::Parse(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    uint32_t value = 0;
    const char* end = hex.data() + hex.size();
    // Parsing stops at the first character that is not a hex digit, so "12x456" is refused.
    if (std::from_chars(hex.data(), end, value, 16).ptr != end) return std::nullopt;
    return hex.size() == 6 ? Hex(value) : Hex(value >> 8).WithAlpha((value & 255) / 255.f);
}

std::string Color::ToHex() const {
    // Out-of-range channels are clamped to keep two digits each; 0.5 gives 128, "80".
    auto byte = [](float channel) { return std::lround(std::clamp(channel, 0.f, 1.f) * 255); };
    return fmt::format("{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
}
