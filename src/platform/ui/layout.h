#pragma once

#include <limits>
#include <optional>

#include "platform/base/math.h"

inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// How a widget arranges its children. A stack lays them over each other.
enum class Flow { Stack, Row, Column, Grid };

// Start is the left or the top.
enum class Align { Start, Centre, End, Stretch };

// Points of a box, from (-1, -1) at the bottom left to (1, 1).
inline constexpr Vec2 kTopLeft{-1, 1}, kTop{0, 1}, kTopRight{1, 1};
inline constexpr Vec2 kLeft{-1, 0}, kCentre{0, 0}, kRight{1, 0};
inline constexpr Vec2 kBottomLeft{-1, -1}, kBottom{0, -1}, kBottomRight{1, -1};

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;

    Vec2 total() const { return {left + right, top + bottom}; }
    Rect Inside(const Rect& box) const { return {box.min + Vec2(left, bottom), box.max - Vec2(right, top)}; }
};

// How much of the spare room goes before the thing aligned.
constexpr float Lead(Align align) {
    return align == Align::Start ? 0 : align == Align::End ? 1 : 0.5f;
}

// `corner` is measured rightwards and downwards from the top left of `area`.
inline Rect FromTopLeft(const Rect& area, Vec2 corner, Vec2 size) {
    const Vec2 min{area.min.x + corner.x, area.max.y - corner.y - size.y};
    return {min, min + size};
}

// A fill, a slider's value and the like: from 0 to 1, and 0 for NaN.
constexpr float ClampFraction(float value) {
    return value > 1 ? 1 : value > 0 ? value : 0;
}

// What a widget asks of its parent, and how it arranges its own children. Lengths are canvas units.
struct Layout {
    Vec2 size{0};  // 0: as much as the contents need
    Vec2 min_size{0};
    Vec2 max_size{kUnbounded};
    float grow = 0;                   // its share of the room left in a row or column; in a stack, any share fills it
    std::optional<Align> align_self;  // instead of the parent's `align`
    // Either of these takes it out of the parent's flow and leaves the parent's size alone.
    std::optional<Vec2> anchor;  // this point of it lies on the same point of the parent, inside the padding
    bool cover = false;          // as large as the parent, padding and all

    Flow flow = Flow::Stack;
    Insets padding;
    float gap = 0;
    Align align = Align::Stretch;  // across a row or column; a child of fixed size is centred, not stretched
    Align justify = Align::Start;  // along it
    int columns = 0;               // of a grid; 0: as many as fit

    bool floats() const { return anchor || cover; }
};
