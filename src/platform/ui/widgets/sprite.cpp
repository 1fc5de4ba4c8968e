/*
 * Draws a picture cut to a fill amount and, if asked, to a disc. Each cut is a straight line that
 * keeps one side, and Draw collects them in a stencil; as together they can only leave a convex
 * shape, a radial fill beyond one half is drawn in two pieces.
 */
#include "platform/ui/widgets/sprite.h"

#include <cmath>
#include <numbers>

#include "platform/ui/draw/brush.h"

namespace {

// Towards that fraction of a turn, clockwise from the top.
Vec2 Heading(float turns) {
    const float angle = turns * 2 * std::numbers::pi_v<float>;
    return {std::sin(angle), std::cos(angle)};
}

// At most half a turn wide, so that two straight cuts make it.
Stencil Sector(Stencil stencil, float from_turns, float to_turns) {
    // Each cut faces away from the sector. From 0 to 0.25 they face left and down, which leaves
    // the top right quarter.
    stencil.push_back({Heading(from_turns - 0.25f), 0});
    stencil.push_back({Heading(to_turns + 0.25f), 0});
    return stencil;
}

Stencil Disc(float radius) {
    constexpr int kSides = 32;
    Stencil stencil;
    for (int side = 0; side < kSides; ++side) stencil.push_back({Heading(1.f * side / kSides), radius});
    return stencil;
}

}  // namespace

Sprite::Sprite(Picture picture) : _picture(std::move(picture)) {}

void Sprite::SetPicture(Picture picture) {
    _picture = std::move(picture);
}

void Sprite::SetFill(float amount) {
    _fill = ClampFraction(amount);
}

bool Sprite::HidesBox() const {
    // True only if the sprite covers its whole box opaquely.
    return _picture == Picture::Solid() && _fill >= 1 && !_round && color().a >= 1;
}

void Sprite::Draw(Brush& brush) {
    if (_fill <= 0) return;
    Stencil stencil = _round ? Disc(std::min(size().x, size().y) / 2) : Stencil();
    if (_fill < 1 && _fill_mode == FillMode::Radial) {
        // A fill of 0.75 draws 0.5 to 0.75 here and 0 to 0.5 below. Sector works on a copy, so
        // both pieces start from the same disc.
        if (_fill > 0.5f) brush.DrawPicture(_picture, box(), color(), _area, Sector(stencil, 0.5f, _fill));
        stencil = Sector(stencil, 0, std::min(_fill, 0.5f));
    } else if (_fill < 1) {
        const Vec2 along = _fill_mode == FillMode::Horizontal ? Vec2(1, 0) : Vec2(0, 1);
        // Measured from the middle: a width of 200 filled to 0.25 is cut at -50, leaving the
        // leftmost 50.
        stencil.push_back({along, glm::dot(along, size()) * (_fill - 0.5f)});
    }
    brush.DrawPicture(_picture, box(), color(), _area, stencil);
}
