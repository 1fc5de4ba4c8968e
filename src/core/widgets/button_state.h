#pragma once

#include <array>
#include <vector>

#include "platform/base/color.h"
#include "platform/render/picture.h"
#include "platform/scene/object.h"

class Label;
class Sprite;

// The look of a button whose use depends on a condition. It only changes the look: a tap still reaches the handler,
// which says why it refuses. A theme button that can do nothing loses its lacquer and gold, and any other face is
// tinted; the words are white, and grey while it can do nothing. It finds a theme button's face and text by itself:
//
//     theme::Button("buy", "ui_buy", [this] { OnBuy(); }).With<ButtonState>().Bind(_buy_btn)
class ButtonState : public Component {
public:
    void SetAvailable(bool is_available);
    bool available() const { return _available; }

    std::array<Color, 2> _colors{kWhite, Color::Hex(0x707a7a)};  // available, unavailable
    std::vector<Ref<Sprite>> _bgs;
    Ref<Label> _text;
    Ref<Object> _active_things;  // shown only while available

private:
    void OnCreate() override;

    bool _available = true;
    std::vector<Picture> _faces;  // of `_bgs`, as they were made
};
