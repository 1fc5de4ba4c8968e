#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"

class ButtonState;
class InputField;
class Label;
class PanelAlphaTo;
namespace theme {
class Selectable;
}

// Under a dialog's fields: the refusal, when there was one; none hides the line.
void ShowRefusal(Label& line, const std::string& refusal);

// What a redeem code brought, as the code check reports it.
struct GiftCardResult {
    bool success = false;
    int diamond = 0;
    // The text key of the refusal that the check showed as a tip, if it showed one. The dialog keeps it in view, as
    // the tip soon fades.
    std::string refusal;
};

// What the options screen asks of the account and cloud services, and tells them. Where nothing is connected the
// answer is "there is no such system".
struct OptionLinks {
    // The bind and login dialogs, with a cancel button when true; the password change.
    Signal<bool> _bind_asked, _login_asked;
    Signal<> _change_password_asked;
    // The deletion request, with the last eight characters of the ID number. On success it clears the device.
    Signal<const std::string&> _unregister_asked;
    // The real-name and edit-info buttons.
    Signal<> _real_name_asked, _edit_info_asked;
    // Starts a manual cloud upload, which ends in `ManualUploadSaveOver`; false when it cannot start.
    std::function<bool()> _start_manual_upload = [] { return false; };
    // The stored ID number (sfz), kept with the secrets.
    std::function<std::string()> _stored_id_number = [] { return std::string(); };
    // Checks a redeem code and fills the result; it shows its own refusals.
    std::function<Routine(std::string code, std::shared_ptr<GiftCardResult> result)> _check_gift_card;
    // The outfit pieces are hidden, or shown again.
    Signal<bool> _hide_peizhuang_changed;
};

// The options screen: ten options that the rest of the game reads, the account and its cloud save, a redeem code,
// the store-review link, the handbook, and the way home to the title.
// PeiZhuang: outfit pieces. JianHuaTeXiao: simple effects. FenJie: dismantling. ZhuXiao: deleting the account.
// DuiHuan: redeeming. ShouCe: the handbook.
class OptionControl : public Singleton<OptionControl>, public OptionLinks {
public:
    enum ControlSet { kJoystickClick = 0, kJoystickOnly = 1, kClickOnly = 2 };
    static constexpr int kManualUploads = 2;

    OptionControl() { inst = this; }

    bool IsJianHuaTeXiao() const { return _jianhuatexiao; }
    bool IsHideDamageShow() const { return _hidedamageshow; }
    bool IsAutoFenJie() const { return _autofenjie; }
    int GetControlSetIndex() const { return _control_set_index; }

    void Open();
    void Close();

    void SetNetworkState(bool is_valid);
    void SetOptionUUID();
    void SetManualUploadCount(int manual_count);
    void ManualUploadSaveOver(const std::string& save_result);

    void OnClickHome();
    void OnClickBind();

    void OnChangeSound() { DoChangeSound(true); }
    void OnChangeMusic() { DoChangeMusic(true); }
    void OnChangeHidePeiZhuang() { DoChangeHidePeiZhuang(true); }
    void OnChangeJianHuaTeXiao() { DoChangeJianHuaTeXiao(true); }
    void OnChangeHideDamageShow() { DoChangeHideDamageShow(true); }
    void OnChangeRightJoystick() { DoChangeRightJoystick(true); }
    void OnChangePowerSave() { DoChangePowerSave(true); }
    void OnChangeAutoFenJie() { DoChangeAutoFenJie(true); }
    void OnChangeAutoLock() { DoChangeAutoLock(true); }
    void OnClickControlSet_JoystickClick() { DoControlSet(kJoystickClick, true); }
    void OnClickControlSet_JoystickOnly() { DoControlSet(kJoystickOnly, true); }
    void OnClickControlSet_ClickOnly() { DoControlSet(kClickOnly, true); }

    void OnClickShowAccountOption();
    void OnClickCloseAccountOption();
    void OnClickRelogin();
    void OnClickChangePassword();
    void OnClickZhuXiao();
    void OnClickCloseZhuXiao();
    void OnClickConfirmZhuXiao();
    void OnClickLogout();
    void OnClickCloseTipLogout();
    void OnClickConfirmLogout();

    void OnClickManualUploadSave();

    void OnClickDuiHuan();
    void OnClickDuiHuanClose();
    void ConfirmDuiHuan();
    void CancelDuiHuan();

    void OnClickReview();
    void OnClickOpenShouCe();
    void OnClickCloseShouCe();

    // The live values, brought in line with the store at every scene load.
    bool _sound_open = true, _music_open = true;
    int _control_set_index = kJoystickClick;
    bool _hidepeizhuang = false, _jianhuatexiao = false, _hidedamageshow = false, _right_joystick = false;
    bool _powersave = false, _autofenjie = false, _autolock = true;
    int _manul_count = kManualUploads;

    Ref<Object> _dlg;
    Ref<theme::Selectable> _sound_inside, _music_inside, _hidepeizhuang_inside, _jianhuatexiao_inside,
        _hidedamageshow_inside, _right_joystick_inside, _powersave_inside, _autofenjie_inside, _autolock_inside;
    std::vector<Ref<theme::Selectable>> _joystick_click_insides;
    // The on-screen joystick, set by the map's controls.
    Ref<PanelAlphaTo> _control;
    std::vector<Ref<Object>> _netstates;  // online, offline
    Ref<Label> _uid, _email, _manual_save_label, _unreg_account_v;
    Ref<Object> _bind_btn, _account_option_btn, _relogin_btn, _review_btn, _editinfo_btn, _sfz_btn;
    Ref<Object> _account_option_panel, _tip_logout_dlg, _zhuxiao_dlg, _duihuan_dlg, _duihuan_waiting, _shouce_dlg;
    Ref<InputField> _unreg_password, _unreg_sfz8, _duihuan_input;
    Ref<Label> _duihuan_refusal;  // why the last code was refused, while the tip that said so has faded
    Ref<ButtonState> _manual_save_btn;

private:
    void OnCreate() override;
    void OnStart() override;

    // option_screen.cpp
    void BuildScreen();
    void BuildAccountDialogs();
    void BuildDialogs();

    void DoChangeSound(bool save_back);
    void DoChangeMusic(bool save_back);
    void DoChangeHidePeiZhuang(bool save_back);
    void DoChangeJianHuaTeXiao(bool save_back);
    void DoChangeHideDamageShow(bool save_back);
    void DoChangeRightJoystick(bool save_back);
    void DoChangePowerSave(bool save_back);
    void DoChangeAutoFenJie(bool save_back);
    void DoChangeAutoLock(bool save_back);
    void DoControlSet(int set_index, bool save);
    // On Android in a channel build, whose store brings its own account.
    static bool IsChannelBuild();

    Routine LogoutAsyc();
    Routine HomeAsyc();
    Routine DuiHuanAsyc(std::string code);
};
