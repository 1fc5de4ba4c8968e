#include "online/review/review_dlg.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "online/frame/cloud_save.h"
#include "online/params/www_online.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "support/battle_setup.h"
#include "support/draws.h"
#include "support/game_test.h"

namespace {

class Review : public GameTest {
protected:
    static ReviewDlg& review() { return *ReviewDlg::Instance(); }
    static bool Open() { return review()._dlg->active(); }
    // The review dialog's pop-ups seen since the last ask.
    int TakePopups() { return std::exchange(_popups, 0); }

    void SetUp() override {
        GameTest::SetUp();
        SoundManager::SoundAsked().Connect(*this, [this](const std::string& sound) {
            if (sound == "PopWindow") ++_popups;
        });
    }

private:
    int _popups = 0;
};

TEST_F(Review, SeveralTriggersOpenTheDialogOnceAfterTheirWait) {
    BattleControl::Instance()->_review_due.Emit(5);
    review().ShowReview(5);
    RunFor(4.5f);
    EXPECT_FALSE(Open());
    RunFor(1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(TakePopups(), 1);
    EXPECT_TRUE(DataControl::GetReviewed());

    review().OnClickClose();
    review().ShowReview(0);
    RunFor(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(TakePopups(), 0);
}

// The wait is on the game clock, so a faster battle speed shortens it; and the dialog counts as shown only once it
// shows, so a game left during the wait asks again.
TEST_F(Review, TheDialogWaitsOnTheGameClockAndCountsAsShownWhenItShows) {
    timing::SetScale(2.5f);
    review().ShowReview(5);
    RunFor(1.9f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(DataControl::GetReviewed());
    RunFor(0.2f);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(DataControl::GetReviewed());
    timing::SetScale(1);
}

TEST_F(Review, ItWaitsForABattleThatBeganMeanwhileToEnd) {
    SetTeam({0}, 30);
    review().ShowReview(1);
    StartBattle(MakeGroup({"skeletons/footman"}), 1);
    RunFor(3);
    ASSERT_TRUE(BattleControl::Instance()->InBattle());
    EXPECT_FALSE(Open());
    BattleControl::Instance()->Win(false, true);
    RunFor(5);
    ASSERT_FALSE(BattleControl::Instance()->InBattle());
    EXPECT_TRUE(Open());
}

TEST_F(Review, EitherButtonPaysThreeHundredDiamondsOnceHoweverOftenItIsPressed) {
    for (const bool go_to_store : {false, true}) {
        SCOPED_TRACE(go_to_store);
        store::Delete("review_diamond");
        const int before = data().GetDiamond();
        review().ShowReview(0);
        RunFor(0.5f);
        go_to_store ? review().OnClickGoToReview() : review().OnClickClose();
        EXPECT_EQ(DataControl::GetReviewDiamondState(), ReviewDlg::kPending);
        RunFor(2.5f);
        EXPECT_EQ(data().GetDiamond(), before);
        RunFor(1);
        EXPECT_EQ(data().GetDiamond(), before + 300);
        // A press after the payment, as a second trigger's dialog would allow, pays nothing more.
        review().OnClickClose();
        RunFor(4);
        EXPECT_EQ(data().GetDiamond(), before + 300);
        EXPECT_EQ(DataControl::GetReviewDiamondState(), ReviewDlg::kPaid);
        store::Delete("reviewed");
    }
}

TEST_F(Review, AReviewCutShortIsPaidAtTheNextStartAndOnlyThen) {
    review().ShowReview(0);
    RunFor(0.5f);
    review().OnClickClose();
    const int before = data().GetDiamond();
    Restart();
    EXPECT_EQ(data().GetDiamond(), before);
    Play();
    EXPECT_EQ(data().GetDiamond(), before + 300);
    Restart();
    Play();
    EXPECT_EQ(data().GetDiamond(), before + 300);
}

// A reward is paid only while pending: one paid at the game start is not paid again when the wait that made it
// pending ends, and with no button pressed there is nothing to pay.
TEST_F(Review, OnlyAPendingRewardIsPaid) {
    const int before = data().GetDiamond();
    review().CheckGetReviewDiamond();
    EXPECT_EQ(data().GetDiamond(), before);
    EXPECT_EQ(DataControl::GetReviewDiamondState(), ReviewDlg::kNone);

    review().ShowReview(0);
    RunFor(0.5f);
    review().OnClickClose();
    RunFor(1);
    review().CheckGetReviewDiamond();
    EXPECT_EQ(data().GetDiamond(), before + 300);
    EXPECT_EQ(DataControl::GetReviewDiamondState(), ReviewDlg::kPaid);
    RunFor(3);
    EXPECT_EQ(data().GetDiamond(), before + 300);
}

// Only the buttons that say so open the store page, and the gift's does so after paying.
TEST_F(Review, OnlyTheReviewButtonsOpenTheStorePage) {
    settings::Set("review_url_en", "https://store.example/app");
    Restart();
    const int start = data().GetDiamond();
    std::vector<int> opened_at;  // the diamonds owned as the page opens
    application::UrlOpened().Connect(*this, [&](const std::string&) { opened_at.push_back(data().GetDiamond()); });
    const struct {
        const char* button;
        void (ReviewDlg::*press)();
        Ref<Object> ReviewDlg::*dlg;
        bool opens;
    } cases[] = {{"review close", &ReviewDlg::OnClickClose, &ReviewDlg::_dlg, false},
                 {"review go", &ReviewDlg::OnClickGoToReview, &ReviewDlg::_dlg, true},
                 {"gift close", &ReviewDlg::CloseGift, &ReviewDlg::_v2_gift, false},
                 {"gift go", &ReviewDlg::OnClickGiftReview, &ReviewDlg::_v2_gift, true},
                 {"comment close", &ReviewDlg::OnCloseReqComment, &ReviewDlg::_req_comment_dlg, false},
                 {"comment go", &ReviewDlg::OnConfirmReqComment, &ReviewDlg::_req_comment_dlg, true}};
    for (const auto& [button, press, dlg, opens] : cases) {
        SCOPED_TRACE(button);
        opened_at.clear();
        Utils::PopupDialog(*(review().*dlg));
        Step();
        const int before = data().GetDiamond();
        (review().*press)();
        Step();
        EXPECT_FALSE((review().*dlg)->active());
        EXPECT_EQ(opened_at.size(), opens ? 1u : 0u);
        if (opens && dlg == &ReviewDlg::_v2_gift) {
            EXPECT_EQ(opened_at, std::vector<int>{before + 300});
        }
    }
    RunFor(4);
    // 300 for the review, whichever button, and 300 for each gift press; the comment request pays nothing.
    EXPECT_EQ(data().GetDiamond(), start + 900);
}

TEST_F(Review, TheGiftDialogPaysAtEveryPress) {
    const int before = data().GetDiamond();
    review().ShowGift();
    review().CloseGift();
    review().ShowGift();
    review().OnClickGiftReview();
    EXPECT_EQ(data().GetDiamond(), before + 600);
    EXPECT_FALSE(review()._v2_gift->active());
}

// One chance in five: a draw below 0.2 asks a second later, one above it never does.
TEST_F(Review, TheCommentRequestIsDrawnBelowOneChanceInFive) {
    NextFloatDraw(Random::Cosmetic(), 0, 1, DrawAbove(0, 1, ReviewDlg::kCommentChance));
    review().ReqComment();
    RunFor(1.5f);
    EXPECT_FALSE(review()._req_comment_dlg->active());
    EXPECT_FALSE(DataControl::HasShowCommentGift());

    NextFloatDraw(Random::Cosmetic(), 0, 1, 0.19f);
    review().ReqComment();
    RunFor(0.9f);
    EXPECT_FALSE(review()._req_comment_dlg->active());
    RunFor(0.2f);
    EXPECT_TRUE(review()._req_comment_dlg->active());
    EXPECT_TRUE(DataControl::HasShowCommentGift());

    // Going to the store pays nothing either.
    const int diamonds = data().GetDiamond();
    review().OnConfirmReqComment();
    RunFor(1.5f);
    EXPECT_FALSE(review()._req_comment_dlg->active());
    EXPECT_EQ(data().GetDiamond(), diamonds);
}

// The game server's review flag hides other prompts, not this one: only the parameter server's holds it back.
TEST_F(Review, TheGameServersReviewFlagLeavesTheCommentRequestAlone) {
    CloudSave::Instance()->_sh = true;
    NextFloatDraw(Random::Cosmetic(), 0, 1, 0.1f);
    review().ReqComment();
    RunFor(1.1f);
    EXPECT_TRUE(review()._req_comment_dlg->active());
    EXPECT_TRUE(DataControl::HasShowCommentGift());
}

TEST_F(Review, TheCommentRequestComesOnceAtMostAndNeverInReviewMode) {
    WWWOnline::Instance()->_shenhe = true;
    for (int i = 0; i < 50; ++i) review().ReqComment();
    RunFor(1.5f);
    EXPECT_FALSE(review()._req_comment_dlg->active());
    EXPECT_FALSE(DataControl::HasShowCommentGift());

    WWWOnline::Instance()->_shenhe = false;
    for (int i = 0; i < 50 && !DataControl::HasShowCommentGift(); ++i) {
        review().ReqComment();
        RunFor(1.1f);
    }
    EXPECT_TRUE(review()._req_comment_dlg->active());
    const int diamonds = data().GetDiamond();
    review().OnCloseReqComment();
    for (int i = 0; i < 50; ++i) review().ReqComment();
    RunFor(1.5f);
    EXPECT_FALSE(review()._req_comment_dlg->active());
    EXPECT_EQ(data().GetDiamond(), diamonds);
}

}  // namespace
