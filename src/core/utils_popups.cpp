/*
 * Builds the tip layer, the dialogs and the black mask once, then shows and hides them on request.
 * The static calls start routines on the Utils object, which wait for a delay or the end of the
 * frame before touching anything. Tips all pass through FloatTip, which also plays the sound and
 * emits TipShown. BuildPopups has to run first, since the other methods use the objects it stores
 * without checking them.
 */
#include "core/sound_manager.h"
#include "core/utils.h"
#include "core/widgets/tip_control.h"
#include "platform/base/log.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

namespace {

constexpr float kFadeSeconds = 0.25f;

TipControl& FloatTip(const Template& kind, const std::string& words, Picture icon) {
    TipControl& tip = *Utils::QuickInstantiate(kind, *Utils::Instance()->_tip_dlg).Get<TipControl>();
    tip.Setup(words, std::move(icon));
    SoundManager::Instance()->PlaySound("tip");
    Utils::TipShown().Emit(words);
    return tip;
}

View Spinner() {
    return Icon(Picture("Core/Waiting"), 140).AlignSelf(Align::Centre).Then([](Object& spinner) {
        // Real time keeps the spinner turning whatever the game's time scale is.
        tween::RotateBy(spinner, {0, 0, -360}, 1.6f).Loop().OnRealTime();
    });
}

}  // namespace

void Utils::BuildPopups() {
    _tip_obj = View::Of<TipControl>().Name("tip");
    _tip_buff_obj = View::Of<TipControl>(true).Name("tip");
    _tip_dlg = &Stack().Name("tips").Cover().With<TipStack>().Build(Canvas::Layer(CanvasLayer::Tips));

    const Action cancel = [this] { OnClickCancelWait(); };
    _wait_dlg = &theme::Dialog("waiting", "ui_waiting_title", cancel, Spinner(), theme::Message("ui_waiting_message"),
                               theme::Buttons(theme::QuietButton("waiting_cancel", "ui_waiting_cancel", cancel)))
                     .Build(Canvas::Layer(CanvasLayer::Popups));
    _offline_tip_dlg =
        &theme::Dialog("offline", "ui_offline_title", CloseOfflineTipDlg, theme::Message("ui_offline_message"),
                       theme::Buttons(theme::Button("offline_ok", "ui_offline_ok", CloseOfflineTipDlg)))
             .Build(Canvas::Layer(CanvasLayer::Popups));
    _black_mask = &Icon(Picture::Solid())
                       .Name("black_mask")
                       .Tint(kBlack)
                       .Cover()
                       .BlockTouches()
                       .Hidden()
                       .Build(Canvas::Layer(CanvasLayer::Mask));
}

void Utils::ShowTip(std::string tip, float delay) {
    Instance()->Start(ShowTipDelay(std::move(tip), delay, kBlack));
}

void Utils::ShowTip(std::string tip, Color color) {
    Instance()->Start(ShowTipDelay(std::move(tip), 0, color));
}

Routine Utils::ShowTipDelay(std::string tip, float delay, Color color) {
    if (delay > 0) co_await Seconds(delay);
    TipControl& shown = FloatTip(Instance()->_tip_obj, tip, {});
    // Black is the mark for "no colour given", which is what the overload with a delay passes.
    if (color != kBlack) shown.SetColor(color);
}

void Utils::ShowTipBuff(Picture tex, std::string name) {
    FloatTip(Instance()->_tip_buff_obj, name, std::move(tex));
}

Signal<const std::string&>& Utils::TipShown() {
    static Signal<const std::string&> signal;
    return signal;
}

void Utils::PopupDialog(Object& dlg, bool no_alpha_change, bool no_outback, bool no_scale) {
    Instance()->Start(PopupDialogAsyc(&dlg, no_alpha_change, no_outback, no_scale));
}

