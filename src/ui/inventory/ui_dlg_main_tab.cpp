/*
 * Runs the tabs of the main dialog, which switch their content and each other. A tap goes through
 * `OnClicked` to `SetSelected`, which shows this tab's content and turns the active sibling tabs
 * off. A tap on a diamond tab also hides the 3D hero view, and the other tabs call for it again if
 * it is hidden. `_relative_content` must be set before a tab is first selected or deselected.
 */
#include "ui/inventory/ui_dlg_main_tab.h"

#include "core/dlg_all.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

void UIDlgMainTab::OnCreate() {
    const View face = Row(Icon(_picture, 56).Bind(_icon), theme::Body(_title_key).OneLine().Bind(_title));
    Column(face.Gap(theme::kSmallGap).Justify(Align::Centre).Grow(), Icon(Picture::Solid()).Height(4).Bind(_line))
        .Padding(2 * theme::kGap, 0)
        .Height(theme::kTouchSize)
        .Grow()
        .OnClick([this] {
            if (_is_diamond_tab) DlgAll::Instance()->_3d_hero_show->SetActive(false);
            OnClicked();
        })
        .With<theme::DialogHead>()
        .BuildInto(object());
    Tint(_desel_color);
}

void UIDlgMainTab::OnStart() {
    if (_default) SetSelected(true);
}

void UIDlgMainTab::OnClicked() {
    SetSelected(true);
    DlgAll& dialog = *DlgAll::Instance();
    if (!_is_diamond_tab && !dialog._3d_hero_show->active()) dialog.ShowHeroes();
}

void UIDlgMainTab::SetSelected(bool is_sel) {
    Tint(is_sel ? _sel_color : _desel_color);
    tween::ScaleTo(_line->object(), {is_sel ? 1.1f : 1, 1, 1}, 0.5f);
    _relative_content->SetActive(is_sel);
    // Deselection stops here, so the loop below can call this on siblings without their calling
    // back.
    if (!is_sel) return;

    if (_is_diamond_tab) DlgAll::Instance()->_diamond_tab_selected.Emit();
    // The dialog is still hidden when it opens on a tab, so a sibling counts by its own switch.
    for (UIDlgMainTab* tab : object().parent()->GetAllBelow<UIDlgMainTab>(true)) {
        if (tab != this && tab->object().active()) tab->SetSelected(false);
    }
}

void UIDlgMainTab::Tint(Color color) {
    _title->SetColor(color);
    _icon->SetColor(color);
    _line->SetColor(color);
}
