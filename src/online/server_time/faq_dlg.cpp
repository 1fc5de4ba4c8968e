/*
 * Shows a scrollable list of questions and answers in a dialog opened from a button on the title.
 * The dialog is built on creation, the button is attached on start, and InitFAQ fills the rows
 * whenever a list is handed over.
 */
#include "online/server_time/faq_dlg.h"

#include "core/utils.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"
#include "ui/theme/theme.h"

void FAQItem::OnCreate() {
    theme::Lines(theme::Heading().Bind(_question), theme::Paragraph().Bind(_answer), Spacer().MinSize(0, theme::kGap))
        .MinSize(0, FAQDlg::kRowSpacing)
        .BuildInto(object());
}

void FAQItem::Setup(const std::string& q, const std::string& a) {
    // The labels are bound in OnCreate, so that must have run before this call.
    _question->SetText(q);
    _answer->SetText(a);
}

void FAQDlg::OnCreate() {
    theme::Dialog(
        "faq", "ui_faq_title", [this] { OnClickCloseFAQ(); },
        theme::List(Column().Bind(_faq_p), "ui_faq_none").Width(1400).MaxHeight(880),
        theme::Buttons(theme::Button("faq_ok", "ui_faq_ok", [this] { OnClickCloseFAQ(); })))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void FAQDlg::OnStart() {
    // On the title, under the more-games button; it goes with the title.
    TitleControl* title = TitleControl::Instance();
    // Without a title dialog no button is made, but the list can still be filled.
    if (!title || !title->_title_dlg) return;
    _faq_btn = &theme::QuietButton("title_faq", "ui_faq_button", [this] { OnClickShowFAQ(); })
                    .Anchor(kTopLeft)
                    .Offset(40, -150)
                    .Build(*title->_title_dlg);
    title->_faq_btn = _faq_btn;
}

void FAQDlg::InitFAQ(const std::vector<FAQData>& faq_list) {
    // Old rows go first, so a new list replaces the previous one instead of adding to it.
    Utils::ClearChildren(*_faq_p);
    for (size_t i = 0; i < faq_list.size(); ++i) {
        Object& row = Utils::QuickInstantiate(_faq_obj, *_faq_p);
        row.name = "faq_row";
        row.Get<FAQItem>()->Setup(faq_list[i]._question, faq_list[i]._answer);
    }
    Utils::RefreshScrollView(*_faq_p);
}

void FAQDlg::OnClickShowFAQ() {
    Utils::PopupDialog(*_dlg);
}

void FAQDlg::OnClickCloseFAQ() {
    _dlg->SetActive(false);
}
