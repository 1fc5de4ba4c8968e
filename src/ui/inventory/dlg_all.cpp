/*
 * Builds the main window, a row of tabs over a stack of pages, and opens and closes it. AddPage
 * gives an index its hidden page and the tab that points to it; OnClickOpenDlg then pops up the
 * window and clicks the wanted tab. Signals tell listeners when the heroes are shown and when the
 * window opens or closes.
 */
#include "core/dlg_all.h"

#include <algorithm>

#include "core/utils.h"
#include "ui/inventory/ui_dlg_main_tab.h"
#include "ui/theme/theme.h"

void DlgAll::OnCreate() {
    const View heroes = Stack().Name("hero_show").Cover().Hidden().Bind(_3d_hero_show);
    _dlg = &theme::TallPage(
                "main", "ui_main_title", [this] { OnClickCloseDlg(); }, Row().Gap(theme::kSmallGap).Bind(_tab_row),
                Stack(heroes).Grow().Bind(_pages))
                .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

Object& DlgAll::AddPage(int index, std::string name, std::string title_key, Picture icon) {
    Object& page = Stack().Name(name + "_page").Grow().Hidden().Build(*_pages);
    auto& tab = _tab_row->AddChild(std::move(name)).Add<UIDlgMainTab>(std::move(title_key), std::move(icon));
    tab._relative_content = &page;
    tab._is_diamond_tab = index == kDiamondTab;

    // Pages may be added in any order: an index not yet filled holds null, which the searches and
    // OnClickOpenDlg test for.
    if (index >= std::ssize(_tabs)) _tabs.resize(index + 1);
    _tabs[index] = &tab;
    // Counts only the tabs that exist before this one. With 0 and 3 in place, tab 2 gets sibling
    // index 1 and so stands between them.
    tab.object().SetSiblingIndex(
        std::count_if(_tabs.begin(), _tabs.begin() + index, [](UIDlgMainTab* t) { return t; }));
    return page;
}

void DlgAll::OnClickOpenDlg(int show_index) {
    Utils::PopupDialog(*_dlg);
    if (show_index != kDiamondTab) ShowHeroes();
    // Only the first opening picks a tab by itself; later ones leave the last tab as it was. With
    // no tabs at all the search ends at size(), which the range check below turns away.
    if (show_index == kAnyTab && !_showed) {
        show_index = std::ranges::find_if(_tabs, [](UIDlgMainTab* tab) { return tab; }) - _tabs.begin();
    }
    if (show_index >= 0 && show_index < std::ssize(_tabs) && _tabs[show_index]) _tabs[show_index]->OnClicked();
    if (_hero_info_dlg && _hero_info_dlg->active()) _hero_info_shown.Emit();
    _showed = true;
    _showing_ui.Emit(true);
}

void DlgAll::OnClickCloseDlg() {
    // _closed goes out only if the window was open, whereas _showing_ui reports false on every
    // call.
    if (_dlg->active()) {
        _dlg->SetActive(false);
        _3d_hero_show->SetActive(false);
        _closed.Emit();
    }
    _showing_ui.Emit(false);
}

void DlgAll::ShowHeroes() {
    _3d_hero_show->SetActive(true);
    _heroes_shown.Emit();
}
