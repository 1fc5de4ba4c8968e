/*
 * Builds three prompts and opens the store page from their confirm buttons. The review dialog
 * opens after a delay and outside battle, and both of its buttons start the same delayed payout,
 * which moves a state held by DataControl from none to pending to paid. The gift dialog pays
 * directly as it closes, without that state. The comment request depends on a random draw and its
 * own shown flag.
 */
#include "online/review/review_dlg.h"

#include "combat/battle_control.h"

#include "core/data_control.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/system/application.h"
#include "ui/theme/theme.h"

namespace {

View DiamondLine(Words words) {
    return theme::Line(Icon(theme::DiamondIcon(), 64), theme::Body(std::move(words)).Grow()).AlignItems(Align::Centre);
}

}  // namespace

void ReviewDlg::OnCreate() {
    Object& dialogs = Canvas::Layer(CanvasLayer::Dialogs);
    _dlg = &theme::Dialog(
                "review", "ui_review_title", [this] { OnClickClose(); }, theme::Paragraph("ui_review_text"),
                DiamondLine("ui_review_reward"),
                theme::Buttons(theme::QuietButton("review_later", "ui_review_later", [this] { OnClickClose(); }),
                               theme::Button("review_go", "ui_review_go", [this] { OnClickGoToReview(); })))
                .Build(dialogs);
    _v2_gift = &theme::Dialog(
                    "review_gift", "ui_review_gift_title", [this] { CloseGift(); },
                    theme::Paragraph("ui_review_gift_text"), DiamondLine("ui_review_reward"),
                    theme::Buttons(theme::Button("review_gift_go", "ui_review_go", [this] { OnClickGiftReview(); })))
                    .Build(dialogs);
    _req_comment_dlg =
        &theme::Dialog(
             "comment", "ui_comment_title", [this] { OnCloseReqComment(); }, theme::Paragraph("ui_comment_text"),
             theme::Buttons(theme::QuietButton("comment_later", "ui_review_later", [this] { OnCloseReqComment(); }),
                            theme::Button("comment_go", "ui_comment_go", [this] { OnConfirmReqComment(); })))
             .Build(dialogs);
}

void ReviewDlg::OpenStorePage() {
    const std::string url = DataControl::GetReviewUrl();
    // An empty address skips the OpenUrl call. Failure is only logged, so callers still close
    // their dialog and any reward still goes through.
    if (url.empty() || !application::OpenUrl(url)) LogWarning("no store page to open for a review");
}

void ReviewDlg::ShowReview(float delay) {
    if (DataControl::GetReviewed()) return;
    Start(ShowReviewAsyc(delay));
}

Routine ReviewDlg::ShowReviewAsyc(float delay) {
    co_await Seconds(delay);
    // Nor does it open over a battle that has begun meanwhile: it waits for the map.
    while (BattleControl::Instance()->InBattle()) co_await Seconds(0.5f);
    // Another trigger may have opened it meanwhile.
    if (DataControl::GetReviewed()) co_return;
    // Set on opening rather than on a button press, so the dialog does not return whichever button
    // the player picks.
    DataControl::SetReviewed();
    Utils::PopupDialog(*_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void ReviewDlg::OnClickGoToReview() {
    Utils::Instance()->Start(GetReviewDiamondAsyc(), *this);
    OpenStorePage();
    _dlg->SetActive(false);
}

// Declining earns the reward too; only the visit to the store page is left out.
void ReviewDlg::OnClickClose() {
    Utils::Instance()->Start(GetReviewDiamondAsyc(), *this);
    _dlg->SetActive(false);
}

Routine ReviewDlg::GetReviewDiamondAsyc() {
    // Only from none: a second press must not make a paid reward pending again.
    if (DataControl::GetReviewDiamondState() == kNone) DataControl::SetReviewDiamondState(kPending);
    // Pressing at 0 s and again at 1 s starts two routines: the first pays 300 at 3 s and sets
    // kPaid, and the second finds kPaid at 4 s and adds nothing.
    co_await Seconds(3);
    CheckGetReviewDiamond();
}

void ReviewDlg::CheckGetReviewDiamond() {
    if (DataControl::GetReviewDiamondState() != kPending) return;
    DataControl::SetReviewDiamondState(kPaid);
    DataControl::Instance()->AddDiamond(kReviewDiamonds);
}

void ReviewDlg::ShowGift() {
    Utils::PopupDialog(*_v2_gift);
    SoundManager::Instance()->PlaySound("PopWindow");
}

// Both the close action and the store button pass through here, so the payment is made in this one
// place.
void ReviewDlg::CloseGift() {
    _v2_gift->SetActive(false);
    DataControl::Instance()->AddDiamond(kReviewDiamonds);
}

void ReviewDlg::OnClickGiftReview() {
    CloseGift();
    OpenStorePage();
}

void ReviewDlg::ReqComment() {
    if (_in_review() || DataControl::HasShowCommentGift()) return;
    // A draw of 0.15 goes on and 0.2 stops here. A failed draw leaves the shown flag unset, so a
    // later call can draw again.
    if (Random::Cosmetic().Value() >= kCommentChance) return;
    Start(ReqCommentAsyc());
}

Routine ReviewDlg::ReqCommentAsyc() {
    co_await Seconds(1);
    DataControl::SetHasShowCommentGift();
    Utils::PopupDialog(*_req_comment_dlg);
    SoundManager::Instance()->PlaySound("PopWindow");
}

void ReviewDlg::OnConfirmReqComment() {
    OpenStorePage();
    _req_comment_dlg->SetActive(false);
}

void ReviewDlg::OnCloseReqComment() {
    _req_comment_dlg->SetActive(false);
}
