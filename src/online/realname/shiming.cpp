/*
 * Builds a form and a result message on the popup layer and judges the typed name and ID number
 * locally. A confirmation hands the outcome to ChenMiDataManager and opens the result; closing
 * that reads the outcome back to decide whether the form goes too. OnCreate has to run before
 * either dialog is shown, since it fills the references used here.
 */
#include "online/realname/shiming.h"

#include "core/utils.h"
#include "online/realname/chen_mi_data_manager.h"
#include "platform/base/strings.h"
#include "platform/text/text.h"
#include "ui/theme/theme.h"

namespace {

// Both fields as wide as each other, whatever their hints say, so that they line up under one another.
constexpr float kFieldWidth = 600;

}  // namespace

void Shiming::OnCreate() {
    const View form = theme::Lines(
        theme::StatRow({}, "ui_realname_name",
                       theme::Input("shiming_name", "ui_realname_name_hint", 5).Width(kFieldWidth).Bind(_name_input)),
        theme::StatRow({}, "ui_realname_id",
                       theme::Input("shiming_id", "ui_realname_id_hint", 18).Width(kFieldWidth).Bind(_code_input)));
    _panel =
        &theme::Dialog(
             "shiming", "ui_realname_title", [this] { Hide(); }, form,
             theme::Buttons(theme::Button("shiming_confirm", "ui_realname_confirm", [this] { OnConfirmClicked(); })))
             .Build(Canvas::Layer(CanvasLayer::Popups));
    _confirm_panel =
        &theme::Dialog(
             "shiming_result", "ui_realname_title", {}, theme::Message().Bind(_confirm_state),
             theme::Buttons(theme::Button("shiming_result_ok", "ui_realname_confirm", [this] { OnClosePanelClicked(); })
                                .Bind(_confirm_lable)))
             .Build(Canvas::Layer(CanvasLayer::Popups));
}

void Shiming::Show() {
    Utils::PopupDialog(*_panel);
}

void Shiming::Hide() {
    _panel->SetActive(false);
}

bool Shiming::showing() const {
    return _panel && _panel->active();
}

bool Shiming::result_showing() const {
    return _confirm_panel && _confirm_panel->active();
}

bool Shiming::CheckName(std::string_view name) {
    // Counted in UTF-16 units: a character beyond the basic plane counts as two, and both of its
    // halves lie above U+4E00.
    const std::u16string letters = Utf16Units(name);
    return letters.size() >= 2 && letters.size() <= 5 &&
           std::ranges::all_of(letters, [](char16_t letter) { return letter >= u'\u4E00'; });
}

bool Shiming::Check(std::string_view idcard) {
    return ChenMiDataManager::Validate(idcard).has_value();
}

// The name is tested first, so a bad one keeps ChenMiDataManager::Check from running at all.
void Shiming::OnConfirmClicked() {
    const std::string name = _name_input->text(), idcard = _code_input->text();
    // The birthday is kept only when both pass.
    const bool pass = CheckName(name) && ChenMiDataManager::Check(idcard);
    _confirm_state->SetText(text::Get(pass ? "realname_passed" : "realname_wrong_full"));
    ChenMiDataManager::SetShenfenPass(pass);
    _confirm_lable->SetText(text::Get("ui_confirm"));
    Utils::PopupDialog(*_confirm_panel);
}

void Shiming::OnClosePanelClicked() {
    _confirm_panel->SetActive(false);
    // After a failed check the form stays open beneath, with what was typed, so that it can be
    // corrected.
    if (ChenMiDataManager::IsShenfenPass()) Hide();
}
