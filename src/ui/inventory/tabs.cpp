/*
 * Builds the face of a tab and keeps one tab selected among its siblings. SetSelected switches the
 * others off before it calls ShowSelected on this one, so a content that two tabs share ends up
 * visible.
 */
#include "ui/inventory/tabs.h"

#include "ui/theme/theme.h"

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f};

}  // namespace

Object& TitledTab::BuildFace() {
    theme::Tab(object().name, _words, [this] { OnClicked(); }).Bind(_title).BuildInto(object());
    _title->SetColor(kGrey);
    return *object().Find("selected");
}

void TitledTab::SetSelected(bool is_sel) {
    if (is_sel) {
        // By their own switches, so that it also works while the dialog is hidden.
        for (TitledTab* tab : object().parent()->GetAllBelow<TitledTab>(true)) {
            // Only tabs of exactly the same class compete, so different kinds can live under one
            // parent.
            if (tab != this && typeid(*tab) == typeid(*this) && tab->object().active()) tab->ShowSelected(false);
        }
    }
    ShowSelected(is_sel);
}

void BagTabControl::ShowSelected(bool is_sel) {
    _select_sign->SetActive(is_sel);
    _title->SetColor(is_sel ? Color::Hex(0xc8c8c8) : kGrey);
    if (!is_sel) return;
    for (Object* content : _active_contents) content->SetActive(true);
    // Hiding comes second: a content in both lists ends up hidden.
    for (Object* content : _disactive_contents) content->SetActive(false);
}

void UISimpleTab::OnStart() {
    if (_default) SetSelected(true);
}

void UISimpleTab::ShowSelected(bool is_sel) {
    _title->SetColor(is_sel ? kWhite : kGrey);
    _relative_content->SetActive(is_sel);
    if (_glow) _glow->SetActive(is_sel);
}
