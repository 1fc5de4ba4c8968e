/*
 * Shows one notice at start if a damaged save was set aside, and another that follows the store's
 * failing signal.
 */
#include "app/save_notices.h"

#include "platform/store/store.h"
#include "platform/text/text.h"
#include "ui/theme/theme.h"

void SaveNotices::OnStart() {
    if (const auto file = store::TakeSetAsideFile()) {
        // Shows only the file's name: "saves/a.dat" becomes "a.dat". Without a slash, npos + 1
        // wraps to 0 and the whole text is kept.
        Show(text::Format("save_damaged", file->substr(file->rfind('/') + 1)));
    }
    store::Failing().Connect(*this, [this](bool failing) {
        // The earlier notice goes first, so a repeated failure replaces it and a recovery just
        // removes it.
        if (_cannot_save) Destroy(*_cannot_save);
        if (failing) _cannot_save = &Show(text::Get("save_failing"));
    });
}

Object& SaveNotices::Show(const std::string& text) {
    Object& notice = Canvas::Layer(CanvasLayer::Popups).AddChild();
    auto close = [&notice] { Destroy(notice); };
    theme::Dialog("save_notice", "save_notice", close, theme::Message(Verbatim(text)),
                  theme::Buttons(theme::Button("save_notice_ok", "save_notice_ok", close)))
        .Hidden(false)
        .BuildInto(notice);
    return notice;
}
