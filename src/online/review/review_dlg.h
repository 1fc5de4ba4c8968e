#pragma once

#include <functional>

#include "core/singleton.h"

// The prompts that ask the player to rate the game in the app store: the review dialog after an early boss, which
// pays 300 diamonds once; the gift dialog, which pays at every press; and the comment request, which pays nothing.
class ReviewDlg : public Singleton<ReviewDlg> {
public:
    static constexpr int kReviewDiamonds = 300;
    static constexpr float kCommentChance = 0.2f;
    // The review reward: none, pending, paid.
    enum DiamondState { kNone = 0, kPending = 1, kPaid = 2 };

    ReviewDlg() { inst = this; }

    // Opens the review dialog `delay` game seconds later, unless it has been shown before.
    void ShowReview(float delay);
    void OnClickClose();
    void OnClickGoToReview();
    // Pays a pending reward. At the game start too, for one cut short by the end of the application.
    void CheckGetReviewDiamond();

    // The gift dialog.
    void ShowGift();
    void CloseGift();
    void OnClickGiftReview();

    // The comment request: now and then, never while the parameter server says an app store is reviewing the game.
    void ReqComment();
    void OnCloseReqComment();
    void OnConfirmReqComment();

    std::function<bool()> _in_review = [] { return false; };

    Ref<Object> _dlg, _v2_gift, _req_comment_dlg;

private:
    void OnCreate() override;

    Routine ShowReviewAsyc(float delay);
    Routine GetReviewDiamondAsyc();
    Routine ReqCommentAsyc();
    static void OpenStorePage();
};