// Waits out the frame, activates the dialog, then starts its fade and scale side by side. The
// flags drop the fade, the overshoot or the scaling.
Routine Utils::PopupDialogAsyc(Ref<Object> dlg, bool no_alpha_change, bool no_outback, bool no_scale) {
    co_await EndOfFrame();
    // The dialog may have been destroyed during the wait.
    if (!dlg) co_return;
    dlg->SetActive(true);
    // Activating can run code that destroys the dialog, so it is checked again. An object without
    // a Widget is shown but not animated.
    if (!dlg || !dlg->Get<Widget>()) co_return;

    if (!no_alpha_change) {
        dlg->alpha = 0.1f;
        tween::FadeTo(*dlg, 1, kFadeSeconds);
    }
    if (no_scale) {
        dlg->scale = Vec3(1);
        co_return;
    }
    // With the overshoot the dialog shrinks from 1.1 to its size; without it, it grows from 0.9.
    const float from = no_outback ? 0.9f : 1.1f;
    dlg->scale = {from, from, 1};
    // The tween runs on game time, so its length is multiplied by the time scale: at scale 2 it
    // gets 0.4 game seconds, which pass in 0.2 real ones.
    tween::ScaleTo(*dlg, Vec3(1), 0.2f * timing::Scale(), no_outback ? Ease::OutSine : Ease::OutBack);
}

void Utils::LaterSetObjectActive(Object& go, bool is_active, float delay) {
    Instance()->Start(LaterSetObjectActiveAsyc(&go, is_active, delay), go);
}

Routine Utils::LaterSetObjectActiveAsyc(Ref<Object> go, bool is_active, float delay) {
    // A delay of zero or less makes the change without waiting.
    if (delay > 0) co_await Seconds(delay);
    go->SetActive(is_active);
}

void Utils::ShowBlackMask(float time) {
    LogDebug("ShowBlackMask");
    Instance()->Start(Instance()->ShowBlackMaskAsyc(time));
}

Routine Utils::ShowBlackMaskAsyc(float time) {
    _black_mask->SetActive(true);
    // Over the title screen the mask is opaque from the first moment, and the fade that follows
    // changes nothing. Elsewhere it darkens from clear.
    _black_mask->alpha = _showing_title() ? 1 : 0;
    tween::FadeTo(*_black_mask, 1, kFadeSeconds);
    LogDebug("Black Waittime:{}", time);
    // The fade to black is part of this wait, so a `time` of 1 leaves about 0.75 seconds of full
    // black.
    co_await Seconds(time);
    tween::FadeTo(*_black_mask, 0, kFadeSeconds);
    // Slightly longer than the fade of 0.25 seconds, so the mask is not switched off, and touches
    // let through, before it has cleared.
    co_await Seconds(0.3f);
    _black_mask->SetActive(false);
}

void Utils::ShowWaiting(bool is_show) {
    Utils& utils = *Instance();
    // A wait that ends in the frame in which it began must not pop up afterwards, with nothing left to close it.
    utils._wait_popup.Stop();
    if (is_show) {
        // The handle is kept so that the next call can stop a popup that is still waiting for the
        // end of the frame.
        utils._wait_popup = utils.Start(PopupDialogAsyc(utils._wait_dlg));
    } else {
        utils._wait_dlg->SetActive(false);
    }
}

void Utils::OnClickCancelWait() {
    ShowWaiting(false);
}

void Utils::ShowOfflineTipDlg() {
    // The exchange sets the flag and returns its old value, so only the first call gets through.
    if (!std::exchange(Instance()->_offline_tip_showed, true)) PopupDialog(*Instance()->_offline_tip_dlg);
}

void Utils::CloseOfflineTipDlg() {
    Instance()->_offline_tip_dlg->SetActive(false);
}

Routine Utils::ShowTutorial() {
    co_await Seconds(3);
}

void Utils::OnClickCloseTutorial() {
    if (_tutorial) _tutorial->SetActive(false);
}

void Utils::OnCloseIos6Dlg() {
    if (_ios6_dlg) _ios6_dlg->SetActive(false);
}
