#include "core/dlg_all.h"

#include <gmock/gmock.h>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "support/game_test.h"
#include "ui/inventory/ui_dlg_main_tab.h"

namespace {

using testing::ElementsAre;

struct MainDialog : GameTest {
    // A shell of its own, whatever pages the game's has.
    void SetUp() override {
        GameTest::SetUp();
        DestroyNow(DlgAll::Instance()->object());
        dialog = &scene::Root().AddChild().Add<DlgAll>();
        for (int index : {6, 0, 1}) dialog->AddPage(index, std::to_string(index), "ui_main_title", Picture::Solid());
        dialog->_hero_info_dlg = dialog->_tabs[0]->_relative_content;
        dialog->_heroes_shown.Connect([this] { news.push_back("heroes"); });
        dialog->_hero_info_shown.Connect([this] { news.push_back("info"); });
        dialog->_diamond_tab_selected.Connect([this] { news.push_back("diamonds"); });
        dialog->_closed.Connect([this] { news.push_back("closed"); });
        dialog->_showing_ui.Connect([this](bool showing) { news.push_back(showing ? "hold" : "release"); });
    }

    // The pages on screen after opening it, which then closes.
    std::string Visit(int index) {
        news.clear();
        dialog->OnClickOpenDlg(index);
        Step();
        std::string shown;
        for (const auto& tab : dialog->_tabs) {
            if (tab && tab->_relative_content->active_in_scene()) shown += tab->object().name;
        }
        dialog->OnClickCloseDlg();
        return shown;
    }

    Ref<DlgAll> dialog;
    std::vector<std::string> news;
};

TEST_F(MainDialog, OpensOnItsFirstTabAndThenOnTheLastOneSeen) {
    EXPECT_EQ(Visit(DlgAll::kAnyTab), "0");
    EXPECT_THAT(news, ElementsAre("heroes", "info", "hold", "closed", "release"));
    EXPECT_EQ(Visit(1), "1");
    EXPECT_EQ(Visit(DlgAll::kAnyTab), "1");
    EXPECT_EQ(dialog->_tabs[6]->object().parent()->children().back()->name, "6");
}

TEST_F(MainDialog, ClosingItWhenHiddenOnlyReleasesTheStory) {
    dialog->OnClickCloseDlg();
    EXPECT_THAT(news, ElementsAre("release"));
}

TEST_F(MainDialog, TheStoreOpensWithoutTheHeroesUntilAnotherTabIsTapped) {
    EXPECT_EQ(Visit(DlgAll::kDiamondTab), "6");
    EXPECT_THAT(news, ElementsAre("diamonds", "hold", "closed", "release"));

    dialog->OnClickOpenDlg(DlgAll::kDiamondTab);
    EXPECT_FALSE(dialog->_3d_hero_show->active());
    dialog->_tabs[1]->OnClicked();
    EXPECT_TRUE(dialog->_3d_hero_show->active());
    EXPECT_EQ(news.back(), "heroes");
}

// The camp takes the screen's height as it does at 16:9, with as much room above and below: on a taller screen its
// pages grow, not the shade around them, and they shrink back when the screen does.
TEST_F(MainDialog, TakesTheScreensHeightOnEveryShape) {
    const auto room = [&](Vec2 size) {
        input::SetScreenSize(size);
        dialog->OnClickOpenDlg(0);
        RunFor(1);
        // On the canvas, where 16:9 is as tall as any wider screen.
        const float frame = probe::ScreenRect(*dialog->_dlg->children().back()).size().y / Canvas::PixelsPerUnit();
        dialog->OnClickCloseDlg();
        Step();
        return Canvas::Bounds().size().y - frame;
    };
    const float at_16_9 = room({1280, 720});
    EXPECT_GT(at_16_9, 0);
    for (const Vec2 size : {Vec2(1024, 768), Vec2(2560, 1080), Vec2(1280, 960), Vec2(1280, 720)})
        EXPECT_NEAR(room(size), at_16_9, 2) << size.x << "x" << size.y;
}

}  // namespace
