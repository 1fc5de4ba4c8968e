#include "online/options/option_control.h"

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "core/widgets/panel_effects.h"
#include "core/widgets/tip_control.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/timing.h"
#include "platform/system/application.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets/label.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "ui/theme/theme.h"
#include "world/avatar/joy_stick_control.h"

namespace {

constexpr int kSavingFrameRate = 30, kFullFrameRate = 60;
constexpr size_t kLongIdLength = 30, kShownIdLength = 23;
constexpr size_t kIdDigits = 8;
// The joystick's home, left or right, from the middle of the screen's foot; it is built on the left.
constexpr float kJoystickHomeX = 900;

void Show(theme::Selectable* mark, bool on) {
    if (mark) mark->SetSelected(on);
}

}  // namespace

void OptionControl::OnCreate() {
    BuildScreen();
    BuildAccountDialogs();
    BuildDialogs();
}

bool OptionControl::IsChannelBuild() {
    const TestBed& build = *TestBed::Instance();
    const RunningPlatform platform = application::Platform();
    const bool android =
        platform == RunningPlatform::Android || (platform == RunningPlatform::Editor && build._android_editor);
    return android && build._android_platform != eAndroidPlatform::Tap;
}

// Brings the screen in line with the store, writing nothing back.
void OptionControl::OnStart() {
    if (JoyStickControl* joystick = JoyStickControl::Instance()) _control = joystick->_joystick_p;
    for (auto [mark, on] : {std::pair{&_sound_inside, _sound_open},
                            {&_music_inside, _music_open},
                            {&_hidepeizhuang_inside, _hidepeizhuang},
                            {&_jianhuatexiao_inside, _jianhuatexiao},
                            {&_hidedamageshow_inside, _hidedamageshow},
                            {&_right_joystick_inside, _right_joystick},
                            {&_powersave_inside, _powersave},
                            {&_autofenjie_inside, _autofenjie},
                            {&_autolock_inside, _autolock}}) {
        Show(*mark, on);
    }
    if (!DataControl::IsSoundOn()) DoChangeSound(false);
    if (!DataControl::IsMusicOn()) DoChangeMusic(false);
    DoControlSet(DataControl::GetControlSet(), false);
    if (DataControl::IsHidePeiZhuang()) DoChangeHidePeiZhuang(false);
    if (DataControl::IsJianHuaTeXiao()) DoChangeJianHuaTeXiao(false);
    if (DataControl::IsHideDamageShow()) DoChangeHideDamageShow(false);
    if (DataControl::IsRightJoyStick()) DoChangeRightJoystick(false);
    if (DataControl::IsPowerSave()) {
        DoChangePowerSave(false);
    } else {
        application::SetFrameRateCap(kFullFrameRate);
    }
    if (DataControl::IsAutoFenJie()) DoChangeAutoFenJie(false);
    if (!DataControl::IsAutoLock()) DoChangeAutoLock(false);

    _sfz_btn->SetActive(DataControl::Instance()->CnOrEn());
    // Without a store page to rate the game on, the link looks as spent as it is; it still says why.
    if (ButtonState* review = _review_btn->Get<ButtonState>())
        review->SetAvailable(!DataControl::GetReviewUrl().empty());
    if (IsChannelBuild()) {
        _review_btn->SetActive(false);
        _editinfo_btn->SetActive(false);
        _manual_save_btn->SetAvailable(false);
    }
    SetManualUploadCount(kManualUploads);
    SetNetworkState(false);
    SetOptionUUID();
}

