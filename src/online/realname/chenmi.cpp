/*
 * Watches the player's age while the game runs and opens one dialog in two roles: a request to
 * register, or a stop notice. OnStart decides whether to watch and caches the age, which
 * OnFixedStep then reads at each step. SetAge must be called after a registration, or the watch
 * goes on with the old age. `_closetip` records the role, and OnConfirmClicked uses it to choose
 * between closing and quitting.
 */
#include "online/realname/chenmi.h"

#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "platform/scene/timing.h"
#include "platform/system/application.h"
#include "platform/text/text.h"
#include "ui/theme/theme.h"

bool Chenmi::IsNeedFangChenMi() {
    const TestBed& build = *TestBed::Instance();
    if (application::Platform() == RunningPlatform::Android || build._android_editor) {
        // On Android, and in a build set to act as Android, the rules hold for the Tap edition
        // alone; elsewhere only the switch counts.
        return build._android_platform == eAndroidPlatform::Tap && !build._no_fangchenmi;
    }
    return !build._no_fangchenmi;
}

int Chenmi::GetAge() {
    return ChenMiDataManager::AgeOn(ChenMiDataManager::Today());
}

void Chenmi::OnCreate() {
    const View buttons = theme::Buttons(
        theme::QuietButton("chenmi_confirm", "ui_realname_close", [this] { OnConfirmClicked(); }).Bind(_confirm_text),
        theme::Button("chenmi_edit", "ui_realname_fill", [] { ChenMiUI::Instance()->ShowEditInfo(); }).Bind(_edit_btn));
    // Over the talks too, which sit in front of the dialogs.
    _dlg = &theme::Dialog("chenmi", "ui_realname_title", {}, theme::Message().Bind(_desc), buttons)
                .Build(Canvas::Layer(CanvasLayer::Popups));
}

void Chenmi::OnStart() {
    if (!DataControl::Instance()->CnOrEn() || !DataControl::GetSystemLanguageCnMainLand()) {
        // This return leaves the play record and the age as they were. The check after it only
        // ends the watch, so the record and the age are still brought up to date.
        _need_check_update = false;
        return;
    }
    if (!IsNeedFangChenMi()) _need_check_update = false;
    const int today = ChenMiDataManager::Today();
    // Only a later day resets the seconds; a clock that was set back leaves them.
    if (today > ChenMiDataManager::GetLastGameDay()) {
        ChenMiDataManager::SetLastGamehDay(today);
        ChenMiDataManager::SetGameSecond(0);
    }
    SetAge();
}

void Chenmi::OnFixedStep() {
    if (!_need_check_update || Utils::Instance()->_showing_title() || timing::Now() < kFirstLook) return;
    if (_age <= 0) {
        // Already asked: a player who closed the request is not asked again by this object unless
        // the minor's case resets the flag.
        if (_closetip) return;
        _desc->SetText(text::Get("realname_need"));
        _confirm_text->Say("ui_realname_close");
        _edit_btn->SetActive(true);
        // Set before Show, so the request counts as made even when review mode keeps the dialog
        // shut.
        _closetip = true;
        Show();
    } else if (_age < 18) {
        // Looked at every step: the stop notice cannot stay closed, and a minor is stopped at any hour.
        _closetip = false;
        // With the notice open there is nothing to renew, so its texts are not set again at every
        // step.
        if (showing()) return;
        _desc->SetText(text::Get("realname_curfew"));
        _confirm_text->Say("ui_realname_quit");
        _edit_btn->SetActive(false);
        Show();
    }
}

void Chenmi::Show() {
    // An open dialog is not popped up a second time.
    if (_in_review() || _dlg->active()) return;
    Utils::PopupDialog(*_dlg);
}

void Chenmi::Hide() {
    _dlg->SetActive(false);
}

bool Chenmi::showing() const {
    return _dlg && _dlg->active();
}

void Chenmi::OnConfirmClicked() {
    if (_closetip) return Hide();
    application::Quit();
}
