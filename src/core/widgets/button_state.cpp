#include "core/widgets/button_state.h"

#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"

void ButtonState::OnCreate() {
    if (Sprite* face = object().GetBelow<Sprite>(true)) _bgs.push_back(face);
    _text = object().GetBelow<Label>(true);
}

void ButtonState::SetAvailable(bool is_available) {
    _available = is_available;
    for (const auto& bg : _bgs) bg->SetColor(_colors[is_available ? 0 : 1]);
    if (_text) _text->SetColor(is_available ? kWhite : Color::Bytes(200, 200, 200));
    if (_active_things) _active_things->SetActive(is_available);
}
