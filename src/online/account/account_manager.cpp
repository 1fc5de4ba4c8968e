/*
 * Runs the account dialogs and the server requests behind them. A click handler reads the inputs,
 * applies the form rules and starts a coroutine, which posts a signed form through CloudSave and
 * resumes when the reply is in. Code 0 in the reply means success, and only then do the coroutines
 * write the identity kept in DataControl. What follows, such as an upload, a download or the
 * real-name dialog, is requested through the signals and hooks of AccountLinks, while the way into
 * play goes through TitleControl. The dialogs have to be built before one of the Show methods is
 * called.
 */
#include "online/account/account_manager.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/base/strings.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"
#include "ui/theme/theme.h"

namespace {

// These limit what the inputs accept. The password limit equals the upper bound that
// CheckPasswordValid tests, so the two numbers have to change together.
constexpr size_t kEmailLimit = 64, kPasswordLimit = 20;
// The reply field that asks for the too-many-logins notice.
constexpr std::string_view kTooMany = "tip_toomuch";

// Takes a key of the text table. A text that is already in words, such as a server message, has to
// go to Utils::ShowTip directly.
void Tip(std::string_view key) {
    Utils::ShowTip(text::Get(key));
}

// The dialog is shown first and does not depend on the sound manager, which may be absent.
void PopWindow(Object& dlg) {
    Utils::PopupDialog(dlg);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("PopWindow");
}

// A text of blanks alone gives the empty text, and that test has to precede the arithmetic, since
// npos is no position. For "  ab " first is 2 and last is 3, so 3 - 2 + 1 = 2 characters are kept.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Compares ASCII ranges by hand instead of calling std::isalpha: the result does not hang on the
// locale, and the bytes of a non-ASCII character, which may be negative as char, simply fail the
// test.
bool Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The stored account number as a whole number, for a reply's float.
int WholeNumber(const ServerReply& reply, std::string_view key) {
    return Truncate<int>(reply.Number(key));
}

}  // namespace

// ---- form rules

bool AccountManager::CheckEmailValid(std::string_view email) {
    // Tested apart because the loop below would let an empty text through.
    if (email.empty()) {
        Tip("tip_email_password_not_empty");
        return false;
    }
    // Judges the characters alone and not the shape of an address: "abc" passes, while a plus sign
    // or a blank is refused. Whether an account has that e-mail is left to the server's reply.
    for (const char c : email) {
        if (!(Letter(c) || Digit(c) || c == '@' || c == '-' || c == '_' || c == '.')) {
            Tip("tip_email_only_zifu_shuzi");
            return false;
        }
    }
    return true;
}

// Stops at the first broken rule, so one tip is shown per attempt. With check_2 false the second
// password is ignored, and callers pass an empty one.
bool AccountManager::CheckPasswordValid(std::string_view password1, std::string_view password2, bool check_2) {
    const auto fail = [](std::string_view key) {
        Tip(key);
        return false;
    };
    if (password1.empty()) return fail("tip_email_password_not_empty");
    if (check_2 && password1 != password2) return fail("tip_2password_not_equal");
    // Counts UTF-16 units and not bytes. Six letters "é" are 12 bytes in UTF-8 but 6 units, so
    // they pass the length rule and are refused by the character rule below, with the tip that
    // fits.
    const size_t length = Utf16Length(password1);
    if (length < 6 || length > 20) return fail("tip_password_length_error");
    for (const char c : password1) {
        if (!(Letter(c) || Digit(c))) return fail("tip_password_only_zifu_shuzi");
    }
    return true;
}

// ---- dialogs

void AccountManager::OnCreate() {
    // The methods below mostly use the dialogs and inputs without a null check, so this has to run
    // before the first of them.
    BuildDialogs();
}

void AccountManager::OnStart() {
    // The order lookup is offered on Android only.
    const RunningPlatform platform = application::Platform();
    // The test bed is touched only in the editor, because the && stops before it on other
    // platforms.
    const bool android = platform == RunningPlatform::Android ||
                         (platform == RunningPlatform::Editor && TestBed::Instance()->_android_editor);
    if (_forget_email_btn) _forget_email_btn->SetActive(android);
}

