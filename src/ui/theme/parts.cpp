/*
 * Keeps the live state behind tiles, selectable widgets and tabbed pages. `TileFace` and
 * `Selectable` get hold of the children they change in `OnCreate`, while a `TabGroup` is filled by
 * `AddPage` and from then on switches a tab's mark and its page together.
 */
#include "ui/theme/parts.h"

#include "platform/base/numbers.h"
#include "ui/theme/theme.h"

namespace theme {

void TileFace::OnCreate() {
    Icon(Picture("Theme/Tile"))
        .Size(kTileSize)
        .Padding(16)
        .Bind(_frame)
        .Add(Icon().Grow().Bind(_icon),
             WorldText().FontSize(34).Anchor(kBottomRight).Offset(6, -12).Depth(1).Bind(_corner))
        .BuildInto(object());
    Clear();
}

void TileFace::Show(Picture picture, Color frame_color, std::string corner_text) {
    _icon->SetPicture(std::move(picture));
    _frame->SetColor(frame_color);
    _corner->SetText(std::move(corner_text));
}

void TileFace::Clear() {
    Show({}, kFaint);
}

void Selectable::OnCreate() {
    _mark = object().Find("selected");
}

void Selectable::SelectAlone() {
    for (const Object* sibling : object().parent()->children()) {
        if (auto* other = sibling->Get<Selectable>()) other->SetSelected(other == this);
    }
}

void TabGroup::AddPage(Selectable& tab, Object& page) {
    const int index = Saturate(_pages.size());
    _pages.emplace_back(&tab, &page);
    tab.SetSelected(index == _current);
    page.SetActive(index == _current);
    TouchTarget::Of(tab.object()).clicked.Connect(*this, [this, index] { Select(index); });
}

void TabGroup::Select(int index) {
    if (index == _current || index < 0 || index >= std::ssize(_pages)) return;
    // The braces evaluate left to right: `_current` takes the new index while its old value leads
    // the list. Going from 0 to 2 visits 0, which goes off, and then 2, which comes on.
    for (const int changing : {std::exchange(_current, index), index}) {
        _pages[changing].first->SetSelected(changing == index);
        _pages[changing].second->SetActive(changing == index);
    }
    changed.Emit(index);
}

}  // namespace theme
