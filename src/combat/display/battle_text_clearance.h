#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

class DamageShow;

// On a battle display: the side of it where its tips stand, -1 to the left or 1 to the right. Its unit's numbers
// drift to the other side.
class TipSide : public Component {
public:
    explicit TipSide(float side = -1) : _side(side) {}
    float _side;
};

// Keeps the texts over a battle from lying over one another: the displays (names, levels, bars and states), the
// floating numbers, the tips and what floats over the field from the battle screen. A number springs from just above
// its display, on the side it drifts to, and keeps its flight; wherever it would cross a display or a newer number it
// is hidden until it is clear. A display's tips stand in a column above it on the other side, the newest lowest, and
// the column steps aside from the displays, the numbers and the columns with newer tips, a little at most; where it
// cannot, its oldest tips fade out until it can. It sits on the layer that holds the battle displays.
class BattleTextClearance : public Component {
public:
    static constexpr float kGap = 6;  // between two texts, on the canvas
    // Between the plates of two units, on the screen, in pixels, whatever its size; and the same on the canvas now.
    static constexpr float kDisplayGapPixels = 6;
    static float DisplayGap();

    // Texts of the battle screen that float over the field, as a cast's total does: each comes a little lower where
    // a plate stands in its way, and the numbers, the tips and the plates keep clear of it.
    Ref<Object> _overhead;
    // The battle screen's buttons and clock: the numbers and the tips keep clear of them too.
    std::vector<Ref<Object>> _controls;

    // Where a number springs from, in its own units, for a number of that size and scale, over a display whose top
    // stands `top` canvas units over the point it follows, drifting that way.
    static Vec2 SpringOf(Vec2 size, float scale, float top, float drift);

private:
    struct Seen {
        Ref<Object> text;
        uint64_t order;
        Vec2 offset{0};       // of a tip, where it was put last
        bool placed = false;  // a cast's total, once put where it stays
    };

    // How far a display's parts were lifted over the others, or moved aside.
    struct Rise {
        Ref<Object> parts;
        Vec2 rise;
        Vec2 target{0};   // where it was going
        float clear = 0;  // how long its own place has stood clear, in seconds
        Vec3 applied{0};  // the rise in the parts' own units, as their holder's scale makes it
    };

    void OnEnable() override;
    Routine KeepApart();
    void Update();
    // Where `text` stands in `seen`, added if it is new. An index, as a text found later in the same frame may move
    // them all.
    size_t Find(std::vector<Seen>& seen, Object& text);

    std::vector<Seen> _numbers, _tips, _overheads;
    std::vector<Rise> _rises;
    uint64_t _next = 0;
    uint64_t _generation = ~uint64_t(0);  // of the tree, when it was last laid out
};