// Each Bind call stores the built widget in the member it is given, which is how the other methods
// reach inputs and buttons later. The callbacks capture this, so the manager has to live as long
// as the dialogs can be clicked.
void AccountManager::BuildDialogs() {
    Object& popups = Canvas::Layer(CanvasLayer::Popups);
    const auto email_input = [](std::string name) {
        return theme::Input(std::move(name), "ui_input_email", kEmailLimit);
    };
    const auto password_input = [](std::string name, Words hint) {
        return theme::PasswordInput(std::move(name), std::move(hint), kPasswordLimit);
    };

    // The dialog's own callback, the cancel button and the quick-play button all run CancelBind,
    // so each way out without binding ends the same. The consent toggle starts unticked, as
    // _is_yinsi_checked does; its callback ignores the new state and flips the flag, so the two
    // have to start out equal.
    _regist_bind_dlg =
        &theme::Dialog(
             "regist_bind", "ui_regist_acount", [this] { CancelBind(); }, theme::Paragraph("ui_regist_help"),
             email_input("regist_email").Bind(_input_regist_email),
             password_input("regist_password1", "ui_input_password").Bind(_input_regist_password1),
             password_input("regist_password2", "ui_input_password_again").Bind(_input_regist_password2),
             theme::Toggle("regist_yinsi", "ui_regist_yinsi", false, [this](bool) { OnClickCheckYinSi(); })
                 .Bind(_yinsi_check),
             theme::Buttons(theme::QuietButton("regist_read_privacy", "ui_title_privacy",
                                               [] { TitleControl::Instance()->OnClickOpenYinSi(); }),
                            theme::QuietButton("regist_read_agreement", "ui_title_agreement",
                                               [] { TitleControl::Instance()->OnClickOpenYongHuXieYi(); })),
             theme::Buttons(
                 theme::QuietButton("regist_cancel", "ui_cancel", [this] { CancelBind(); }).Bind(_regist_cancel_btn),
                 theme::QuietButton("regist_quickgame", "ui_regist_quickgame", [this] { CancelBind(); })
                     .Bind(_regist_quickgame_btn),
                 theme::Button("regist_confirm", "ui_regist_confirm", [this] { OnClickRegistBindAcount(); })))
             .Build(popups);

    _tip_login_dlg =
        &theme::Dialog(
             "login_prompt", "ui_tip_login_title", [this] { TipLogin_Cancel(); }, theme::Message("ui_tip_login"),
             theme::Buttons(theme::QuietButton("login_prompt_cancel", "ui_cancel", [this] { TipLogin_Cancel(); }),
                            theme::Button("login_prompt_go", "ui_tip_login_go", [this] { TipLogin_GoToLogin(); })))
             .Build(popups);

    // Forgotten password and forgotten e-mail open their dialogs without closing this one, so the
    // login is still there when they are dismissed.
    _login_dlg =
        &theme::Dialog(
             "login", "ui_login_title", [this] { CancelLogin(); }, theme::Paragraph("ui_login_help"),
             email_input("login_email").Bind(_input_login_email),
             password_input("login_password", "ui_input_password").Bind(_input_login_password),
             theme::Buttons(theme::QuietButton("login_forget", "ui_forget_password", [this] { ShowResetPassword(); }),
                            theme::QuietButton("login_forget_email", "ui_forget_email", [this] { ShowCheckEmail(); })
                                .Bind(_forget_email_btn)),
             theme::Buttons(
                 theme::QuietButton("login_cancel", "ui_cancel", [this] { CancelLogin(); }).Bind(_login_cancel_btn),
                 theme::QuietButton("login_goto_regist", "ui_login_goto_regist", [this] { OnClickLoginGoToRegist(); })
                     .Bind(_login_goto_regist_btn),
                 theme::Button("login_confirm", "ui_login_confirm", [this] { OnClickLogin(); })))
             .Build(popups);

    // Only the confirm button starts the download that LoginAsyc or LoginOrBindAsyc held back. The
    // dialog's own callback just hides it.
    _tip_logintoomuch_dlg =
        &theme::Dialog(
             "login_toomuch", "ui_login_title", [this] { _tip_logintoomuch_dlg->SetActive(false); },
             theme::Message("ui_tip_logintoomuch"),
             theme::Buttons(theme::Button("logintoomuch_confirm", "ui_confirm", [this] { OnClickConfirmLoadAll(); })))
             .Build(popups);

    _modify_pass_dlg =
        &theme::Dialog(
             "modify_password", "ui_change_password", [this] { OnClickCancelModifyPassword(); },
             password_input("modify_pass", "ui_input_old_password").Bind(_input_modify_pass),
             password_input("modify_newpass1", "ui_input_new_password").Bind(_input_modify_newpass1),
             password_input("modify_newpass2", "ui_input_password_again").Bind(_input_modify_newpass2),
             theme::Buttons(theme::QuietButton("modify_cancel", "ui_cancel", [this] { OnClickCancelModifyPassword(); }),
                            theme::Button("modify_confirm", "ui_confirm", [this] { OnClickConfirmModifyPassword(); })))
             .Build(popups);

    // The limit of 8 on the ID input matches the exact length that OnClickConfirmResetPassword
    // demands.
    _reset_password_dlg =
        &theme::Dialog(
             "reset_password", "ui_forget_password", [this] { OnClickCancelResetPassword(); },
             theme::Paragraph("ui_reset_password_help"), email_input("reset_email").Bind(_reset_password_email),
             theme::Input("reset_sfz", "ui_input_sfz8", 8).Bind(_reset_password_sfz),
             password_input("reset_newpass1", "ui_input_new_password").Bind(_reset_password_newpassword),
             password_input("reset_newpass2", "ui_input_password_again").Bind(_reset_password_newpassword_confirm),
             theme::Buttons(theme::QuietButton("reset_cancel", "ui_cancel", [this] { OnClickCancelResetPassword(); }),
                            theme::Button("reset_confirm", "ui_confirm", [this] { OnClickConfirmResetPassword(); })))
             .Build(popups);

    // The paragraph without a text is the place for the answer, which NotifyCheckEmail fills in.
    _check_email_dlg =
        &theme::Dialog(
             "check_email", "ui_forget_email", [this] { OnClickCloseCheckEmail(); },
             theme::Paragraph("ui_check_email_help"),
             theme::Input("check_order", "ui_input_order", 64).Bind(_check_email_order),
             theme::Input("check_sfz", "ui_input_sfz8", 8).Bind(_check_email_sfz),
             theme::Paragraph().Name("check_email_result").Bind(_check_email_result),
             theme::Buttons(theme::QuietButton("check_close", "ui_close", [this] { OnClickCloseCheckEmail(); }),
                            theme::Button("check_confirm", "ui_confirm", [this] { OnClickConfirmeCheckEmail(); })))
             .Build(popups);
}

