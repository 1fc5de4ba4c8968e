#include "story/title_control.h"

#include "core/test_bed.h"
#include "story/story_test.h"

namespace {

class TitleTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        data()._first_map_chosen.Connect([this](const std::string&, bool) { ++_starts; });
    }
    ~TitleTest() override { TitleControl::_skip_title = false; }

    static TitleControl& title() { return *TitleControl::Instance(); }

    int _starts = 0;
};

TEST_F(TitleTest, TheGateHoldsTheTitleAndPlayStartsOnlyOnce) {
    int asked = 0;
    title()._check_account = [&] { ++asked; };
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

}  // namespace
