#pragma once

#include "platform/ui/widget.h"

// Which part a fill amount below 1 leaves: the left, the bottom, or a sector clockwise from the top.
enum class FillMode { Horizontal, Vertical, Radial };

// Shows a picture. Icons and portraits keep their shape, frames keep their borders, and the rest is stretched.
class Sprite : public Widget {
public:
    explicit Sprite(Picture picture = {});

    const Picture& picture() const { return _picture; }
    void SetPicture(Picture picture);

    float fill() const { return _fill; }
    // Clamped from 0 to 1; NaN is 0.
    void SetFill(float amount);
    void SetFillMode(FillMode mode) { _fill_mode = mode; }

    // The part of the picture that is shown, from (0, 0) at its bottom left to (1, 1).
    const Rect& area() const { return _area; }
    void SetArea(Rect area) { _area = area; }

    // Cuts it to a disc; the edge is rough, so lay a rim over it.
    void SetRound(bool round) { _round = round; }

private:
    void Draw(Brush& brush) override;
    bool HidesBox() const override;

    Picture _picture;
    Rect _area{{0, 0}, {1, 1}};
    float _fill = 1;
    FillMode _fill_mode = FillMode::Horizontal;
    bool _round = false;
};