void AccountManager::ShowWaiting(bool shown) {
    Utils::ShowWaiting(shown);
}

// The two login requests ask this before adding the platform field, so that the field is left out
// entirely when CloudSave has no platform to send.
bool AccountManager::SendsPlatform() {
    return CloudSave::SentPlatform().has_value();
}

std::string AccountManager::ChannelPassword() {
    // The same for every channel account, and the same on the server: a setting, not a built-in text.
    return settings::Get("channel_account_password");
}

// ---- the gate

void AccountManager::CheckAcountInfo() {
    // This test comes before the identity tests, since a cut-off download may have left an
    // identity behind that would let play start on a partial save. The flag is lowered only after
    // the wipe; the other order would leave a moment in which the partial save counts as whole.
    if (DataControl::IsLogining()) {
        // The last download was cut off. What it left in memory must not be played or written back: wipe the
        // store and start the scene again at the title, whose next tap opens the bind dialog.
        DataControl::ClearAllData();
        DataControl::SetLogining(false);
        TitleControl::_skip_title = false;
        scene::Reload();
        return;
    }
    // Without an account id the dialog offers quick play in place of cancel. With an id but no
    // e-mail or password it offers cancel. Play starts at once only when all three are stored.
    if (!DataControl::HaveUUID()) return ShowBind(false);
    if (DataControl::GetEmail().empty() || DataControl::GetPassword().empty()) return ShowBind(true);
    TitleControl::Instance()->RealPlayGame();
}

