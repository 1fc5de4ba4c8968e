/*
 * Runs the dialog in which a player types a redeem code. Opening it clears what the last attempt
 * left, confirming starts a routine that waits for gift_card's check, and the shared result then
 * decides between a refusal line and added diamonds. The dialog closes itself only after a
 * success, so a refused code stays in the input for correction.
 */
#include "shop/redeem/dui_huan_control.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "shop/redeem/gift_card_check.h"
#include "ui/theme/theme.h"

void DuiHuanControl::OnCreate() {
    _duihuan_dlg =
        &theme::Dialog(
             "redeem", "ui_redeem_title", [this] { OnClickCloseDuiHuan(); }, theme::Paragraph("ui_redeem_help"),
             theme::Input("redeem_input", "ui_redeem_hint", kInputLimit).Bind(_duihuan_input),
             theme::StatusLine(
                 {theme::Caption("ui_redeem_waiting").Name("redeem_waiting").Hidden().Bind(_duihuan_waiting),
                  theme::Body().Name("redeem_refusal").Tint(theme::kBad).Hidden().Bind(_duihuan_refusal)}),
             theme::Buttons(theme::QuietButton("redeem_cancel", "ui_redeem_cancel", [this] { OnClickCloseDuiHuan(); }),
                            theme::Button("redeem_confirm", "ui_redeem_confirm", [this] { ConfirmDuiHuan(); })))
             .Build(Canvas::Layer(CanvasLayer::Popups));
}

void DuiHuanControl::OnClickDuiHuan() {
    _duihuan_input->SetText("");
    _duihuan_waiting->SetActive(false);
    ShowRefusal(*_duihuan_refusal, {});
    Utils::PopupDialog(*_duihuan_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
    _duihuan_input->Focus();
}

void DuiHuanControl::OnClickCloseDuiHuan() {
    _duihuan_dlg->SetActive(false);
}

// An empty input is ignored without a tip. The service is tested before the routine starts, so a
// missing one costs no waiting.
void DuiHuanControl::ConfirmDuiHuan() {
    const std::string code = _duihuan_input->text();
    if (code.empty()) return;
    if (!gift_card::HasService()) return Utils::ShowTip(text::Get("tip_giftcard_unavailable"));
    Start(StartDuiHuan(code));
}

// Takes the code by value, because the caller's string is gone once the routine has been
// suspended.
Routine DuiHuanControl::StartDuiHuan(std::string code) {
    // The code is a voucher: it never reaches the log.
    LogDebug("a redeem code goes to be checked");
    Utils::ShowWaiting(true);
    _duihuan_waiting->SetActive(true);
    ShowRefusal(*_duihuan_refusal, {});
    auto result = std::make_shared<GiftCardResult>();
    co_await gift_card::CheckGiftCardCode(std::move(code), result);
    // Runs after the check whatever its outcome, or the waiting display would stay up after a
    // refusal.
    Utils::ShowWaiting(false);
    _duihuan_waiting->SetActive(false);
    ShowRefusal(*_duihuan_refusal, result->refusal);
    // A success that carries no diamonds adds nothing and leaves the dialog open.
    if (result->success && result->diamond > 0) {
        Utils::ShowTip(text::Get("tip_giftcard_code_success") + "x" + std::to_string(result->diamond));
        DataControl::Instance()->AddDiamond(result->diamond);
        OnClickCloseDuiHuan();
    }
}