void OptionControl::Open() {
    SetOptionUUID();
    Utils::PopupDialog(*_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void OptionControl::Close() {
    _dlg->SetActive(false);
}

// The switches.

void OptionControl::DoChangeSound(bool save_back) {
    _sound_open = !_sound_open;
    Show(_sound_inside, _sound_open);
    // The effects fall silent through the store's flag, which the sound manager reads.
    if (save_back) DataControl::SetSoundOn(_sound_open);
    if (!_sound_open) SoundManager::Instance()->StopWalk();
}

void OptionControl::DoChangeMusic(bool save_back) {
    _music_open = !_music_open;
    Show(_music_inside, _music_open);
    if (save_back) DataControl::SetMusicOn(_music_open);
    _music_open ? SoundManager::Instance()->ResumeBackGround() : SoundManager::Instance()->StopBackGround();
}

void OptionControl::DoChangeHidePeiZhuang(bool save_back) {
    _hidepeizhuang = !_hidepeizhuang;
    Show(_hidepeizhuang_inside, _hidepeizhuang);
    if (save_back) DataControl::SetHidePeiZhuang(_hidepeizhuang);
    _hide_peizhuang_changed.Emit(_hidepeizhuang);
}

void OptionControl::DoChangeJianHuaTeXiao(bool save_back) {
    _jianhuatexiao = !_jianhuatexiao;
    Show(_jianhuatexiao_inside, _jianhuatexiao);
    if (save_back) DataControl::SetJianHuaTeXiao(_jianhuatexiao);
}

void OptionControl::DoChangeHideDamageShow(bool save_back) {
    _hidedamageshow = !_hidedamageshow;
    Show(_hidedamageshow_inside, _hidedamageshow);
    if (save_back) DataControl::SetHideDamageShow(_hidedamageshow);
}

void OptionControl::DoChangeRightJoystick(bool save_back) {
    _right_joystick = !_right_joystick;
    Show(_right_joystick_inside, _right_joystick);
    if (save_back) DataControl::SetRightJoyStick(_right_joystick);
    // The map's bottom blocks change sides, and the joystick with them.
    if (TalkManager* talk = TalkManager::Instance()) talk->PlaceBottomBlocks();
    if (_control) _control->object().position.x = _right_joystick ? 2 * kJoystickHomeX : 0;
}

void OptionControl::DoChangePowerSave(bool save_back) {
    _powersave = !_powersave;
    Show(_powersave_inside, _powersave);
    if (save_back) DataControl::SetPowerSave(_powersave);
    application::SetFrameRateCap(_powersave ? kSavingFrameRate : kFullFrameRate);
}

void OptionControl::DoChangeAutoFenJie(bool save_back) {
    _autofenjie = !_autofenjie;
    Show(_autofenjie_inside, _autofenjie);
    if (save_back) DataControl::SetAutoFenJie(_autofenjie);
}

void OptionControl::DoChangeAutoLock(bool save_back) {
    _autolock = !_autolock;
    Show(_autolock_inside, _autolock);
    if (save_back) DataControl::SetAutoLock(_autolock);
}

void OptionControl::DoControlSet(int set_index, bool save) {
    if (set_index < kJoystickClick || set_index > kClickOnly) set_index = kJoystickClick;
    _control_set_index = set_index;
    for (int i = 0; i < std::ssize(_joystick_click_insides); ++i) Show(_joystick_click_insides[i], i == set_index);
    if (_control) {
        _control->object().SetActive(set_index != kClickOnly);
        if (set_index == kJoystickOnly) _control->_target_alpha = 0.1f;
        if (set_index == kJoystickClick) {
            _control->object().position = {_right_joystick ? 2 * kJoystickHomeX : 0, 0, 0};
            _control->_target_alpha = 1;
        }
    }
    if (save) DataControl::SetControlSet(set_index);
}

// The account.

void OptionControl::SetOptionUUID() {
    const std::string uuid = DataControl::GetUUID();
    if (uuid.size() > kLongIdLength) _uid->SetText("[" + uuid.substr(0, kShownIdLength) + "]");
    const std::string email = DataControl::GetEmail();
    const bool bound = !email.empty();
    _email->SetText(bound ? email : text::Get("ui_unbind_email"));
    _bind_btn->SetActive(!bound);
    _account_option_btn->SetActive(bound && !IsChannelBuild());
}

void OptionControl::SetNetworkState(bool is_valid) {
    _netstates[0]->SetActive(is_valid);
    _netstates[1]->SetActive(!is_valid);
}

void OptionControl::SetManualUploadCount(int manual_count) {
    _manul_count = manual_count;
    _manual_save_label->SetText(text::Format("ui_manual_label", manual_count));
    _manual_save_btn->SetAvailable(manual_count > 0 && !IsChannelBuild());
}

void OptionControl::OnClickManualUploadSave() {
    if (_manul_count <= 0) return Utils::ShowTip(text::Get("tip_manual_count_over"));
    Utils::ShowWaiting(true);
    // With no upload under way the waiting dialog must not stay.
    if (_start_manual_upload()) return;
    // Offline, the time is not known and nothing may go up: the player is told so.
    ManualUploadSaveOver(
        text::Get(OfflineManager::Instance()->ServerValid() ? "tip_unknown_error" : "tip_network_invalid"));
}

void OptionControl::ManualUploadSaveOver(const std::string& save_result) {
    Utils::ShowTip(save_result);
    Utils::ShowWaiting(false);
}

void OptionControl::OnClickBind() {
    _bind_asked.Emit(true);
}

void OptionControl::OnClickShowAccountOption() {
    Utils::PopupDialog(*_account_option_panel);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void OptionControl::OnClickCloseAccountOption() {
    _account_option_panel->SetActive(false);
}

void OptionControl::OnClickRelogin() {
    _login_asked.Emit(true);
}

void OptionControl::OnClickChangePassword() {
    OnClickCloseAccountOption();
    _change_password_asked.Emit();
}

void OptionControl::OnClickZhuXiao() {
    OnClickCloseAccountOption();
    _unreg_account_v->SetText(DataControl::GetEmail());
    _unreg_password->SetText("");
    _unreg_sfz8->SetText("");
    Utils::PopupDialog(*_zhuxiao_dlg);
}

void OptionControl::OnClickCloseZhuXiao() {
    _zhuxiao_dlg->SetActive(false);
}

void OptionControl::OnClickConfirmZhuXiao() {
    if (_unreg_password->text() != DataControl::GetPassword()) {
        return Utils::ShowTip(text::Get("tip_orig_password_wrong"));
    }
    const std::string id_number = _stored_id_number();
    const std::string typed = _unreg_sfz8->text();
    if (id_number.size() < kIdDigits || typed != id_number.substr(id_number.size() - kIdDigits)) {
        return Utils::ShowTip(text::Get("tip_resetpassword_sfz8"));
    }
    _unregister_asked.Emit(typed);
}

void OptionControl::OnClickLogout() {
    OnClickCloseAccountOption();
    Utils::PopupDialog(*_tip_logout_dlg);
}

void OptionControl::OnClickCloseTipLogout() {
    _tip_logout_dlg->SetActive(false);
}

void OptionControl::OnClickConfirmLogout() {
    Utils::Instance()->Start(LogoutAsyc(), *this);
}

Routine OptionControl::LogoutAsyc() {
    Utils::ShowBlackMask(1);
    DataControl::ClearAllData();
    co_await RealSeconds(0.5f);
    TitleControl::_skip_title = false;
    application::Quit();
}

void OptionControl::OnClickHome() {
    Utils::Instance()->Start(HomeAsyc(), *this);
}

Routine OptionControl::HomeAsyc() {
    TitleControl::_skip_title = false;
    Utils::ShowBlackMask(2);
    co_await RealSeconds(0.5f);
    scene::Reload();
}

// The redeem code.

void ShowRefusal(Label& line, const std::string& refusal) {
    // The line takes its room only when its words come, as the tip that said them fades, so that the refusal is
    // not read twice at once and the dialog never stands with an empty line in it.
    line.CancelCalls();
    line.object().SetActive(false);
    if (refusal.empty()) return;
    line.SetText(text::Get(refusal));
    line.CallLater(TipControl::kHeld * timing::Scale(), [&line] {
        line.object().alpha = 0;
        line.object().SetActive(true);
        tween::FadeTo(line.object(), 1, 0.3f);
    });
}

void OptionControl::OnClickDuiHuan() {
    _duihuan_input->SetText("");
    _duihuan_waiting->SetActive(false);
    ShowRefusal(*_duihuan_refusal, {});
    Utils::PopupDialog(*_duihuan_dlg);
    _duihuan_input->Focus();
}

void OptionControl::OnClickDuiHuanClose() {
    _duihuan_dlg->SetActive(false);
}

void OptionControl::ConfirmDuiHuan() {
    const std::string code = _duihuan_input->text();
    if (code.empty() || _duihuan_waiting->active()) return;
    Start(DuiHuanAsyc(code));
}

Routine OptionControl::DuiHuanAsyc(std::string code) {
    // The code is a voucher: it never reaches the log.
    LogDebug("a redeem code goes to be checked");
    auto result = std::make_shared<GiftCardResult>();
    if (!_check_gift_card) {
        Utils::ShowTip(text::Get("tip_giftcard_unavailable"));
        co_return;
    }
    _duihuan_waiting->SetActive(true);
    ShowRefusal(*_duihuan_refusal, {});
    co_await _check_gift_card(std::move(code), result);
    _duihuan_waiting->SetActive(false);
    ShowRefusal(*_duihuan_refusal, result->refusal);
    if (result->success && result->diamond > 0) {
        Utils::ShowTip(text::Get("tip_giftcard_code_success") + "x" + std::to_string(result->diamond));
        DataControl::Instance()->AddDiamond(result->diamond);
        OnClickDuiHuanClose();
    }
}

void OptionControl::CancelDuiHuan() {
    _duihuan_waiting->SetActive(false);
    _duihuan_dlg->SetActive(false);
}

// The rest.

void OptionControl::OnClickReview() {
    const std::string url = DataControl::GetReviewUrl();
    if (url.empty() || !application::OpenUrl(url)) Utils::ShowTip(text::Get("tip_no_review_page"));
}

void OptionControl::OnClickOpenShouCe() {
    Utils::PopupDialog(*_shouce_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void OptionControl::OnClickCloseShouCe() {
    _shouce_dlg->SetActive(false);
}