// ---- bind

void AccountManager::ShowBind(bool can_cancel) {
    if (_regist_dlg_title) _regist_dlg_title->SetKey("ui_regist_acount");
    _input_regist_email->SetText("");
    _input_regist_password1->SetText("");
    _input_regist_password2->SetText("");
    // Exactly one of these two buttons is visible at a time. Both run the same handler, so
    // can_cancel changes the wording and not the outcome.
    _regist_cancel_btn->SetActive(can_cancel);
    _regist_quickgame_btn->SetActive(!can_cancel);
    PopWindow(*_regist_bind_dlg);
}

void AccountManager::OnClickCheckYinSi() {
    // The flag, not the box, is what OnClickRegistBindAcount reads. It outlives the dialog:
    // ShowBind empties the inputs but leaves the consent as it was.
    _is_yinsi_checked = !_is_yinsi_checked;
    // The box ticks itself when tapped; called any other way, the mark follows the flag here.
    if (auto* box = _yinsi_check ? _yinsi_check->Get<theme::Selectable>() : nullptr)
        box->SetSelected(_is_yinsi_checked);
}

void AccountManager::OnClickRegistBindAcount() {
    const std::string email = _input_regist_email->text();
    const std::string password1 = _input_regist_password1->text(), password2 = _input_regist_password2->text();
    // The checks run one after another and each shows its own tip, so nothing is sent until the
    // form and the consent are both in order.
    if (!CheckEmailValid(email)) return;
    if (!CheckPasswordValid(password1, password2, true)) return;
    if (!_is_yinsi_checked) return Utils::ShowTip(text::Get("tip_agree_to_play"));
    Start(Bind(Trimmed(email), Trimmed(password1)));
}

void AccountManager::CancelBind() {
    _regist_bind_dlg->SetActive(false);
    TitleControl& title = *TitleControl::Instance();
    // Opened from the title tap, the dialog stands between the player and the game, so leaving it
    // has to start play. Opened during play, it only closes.
    if (title.WaitingRealPlayGame()) title.RealPlayGame();
}

// The prompt lies over the bind dialog, so both are closed. Passing false makes the login offer
// the way back to registration instead of cancel.
void AccountManager::TipLogin_GoToLogin() {
    _tip_login_dlg->SetActive(false);
    _regist_bind_dlg->SetActive(false);
    ShowLogin(false);
}

void AccountManager::TipLogin_Cancel() {
    _tip_login_dlg->SetActive(false);
}

