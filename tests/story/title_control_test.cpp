#include "story/title_control.h"

#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "platform/render/effects/particles.h"
#include "platform/scene/timing.h"
#include "platform/store/store.h"
#include "story/story_test.h"

namespace {

class TitleTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        data()._first_map_chosen.Connect([this](const std::string&, bool) { ++_starts; });
    }

    static TitleControl& title() { return *TitleControl::Instance(); }

    int _starts = 0;
};

TEST_F(TitleTest, TheGateHoldsTheTitleAndPlayStartsOnlyOnce) {
    int asked = 0;
    title()._check_account = [&] { ++asked; };
    std::vector<std::string>& sounds = Sounds();
    BringBackTitle();
    RunFor(6);
    title().RealPlayGame();
    title().OnClickTitle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Utils::Instance()->_showing_title());
    EXPECT_TRUE(talk().IsShowingUI());

    title().RealPlayGame();
    title().OnClickTitle();
    title().RealPlayGame();
    RunFor(3.1f);
    EXPECT_EQ(_starts, 1);
    EXPECT_EQ(std::ranges::count(sounds, "EnterBattle"), 1);
    EXPECT_FALSE(title()._title_dlg->active());
    EXPECT_FALSE(talk().IsShowingUI());
    EXPECT_TRUE(map()._map_p->active());
}

TEST_F(TitleTest, AChannelAsksItsOwnLoginEvenInReview) {
    int logins = 0;
    TestBed::Instance()->_android_platform = eAndroidPlatform::Oppo;
    title()._check_channel_login = [&] { ++logins; };
    title()._in_review = [] { return true; };
    BringBackTitle();
    Step();
    EXPECT_TRUE(title().WaitingRealPlayGame());
    EXPECT_FALSE(title()._title_dlg->Find("title_notice")->active());
    title().OnClickTitle();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(title()._showing_title);
}

TEST_F(TitleTest, AfterARestoreTheTitleIsSkipped) {
    TitleControl::_skip_title = true;
    BringBackTitle();
    RunFor(2.1f);
    EXPECT_EQ(_starts, 1);
    EXPECT_FALSE(IsScreenClear());
    EXPECT_FALSE(scene::Root().Find("health_notice")->active());
}

TEST_F(TitleTest, TheGiftWaitsForTheFirstWinAndIsGivenOnce) {
    const auto offered = [&] {
        title().SendVersionGift();
        RunFor(0.5f);
        return title()._gift_v1_dlg->active();
    };
    EXPECT_FALSE(offered());
    data().SaveGameProgress(eGameProgress::KillInitEnemy, true);
    EXPECT_TRUE(offered());
    EXPECT_THAT(probe::Audit(), testing::IsEmpty());
    const int diamonds = data().GetDiamond();
    title().OnClickCloseVersionGift();
    title().OnClickCloseVersionGift();
    Restart();
    EXPECT_EQ(data().GetDiamond(), diamonds + 800);
    EXPECT_FALSE(offered());
}

// Every offer of the gift deletes the six limited-pack counts again; before the first win, or once taken, it leaves
// them as they are.
TEST_F(TitleTest, EachOfferOfTheGiftClearsTheLimitedPacks) {
    const auto buy_all = [] {
        for (int i = 0; i < 6; ++i) store::Set("buy1_HD68_" + std::to_string(i), 1);
    };
    const auto packs_left = [] {
        int left = 0;
        for (int i = 0; i < 6; ++i) left += store::Has("buy1_HD68_" + std::to_string(i));
        return left;
    };
    buy_all();
    title().SendVersionGift();
    RunFor(0.5f);
    EXPECT_FALSE(title()._gift_v1_dlg->active());
    EXPECT_EQ(packs_left(), 6);

    data().SaveGameProgress(eGameProgress::KillInitEnemy, true);
    for (int offer = 0; offer < 2; ++offer) {
        store::Set("buy1_HD68_2", 1);
        title().SendVersionGift();
        RunFor(0.5f);
        EXPECT_TRUE(title()._gift_v1_dlg->active()) << offer;
        EXPECT_EQ(packs_left(), 0) << offer;
    }
    title().OnClickCloseVersionGift();
    EXPECT_EQ(store::Get<int>("v_gift_v19"), 1);
    buy_all();
    title().SendVersionGift();
    RunFor(0.5f);
    EXPECT_FALSE(title()._gift_v1_dlg->active());
    EXPECT_EQ(packs_left(), 6);
}

