#pragma once

#include <vector>

#include "platform/base/math.h"
#include "platform/scene/object.h"

// Fades the labels floating over the world out wherever they would cross the interface of the map screen (its
// buttons, bars and panels), and back in once they are clear. It sits on the layer that holds those labels.
class LabelClearance : public Component {
public:
    explicit LabelClearance(Ref<Object> screen = nullptr) : screen(screen) {}

    Ref<Object> screen;  // the interface that the labels keep clear of
    static constexpr float kFadeTime = 0.15f;

    // Where the interface stands now, on the canvas: the boxes of its active buttons, pictures and texts.
    static std::vector<Rect> Obstacles(const Object& screen);
    // The box of what a label shows (its texts and pictures), on the canvas; empty when it shows nothing.
    static Rect Extent(const Object& label);

private:
    void OnLateFrame() override;
};