// The parameters are taken by value because the coroutine outlives the handler that started it;
// references to that handler's strings would dangle after the first co_await.
Routine AccountManager::Bind(std::string email, std::string password) {
    CloudSave& cloud = *CloudSave::Instance();
    ShowWaiting(true);
    SignedFormPost form;
    form.Add("uuid", DataControl::GetUUID()).Add("email", email).Add("password", password);
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("Bind"), std::move(form), eSigning::Signed);
    // Lowered straight after the wait and before the reply is judged, so that no early return
    // below can leave the game covered.
    ShowWaiting(false);
    // Without a usable reply nothing is stored and the dialog stays open with its entries, ready
    // for another attempt.
    if (!reply.ok() || !reply.HasCode()) co_return;
    switch (reply.Code()) {
        case 0:
            break;
        case 1:
            Tip("tip_invalid_information");
            co_return;
        // This answer leads to the login instead: the prompt's button closes the bind dialog and
        // opens the login.
        case 2:
            PopWindow(*_tip_login_dlg);
            co_return;
        default:
            co_return;
    }
    // Zero stands for a reply without a uid, in which case the stored number is left as it is.
    const int uid = reply.Has("uid") ? WholeNumber(reply, "uid") : 0;
    DataControl::SetEmail(email);
    DataControl::SetPassword(password);
    if (uid != 0) DataControl::SetUID(uid);
    // Emitted after the new identity is stored, so that an upload started by a listener already
    // finds it.
    _upload_asked.Emit(0);
    _regist_bind_dlg->SetActive(false);
    TitleControl& title = *TitleControl::Instance();
    // Three ways on: a bind made during play refreshes the labels and shows a tip; one from the
    // title opens the real-name dialog if no ID number is stored and a hook is connected;
    // otherwise play starts. The hook is tested because calling an empty std::function throws.
    if (!title.WaitingRealPlayGame()) {
        _account_changed.Emit();
        Tip("tip_bind_success");
    } else if (_stored_id_number().empty() && _real_name_wanted) {
        _real_name_wanted();
    } else {
        title.RealPlayGame();
    }
}

// ---- login

void AccountManager::ShowLogin(bool can_cancel) {
    _input_login_email->SetText("");
    _input_login_password->SetText("");
    _login_cancel_btn->SetActive(can_cancel);
    _login_goto_regist_btn->SetActive(!can_cancel);
    PopWindow(*_login_dlg);
}

// The caller's values take the place of the emptied inputs of ShowLogin, and cancel is offered
// instead of registration. The dialog comes up without the sound of PopWindow.
void AccountManager::ShowLoginFilled(const std::string& email, const std::string& password) {
    _input_login_email->SetText(email);
    _input_login_password->SetText(password);
    _login_cancel_btn->SetActive(true);
    _login_goto_regist_btn->SetActive(false);
    Utils::PopupDialog(*_login_dlg);
}

void AccountManager::CancelLogin() {
    _login_dlg->SetActive(false);
}

// Does not go through ShowBind, so whether cancel or quick play is visible stays as the last
// ShowBind call left it.
void AccountManager::OnClickLoginGoToRegist() {
    _login_dlg->SetActive(false);
    _input_regist_email->SetText("");
    _input_regist_password1->SetText("");
    _input_regist_password2->SetText("");
    PopWindow(*_regist_bind_dlg);
}

void AccountManager::OnClickLogin() {
    // Holds off a second tap while a request is under way. The flag is raised only after the form
    // rules pass, since LoginAsyc is what lowers it and a refused form never gets that far.
    if (_login_ing) return;
    const std::string email = _input_login_email->text(), password = _input_login_password->text();
    if (!CheckEmailValid(email) || !CheckPasswordValid(password, "", false)) return;
    _login_ing = true;
    Start(LoginAsyc(Trimmed(email), Trimmed(password)));
}

Routine AccountManager::LoginAsyc(std::string email, std::string password) {
    CloudSave& cloud = *CloudSave::Instance();
    bool too_many = false;
    SignedFormPost form;
    form.Add("email", email).Add("password", password);
    if (SendsPlatform()) form.Add("platform", CloudSave::GetPlatformIndex());
    ShowWaiting(true);
    // The tip for a failure without a more exact reason, including a missing reply; code 10 below
    // replaces it.
    std::string failure = "tip_login_error";
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("Login"), std::move(form), eSigning::Signed);
    // Cleared before the reply is judged, so that each exit, the update notice included, leaves
    // the login button usable again.
    _login_ing = false;
    ShowWaiting(false);
    bool success = false;
    if (reply.ok() && reply.HasCode()) {
        const int code = reply.Code();
        if (code == 0) {
            success = true;
            // The device takes over the account's own id here. This has to come before the
            // download is asked for, which is meant to fetch that account's save and not the one
            // the device had before.
            if (reply.Has("uuid")) DataControl::SetUUID(reply.Text("uuid"));
            if (reply.Has("uid")) DataControl::SetUID(WholeNumber(reply, "uid"));
            if (reply.Has(kTooMany)) too_many = WholeNumber(reply, kTooMany) == 1;
        } else if (code == 10) {
            failure = "tip_login_toomuch";
        } else if (code == 9 && _tip_update_dlg) {
            // The update dialog replaces the tip, hence the early return. Without such a dialog
            // code 9 falls through to the general login error.
            PopWindow(*_tip_update_dlg);
            co_return;
        }
    }
    if (!success) {
        Tip(failure);
        co_return;
    }
    DataControl::SetEmail(email);
    DataControl::SetPassword(password);
    _login_dlg->SetActive(false);
    // With too many logins the download waits for the player's confirmation. The identity is
    // already stored by then, so OnClickConfirmLoadAll needs nothing handed over.
    if (too_many) {
        PopWindow(*_tip_logintoomuch_dlg);
    } else {
        _download_asked.Emit(true, true);
    }
}