// A scene whose title is switched off goes straight on to the map, with neither mask nor sound nor gate; the monthly
// card is checked 8 s after the map is entered and the gift 10 s after.
TEST_F(TitleTest, WithoutItsTitleTheSceneGoesStraightToTheMap) {
    int asked = 0;
    title()._check_account = [&] { ++asked; };
    std::vector<std::string>& sounds = Sounds();
    int card_checks = 0;
    title()._yueka_reward_due.Connect(*this, [&] { ++card_checks; });
    title()._title_dlg->SetActive(false);
    title().SetEnabled(true);
    Step();
    EXPECT_FALSE(title()._showing_title);
    EXPECT_TRUE(IsScreenClear());
    RunFor(1.9f);
    EXPECT_EQ(_starts, 0);
    RunFor(0.2f);
    EXPECT_EQ(_starts, 1);
    RunFor(7.8f);
    EXPECT_EQ(card_checks, 0);
    RunFor(0.3f);
    EXPECT_EQ(card_checks, 1);
    EXPECT_EQ(asked, 0);
    EXPECT_THAT(sounds, testing::Not(testing::Contains("EnterBattle")));
}

// The version stands after a "v" and one space; a list of other games shows their button only when it names one; review
// mode hides the buttons that lead out of the game, and leaving it does not bring them back.
TEST_F(TitleTest, TheTitleShowsItsVersionAndHidesWhatReviewMustNotSee) {
    data()._game_version = 1.9f;
    BringBackTitle();
    Step();
    const auto labels = title()._title_dlg->GetAllBelow<Label>(true);
    EXPECT_TRUE(std::ranges::any_of(labels, [](const Label* label) { return label->text() == "v 1.9"; }));

    Object& more = *scene::Root().Find("title_more");
    title().Instance_MoreGame_CheckEvent(0);
    EXPECT_FALSE(more.active());
    title().Instance_MoreGame_CheckEvent(1);
    EXPECT_TRUE(more.active());

    std::vector<bool> review;
    title()._review_mode_set.Connect(*this, [&review](bool sh) { review.push_back(sh); });
    title().SetSH(true);
    EXPECT_FALSE(more.active());
    title().SetSH(false);
    EXPECT_FALSE(more.active());
    EXPECT_EQ(review, (std::vector<bool>{true, false}));
}

// A notice opened before the sand's time keeps it still; in review a tap plays without the account check.
TEST_F(TitleTest, ANoticeOpenedEarlyKeepsTheSandStillAndReviewPlaysAtOnce) {
    int asked = 0;
    title()._check_account = [&] { ++asked; };
    title()._in_review = [] { return true; };
    BringBackTitle();
    Step();
    title().OnClickGongGao();
    RunFor(5.2f);
    const Particles& sand = *scene::Root().Find("title_sand")->Get<Particles>();
    EXPECT_FALSE(sand.playing());
    title().OnClickCloseGongGao();
    EXPECT_TRUE(sand.playing());

    title().OnClickTitle();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(title()._showing_title);
    EXPECT_FALSE(title().WaitingRealPlayGame());
}

// The health notice fades in over two seconds, stays until three, and is gone half a second later; the sand blows from
// the fifth. These are seconds of real time, whatever the game's speed.
TEST_F(TitleTest, TheHealthNoticeAndTheSandKeepToRealTime) {
    for (const float scale : {1.f, 1.5f}) {
        SCOPED_TRACE(scale);
        Restart();
        timing::SetScale(scale);
        BringBackTitle();
        Step();
        const Object& notice = *scene::Root().Find("health_notice");
        const Particles& sand = *scene::Root().Find("title_sand")->Get<Particles>();
        EXPECT_TRUE(notice.active());
        EXPECT_LT(notice.alpha, 0.05f);
        RunFor(3.3f);
        EXPECT_TRUE(notice.active());
        RunFor(0.3f);
        EXPECT_FALSE(notice.active());
        RunFor(1.2f);
        EXPECT_FALSE(sand.playing());
        RunFor(0.3f);
        EXPECT_TRUE(sand.playing());
        timing::SetScale(1);
    }
}

// The English title shows its own name, without the Chinese one, its age line or its top buttons.
TEST_F(TitleTest, TheEnglishTitleHidesWhatOnlyTheChineseShows) {
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese);
        data()._cn_or_en = chinese;
        BringBackTitle();
        Step();
        EXPECT_EQ(scene::Root().Find("title_en")->active(), !chinese);
        EXPECT_EQ(scene::Root().Find("title_cn")->active(), chinese);
        EXPECT_EQ(scene::Root().Find("title_privacy")->active_in_scene(), chinese);
        Restart();
    }
}

}  // namespace
