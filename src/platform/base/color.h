/*
 * A colour of four float channels, nominally 0 to 1, with the arithmetic for tinting and blending
 * it. Nothing here clamps.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // 0xff8000 gives the bytes 255, 128 and 0, fully opaque.
    static constexpr Color Hex(uint32_t rgb) { return Bytes(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255); }
    // Reads "rrggbb" or "rrggbbaa".
    static std::optional<Color> Parse(std::string_view hex);

    std::string ToHex() const;  // "rrggbb"
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Tints channel by channel: kWhite changes nothing, and two alphas of 0.5 give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

// `t` outside 0 to 1 extrapolates past the ends.
constexpr Color Mix(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// What a colour tween looks for on an object.
class Tintable {
public:
    virtual Color color() const = 0;
    virtual void SetColor(Color color) = 0;

protected:
    // Protected and not virtual, so an object cannot be deleted through a Tintable pointer.
    ~Tintable() = default;
};