// Completes either kind of login with the same two values, so after a channel login that passed
// through the notice the title is skipped too.
void AccountManager::OnClickConfirmLoadAll() {
    _tip_logintoomuch_dlg->SetActive(false);
    _download_asked.Emit(true, true);
}

Routine AccountManager::LoginOrBindAsyc(std::string email, std::string password) {
    CloudSave& cloud = *CloudSave::Instance();
    bool just_bind = false, too_many = false;
    SignedFormPost form;
    // Unlike the plain login, this sends the device's account id as well, which gives the server
    // an account to bind when the e-mail is new to it.
    form.Add("uuid", DataControl::GetUUID()).Add("email", email).Add("password", password);
    if (SendsPlatform()) form.Add("platform", CloudSave::GetPlatformIndex());
    std::string failure = "tip_login_error";
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("LoginOrBind"), std::move(form), eSigning::Signed);
    bool success = false;
    if (reply.ok() && reply.HasCode()) {
        if (reply.Code() == 0) {
            success = true;
            if (reply.Has("uuid")) DataControl::SetUUID(reply.Text("uuid"));
            if (reply.Has("uid")) DataControl::SetUID(WholeNumber(reply, "uid"));
            if (reply.Has("just_bind")) just_bind = WholeNumber(reply, "just_bind") == 1;
            if (reply.Has(kTooMany)) too_many = WholeNumber(reply, kTooMany) == 1;
        } else if (reply.Code() == 10) {
            failure = "tip_login_toomuch";
        }
    }
    if (!success) {
        Tip(failure);
        co_return;
    }
    DataControl::SetEmail(email);
    DataControl::SetPassword(password);
    if (too_many) {
        // The notice goes first: with both marks set, just_bind is not looked at.
        PopWindow(*_tip_logintoomuch_dlg);
    } else if (just_bind) {
        ShowWaiting(false);
    } else {
        // The second value is false here, so the reloaded scene stops at the title, whereas
        // LoginAsyc goes past it.
        _download_asked.Emit(true, false);
    }
}

// ---- password change

void AccountManager::ShowChangePasswordDlg() {
    // Emptied on each opening, so that passwords typed earlier do not reappear.
    _input_modify_pass->SetText("");
    _input_modify_newpass1->SetText("");
    _input_modify_newpass2->SetText("");
    PopWindow(*_modify_pass_dlg);
}

void AccountManager::OnClickCancelModifyPassword() {
    _modify_pass_dlg->SetActive(false);
}

void AccountManager::OnClickConfirmModifyPassword() {
    const std::string old_password = _input_modify_pass->text();
    const std::string new1 = _input_modify_newpass1->text(), new2 = _input_modify_newpass2->text();
    if (!CheckPasswordValid(old_password, "", false)) return;
    if (!CheckPasswordValid(new1, new2, true)) return;
    // Compared last, when both texts are known to follow the form rules. Those rules let only
    // letters and digits through, so the passwords are sent as typed, without trimming.
    if (old_password == new1) return Tip("tip_modify_cannot_equal");
    Start(ModifyPassword(old_password, new1));
}

