/*
 * Switches a button between its usual look and a spent one. OnCreate finds the face and label
 * below the object, and SetAvailable swaps pictures where a spent one exists and tints the face
 * otherwise.
 */
#include "core/widgets/button_state.h"

#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"

namespace {

constexpr Color kSpentText = Color::Bytes(200, 200, 200);

// The face of a theme button that can do nothing, or none for a face of another kind.
Picture Spent(const Picture& face) {
    if (face.path() == "Theme/Lacquer" || face.path() == "Theme/Quiet") return Picture("Theme/Spent");
    if (face.path() == "Theme/Round") return Picture("Theme/SpentRound");
    return {};
}

}  // namespace

void ButtonState::OnCreate() {
    if (Sprite* face = object().GetBelow<Sprite>(true)) _bgs.push_back(face);
    _text = object().GetBelow<Label>(true);
}

void ButtonState::SetAvailable(bool is_available) {
    _available = is_available;
    // Faces match backgrounds by index, so the order of `_bgs` has to stay the same between calls.
    _faces.resize(_bgs.size());
    for (size_t i = 0; i < _bgs.size(); ++i) {
        Sprite* bg = _bgs[i];
        if (!bg) continue;
        // The usual face is stored before the first swap; read later, it could be the spent
        // picture, and the way back would be lost.
        if (_faces[i].empty()) _faces[i] = bg->picture();
        const Picture spent = Spent(_faces[i]);
        if (spent.empty()) {
            bg->SetColor(_colors[is_available ? 0 : 1]);
        } else {
            bg->SetPicture(is_available ? _faces[i] : spent);
        }
    }
    if (_text) _text->SetColor(is_available ? kWhite : kSpentText);
    if (_active_things) _active_things->SetActive(is_available);
}
