#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The one way from a real number to an integer: toward zero, saturating at the limits, and 0 for NaN.
template <std::integral To = int, std::floating_point From>
constexpr To Truncate(From value) {
    using Limits = std::numeric_limits<To>;
    if (value != value) return 0;
    if (value <= static_cast<From>(Limits::min())) return Limits::min();
    if (value >= static_cast<From>(Limits::max())) return Limits::max();
    return static_cast<To>(value);
}

// Narrows an integer without wrapping.
template <std::integral To = int, std::integral From>
constexpr To Saturate(From value) {
    if (std::in_range<To>(value)) return static_cast<To>(value);
    return value > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
}

// The whole text as an int, int64_t, float or double. White space around it and a sign are allowed; a number out of
// range, an infinity and NaN are not.
template <class T>
std::optional<T> ParseNumber(std::string_view text);

// The shortest text that reads back as the same number.
std::string ShortestText(float value);
std::string ShortestText(double value);

// Exactly `decimals` places, a half rounded away from zero. The digits rounded are those of the shortest text, so
// 0.285f gives "0.29".
std::string FixedText(float value, int decimals);
std::string FixedText(double value, int decimals);
