/*
 * Makes a tab that shows or hides its linked object as it is selected, with the tabs under one
 * parent acting as a group.
 */
#include "ui/heroes/skills/text_tab_control.h"

#include "ui/theme/theme.h"

void TextTabControl::OnCreate() {
    Icon(Picture("Theme/Rounded"))
        .Bind(_bg)
        .Flowing(Flow::Row)
        .Justify(Align::Centre)
        .Padding(36, 8)
        .MinSize(320, theme::kTouchSize)
        .Add(Icon(Picture("Theme/Outline")).Tint(theme::kGold).Cover().Bind(_rim),
             theme::Body(_words).OneLine().Bind(_title))
        .OnClick([this] { OnClicked(); })
        .BuildInto(object());
    // This needs the widgets bound above. No object may be linked yet, hence the null test in
    // SetSelected.
    SetSelected(false);
}

void TextTabControl::OnClicked() {
    // Tapping the selected tab leaves it selected. Separate groups need separate parents.
    for (TextTabControl* tab : object().parent()->GetAllBelow<TextTabControl>(true)) tab->SetSelected(tab == this);
}

void TextTabControl::SetSelected(bool is_sel) {
    _is_sel = is_sel;
    _title->SetColor(is_sel ? Color{0.9f, 0.9f, 0.9f} : Color{0.5f, 0.5f, 0.5f});
    _bg->SetColor(is_sel ? Color{0.5f, 0.5f, 0.5f, 0.5f} : Color{0.25f, 0.25f, 0.25f, 0.5f});
    _rim->SetActive(is_sel);
    if (_relative_obj) _relative_obj->SetActive(is_sel);
}