Routine AccountManager::ModifyPassword(std::string pre_pass, std::string new_pass) {
    CloudSave& cloud = *CloudSave::Instance();
    ShowWaiting(true);
    SignedFormPost form;
    // The uid and e-mail come from the store, but the old password is the one just typed, so it is
    // the server that decides whether the player knows it.
    form.Add("uid", DataControl::GetUID())
        .Add("email", DataControl::GetEmail())
        .Add("password", pre_pass)
        .Add("newpassword", new_pass);
    const ServerReply reply =
        co_await cloud.Post(cloud.AccountUrl("ModifyPassword"), std::move(form), eSigning::Signed);
    ShowWaiting(false);
    if (!reply.ok() || !reply.HasCode()) co_return;
    // Each code other than 0 is shown as a wrong old password, and the dialog stays open for
    // another try.
    if (reply.Code() != 0) co_return Tip("tip_orig_password_wrong");
    // Stored only once the server has accepted it. Written earlier, a refusal would leave the
    // device sending a password that the account does not have.
    DataControl::SetPassword(new_pass);
    Tip("tip_modify_success");
    _modify_pass_dlg->SetActive(false);
}

// ---- password reset

void AccountManager::ShowResetPassword() {
    PopWindow(*_reset_password_dlg);
    // Carries over what was typed in the login dialog, which is not closed and keeps its own text.
    _reset_password_email->SetText(_input_login_email->text());
}

void AccountManager::OnClickCancelResetPassword() {
    _reset_password_dlg->SetActive(false);
}

void AccountManager::OnClickConfirmResetPassword() {
    const std::string email = _reset_password_email->text(), sfz = _reset_password_sfz->text();
    const std::string new1 = _reset_password_newpassword->text(), new2 = _reset_password_newpassword_confirm->text();
    if (!CheckEmailValid(email)) return;
    if (!CheckPasswordValid(new1, new2, true)) return;
    // Only the length is tested here, and it has to be exactly 8; whether the characters match the
    // account is answered by code 2 of the reply.
    if (Utf16Length(sfz) != 8) return Tip("tip_resetpassword_sfz8");
    Start(ResetPasswordAsyc(sfz, email, new1));
}

// All three parameters are strings, so a call with them in the wrong order still compiles. The ID
// characters come first, then the e-mail, then the new password.
Routine AccountManager::ResetPasswordAsyc(std::string sfz, std::string email, std::string new_pass) {
    CloudSave& cloud = *CloudSave::Instance();
    ShowWaiting(true);
    SignedFormPost form;
    form.Add("email", email).Add("sfz", sfz).Add("newpassword", new_pass);
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("ResetPassword"), std::move(form), eSigning::Signed);
    ShowWaiting(false);
    if (!reply.ok() || !reply.HasCode()) co_return;
    switch (const int code = reply.Code()) {
        case 0:
            // Only this device's own account: a reset of another e-mail leaves the stored password alone, or this
            // device's cloud requests would carry a password that is not its account's.
            if (email == DataControl::GetEmail()) DataControl::SetPassword(new_pass);
            Tip("tip_modify_success");
            NotifyResetPassword(true);
            break;
        case 1:
            Tip("tip_resetpassword_no_email");
            NotifyResetPassword(false);
            break;
        case 2:
            Tip("tip_resetpassword_sfz_wrong");
            NotifyResetPassword(false);
            break;
        default:
            // Shows the code with the text so that an unlisted failure can be told apart: code 7
            // puts "7" after the message. The joined text is no key, hence the direct call to
            // ShowTip.
            Utils::ShowTip(text::Get("tip_resetpassword_failed") + std::to_string(code));
            NotifyResetPassword(false);
            break;
    }
}

void AccountManager::NotifyResetPassword(bool is_success) {
    // After a failure the dialog stays open, so the entries can be corrected and sent again.
    if (is_success) _reset_password_dlg->SetActive(false);
}

