#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "platform/routine/routine.h"

class InputField;
class Label;

// What the account dialogs ask of the rest of the game. Unconnected, nothing happens.
struct AccountLinks {
    // Downloads every piece of the account's save into the store and reloads the scene; the title is skipped when
    // the second value is true. The first says that the cloud requests send the password.
    Signal<bool, bool> _download_asked;
    // The upload policy decides whether a save goes up now (save type 0 after a bind).
    Signal<int> _upload_asked;
    // The account labels of the options screen are out of date.
    Signal<> _account_changed;
    // The real-name dialog, opened after a bind from the title when no ID number is stored; its accepted entry
    // starts play. Where there is none, play starts at once.
    std::function<void()> _real_name_wanted;
    // The stored ID number, kept with the secrets.
    std::function<std::string()> _stored_id_number = [] { return std::string(); };
};

// The account side of the game server: the gate before play, binding this device's account id to an e-mail and a
// password, logging into an account, the channel's silent login-or-bind, changing and resetting the password,
// finding a forgotten e-mail by an order, and deleting the account. Every password input draws its text masked,
// and nothing secret reaches the log.
class AccountManager : public Singleton<AccountManager>, public AccountLinks {
public:
    AccountManager() { inst = this; }

    // Form rules; each shows its tip on failure.
    static bool CheckEmailValid(std::string_view email);
    static bool CheckPasswordValid(std::string_view password1, std::string_view password2, bool check_2);

    // The gate of the title tap.
    void CheckAcountInfo();

    // The bind dialog.
    void ShowBind(bool can_cancel);
    void OnClickCheckYinSi();
    void OnClickRegistBindAcount();
    void CancelBind();
    void OnClickSkipRegist() {}
    Routine Bind(std::string email, std::string password);
    void TipLogin_GoToLogin();
    void TipLogin_Cancel();

    // The login dialog.
    void ShowLogin(bool can_cancel);
    // The save-sync dialog's way to the login: the stored e-mail and, on channel builds, the stored password go into
    // the inputs (the password drawn masked); the dialog can be left.
    void ShowLoginFilled(const std::string& email, const std::string& password);
    void CancelLogin();
    void OnClickLoginGoToRegist();
    void OnClickLogin();
    Routine LoginAsyc(std::string email, std::string password);
    // Channel builds: the channel user id as the e-mail, the channel-account password from the settings.
    Routine LoginOrBindAsyc(std::string email, std::string password);
    static std::string ChannelPassword();
    void OnClickConfirmLoadAll();

    // Password change.
    void ShowChangePasswordDlg();
    void OnClickCancelModifyPassword();
    void OnClickConfirmModifyPassword();
    Routine ModifyPassword(std::string pre_pass, std::string new_pass);

    // Password reset, by eight characters of the ID number.
    void ShowResetPassword();
    void OnClickCancelResetPassword();
    void OnClickConfirmResetPassword();
    Routine ResetPasswordAsyc(std::string sfz, std::string email, std::string new_pass);
    void NotifyResetPassword(bool is_success);

    // The e-mail of an order.
    void ShowCheckEmail();
    void OnClickCloseCheckEmail();
    void OnClickConfirmeCheckEmail();
    Routine CheckEmailAsyc(std::string order, std::string sfz);
    void NotifyCheckEmail(bool is_suc, const std::string& email);

    // Deletion, with the eight characters typed; the whole stored number goes to the server.
    Routine UnregAccount(std::string sfz);

    // Development hooks that no button reaches. The first binds straight from the bind dialog's inputs, with no form
    // rules and no trimming; the second logs in or binds the test identity of the settings "account_test_user" and
    // "account_test_password", and does nothing while either is empty.
    void TestBind();
    void TestLoginOrBind();

    bool _is_yinsi_checked = false;
    bool _login_ing = false;

    Ref<Object> _regist_bind_dlg, _tip_login_dlg, _login_dlg, _tip_logintoomuch_dlg, _waiting_panel;
    Ref<Label> _regist_dlg_title;
    Ref<InputField> _input_regist_email, _input_regist_password1, _input_regist_password2;
    Ref<Object> _regist_cancel_btn, _regist_quickgame_btn, _yinsi_check;
    Ref<InputField> _input_login_email, _input_login_password;
    Ref<Object> _login_cancel_btn, _login_goto_regist_btn;
    // Shared with the check-in: the update-required dialog, when there is one.
    Ref<Object> _tip_update_dlg;

    Ref<Object> _modify_pass_dlg;
    Ref<InputField> _input_modify_pass, _input_modify_newpass1, _input_modify_newpass2;
    Ref<Object> _reset_password_dlg;
    Ref<InputField> _reset_password_sfz, _reset_password_email, _reset_password_newpassword,
        _reset_password_newpassword_confirm;
    Ref<Object> _check_email_dlg, _forget_email_btn;
    Ref<InputField> _check_email_order, _check_email_sfz;
    Ref<Label> _check_email_result;

private:
    void OnCreate() override;
    void OnStart() override;
    void BuildDialogs();
    void ShowWaiting(bool shown);
    static bool SendsPlatform();
};
