#include "online/realname/chen_mi_ui.h"

#include <algorithm>

#include "core/utils.h"
#include "online/options/option_control.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chenmi.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"
#include "ui/theme/theme.h"

namespace {

// How many of a stored number's characters the dialog shows.
constexpr size_t kShownIdCharacters = 4;
constexpr size_t kMaskStars = 6;
constexpr size_t kIdLimit = 18;

// Both fields as wide as each other, whatever their hints say, so that they line up under one another.
constexpr float kFieldWidth = 600;

void Tip(std::string_view words) {
    Utils::ShowTip(std::string(words));
}

// A refusal is said in a tip, and stays under the fields once the tip has faded.
void Refuse(Label& line, const std::string& key) {
    Tip(text::Get(key));
    ShowRefusal(line, key);
}

}  // namespace

void ChenMiUI::OnCreate() {
    const View form = theme::Lines(
        theme::Paragraph("ui_realname_help"),
        theme::StatRow({}, "ui_realname_name",
                       theme::Input("realname_name", "ui_realname_name_hint", 20).Width(kFieldWidth).Bind(_realname)),
        theme::StatRow(
            {}, "ui_realname_id",
            theme::Input("realname_id", "ui_realname_id_hint", kIdLimit).Width(kFieldWidth).Bind(_shenfenzheng)),
        theme::Body().Name("realname_refusal").Tint(theme::kBad).Hidden().Bind(_refusal));
    const View buttons = theme::Buttons(
        theme::QuietButton("realname_outside", "ui_realname_outside", [this] { OnClickNotMainLandInfo(); }),
        theme::Button("realname_confirm", "ui_realname_confirm", [this] { OnClickConfirmEditInfo(); }));
    _editinfo_dlg = &theme::Dialog(
                         "realname", "ui_realname_title", [this] { CloseEditInfo(); }, form, buttons)
                         .Build(Canvas::Layer(CanvasLayer::Popups));
    _shenfenzheng->changed.Connect(*this, [this](const std::string& text) { OnIdNumberEdited(text); });
}

std::string ChenMiUI::MaskedIdNumber(std::string_view sfz) {
    // A fixed row of stars, shorter than the field's limit so that a keystroke on it is taken, and telling nothing
    // of the number's length; never more than half of a short number shows.
    const std::u32string number = DecodeUtf8(sfz);
    return EncodeUtf8(std::u32string_view(number).substr(0, std::min(kShownIdCharacters, number.size() / 2))) +
           std::string(kMaskStars, '*');
}

std::string ChenMiUI::TypedOver(std::string_view before, std::string_view after) {
    const std::u32string old_text = DecodeUtf8(before), new_text = DecodeUtf8(after);
    const size_t shorter = std::min(old_text.size(), new_text.size());
    size_t head = 0;
    while (head < shorter && old_text[head] == new_text[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && old_text[old_text.size() - 1 - tail] == new_text[new_text.size() - 1 - tail])
        ++tail;
    return EncodeUtf8(std::u32string_view(new_text).substr(head, new_text.size() - head - tail));
}

void ChenMiUI::OnIdNumberEdited(const std::string& text) {
    if (_shown_mask.empty()) return;
    // The first touch of the keys replaces the mask as a whole: nobody edits a number he cannot see.
    const std::u32string typed = DecodeUtf8(TypedOver(_shown_mask, text));
    _shown_mask.clear();
    _shenfenzheng->SetLimit(kIdLimit);
    _shenfenzheng->SetText(EncodeUtf8(std::u32string_view(typed).substr(0, kIdLimit)));
}

void ChenMiUI::ShowEditInfo() {
    Utils::PopupDialog(*_editinfo_dlg);
    ShowRefusal(*_refusal, {});
    _realname->SetText(ChenMiDataManager::GetRealName());
    const std::string stored = ChenMiDataManager::GetShenFenZheng();
    _shown_mask = stored.empty() ? std::string() : MaskedIdNumber(stored);
    // Room beside the mask for a whole number pasted onto it.
    _shenfenzheng->SetLimit(kIdLimit + Utf16Length(_shown_mask));
    _shenfenzheng->SetText(_shown_mask);
}

void ChenMiUI::CloseEditInfo() {
    _editinfo_dlg->SetActive(false);
}

bool ChenMiUI::showing() const {
    return _editinfo_dlg && _editinfo_dlg->active();
}

void ChenMiUI::OnClickConfirmEditInfo() {
    ShowRefusal(*_refusal, {});
    const std::string realname = _realname->text(), typed = _shenfenzheng->text();
    // The mask, left as it was shown, stands for the stored number (a star is in no valid number).
    const std::string sfz = !_shown_mask.empty() && typed == _shown_mask ? ChenMiDataManager::GetShenFenZheng() : typed;
    if (realname.empty() || sfz.empty()) return Refuse(*_refusal, "tip_realname_empty");
    if (!ChenMiDataManager::Validate(sfz)) return Refuse(*_refusal, "tip_realname_wrong");
    if (_check_sfz) _check_sfz(realname, sfz);
}

void ChenMiUI::OnCheckedSfz(bool is_suc, const std::string& realname, const std::string& sfz) {
    // The birthday is stored only now, once the server has accepted the pair.
    if (!is_suc || !ChenMiDataManager::Check(sfz)) return Refuse(*_refusal, "tip_realname_failed");
    ChenMiDataManager::SetRealName(realname);
    ChenMiDataManager::SetShenFenZheng(sfz);
    Chenmi::Instance()->SetAge();
    Tip(text::Get("tip_realname_done"));
    CloseEditInfo();
    if (_chenmi_dlg && _chenmi_dlg->active()) _chenmi_dlg->SetActive(false);
    TitleControl& title = *TitleControl::Instance();
    if (title.WaitingRealPlayGame()) title.RealPlayGame();
}

void ChenMiUI::OnClickNotMainLandInfo() {
    // An adult's number from the installation's settings: it is not built into the game.
    const std::string sfz = settings::Get("realname_outside_mainland_id");
    if (ChenMiDataManager::Check(sfz)) {
        ChenMiDataManager::SetRealName(ChenMiDataManager::kNotMainLand);
        ChenMiDataManager::SetShenFenZheng(sfz);
        Chenmi::Instance()->SetAge();
        Tip(text::Get("tip_realname_thanks"));
        CloseEditInfo();
    } else {
        LogWarning("the setting realname_outside_mainland_id is no valid ID number, so nobody can register with it");
    }
    if (_chenmi_dlg && _chenmi_dlg->active()) _chenmi_dlg->SetActive(false);
}