// ---- the e-mail of an order

void AccountManager::ShowCheckEmail() {
    PopWindow(*_check_email_dlg);
}

void AccountManager::OnClickCloseCheckEmail() {
    _check_email_dlg->SetActive(false);
}

void AccountManager::OnClickConfirmeCheckEmail() {
    const std::string sfz = _check_email_sfz->text(), order = _check_email_order->text();
    // The ID characters are checked before the order, so with both missing the player is told
    // about the ID first.
    if (Utf16Length(sfz) != 8) return Tip("tip_resetpassword_sfz8");
    if (order.empty()) return Tip("tip_checkemail_order");
    Start(CheckEmailAsyc(order, sfz));
}

Routine AccountManager::CheckEmailAsyc(std::string order, std::string sfz) {
    CloudSave& cloud = *CloudSave::Instance();
    ShowWaiting(true);
    SignedFormPost form;
    form.Add("order", order).Add("sfz", sfz);
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("CheckEmail"), std::move(form), eSigning::Signed);
    ShowWaiting(false);
    if (!reply.ok() || !reply.HasCode()) co_return;
    const bool success = reply.Code() == 0;
    // One argument serves both outcomes: the e-mail that was found, or the server's explanation.
    // The same flag picks the reply field here and the sentence around it in NotifyCheckEmail.
    NotifyCheckEmail(success, reply.Text(success ? "email" : "info"));
}

void AccountManager::NotifyCheckEmail(bool is_suc, const std::string& email) {
    _check_email_result->SetText(text::Format(is_suc ? "ui_found_email_success" : "ui_found_email_failed", email));
}

// ---- development hooks

void AccountManager::TestBind() {
    Start(Bind(_input_regist_email->text(), _input_regist_password1->text()));
}

void AccountManager::TestLoginOrBind() {
    const std::string user = settings::Get("account_test_user"), password = settings::Get("account_test_password");
    if (user.empty() || password.empty()) {
        LogWarning("no test identity is set; the login-or-bind hook does nothing");
        return;
    }
    Start(LoginOrBindAsyc(user, password));
}

// ---- deletion

Routine AccountManager::UnregAccount(std::string sfz) {
    CloudSave& cloud = *CloudSave::Instance();
    ShowWaiting(true);
    const std::string stored = _stored_id_number();
    // The length test has to come first: size() is unsigned, so with 5 stored characters 5 - 8
    // would wrap to a huge position and substr would throw. With 12 stored characters the
    // comparison starts at position 4 and covers the last 8. The default hook returns an empty
    // number, so without a connected one the routine ends here and sends nothing.
    if (stored.size() < 8 || stored.substr(stored.size() - 8) != sfz) {
        ShowWaiting(false);
        co_return;
    }
    // The server deletes only for the account's own password, as it changes a password only for the old one: the
    // options screen's comparison on this device guards the button, not the account.
    SignedFormPost form;
    form.Add("uid", DataControl::GetUID())
        .Add("email", DataControl::GetEmail())
        .Add("sfz", stored)
        .Add("password", DataControl::GetPassword());
    const ServerReply reply = co_await cloud.Post(cloud.AccountUrl("UnregAccount"), std::move(form), eSigning::Signed);
    ShowWaiting(false);
    if (!reply.ok() || !reply.HasCode()) co_return;
    // A refusal leaves the local store untouched; the server's explanation is shown if it sent
    // one.
    if (reply.Code() != 0) {
        if (reply.Has("info")) Utils::ShowTip(reply.Text("info"));
        co_return;
    }
    LogDebug("UnregAccount success");
    Tip("tip_unreg_success");
    // Leaves the success tip on screen for a while before the store is wiped and the application
    // quits.
    co_await RealSeconds(1.5f);
    // Reached only after the server has confirmed the deletion, so a failed request does not cost
    // the player the save on this device.
    DataControl::ClearAllData();
    co_await RealSeconds(0.5f);
    TitleControl::_skip_title = false;
    application::Quit();
}
