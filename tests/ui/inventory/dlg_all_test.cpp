#include "core/dlg_all.h"

#include <gmock/gmock.h>

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/sprite.h"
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

// A selected tab takes its colour and stretches its underline over half a second; the others fall back. The store's
// tab asks for its diamonds and leaves the heroes hidden, and only another tab brings them back, once.
TEST_F(MainDialog, ASelectedTabIsColouredAndUnderlinedAndTheStoreTabKeepsTheHeroesAway) {
    UIDlgMainTab &store = *dialog->_tabs[DlgAll::kDiamondTab], &heroes = *dialog->_tabs[0];
    const auto face = [](const UIDlgMainTab& tab) {
        std::vector<Color> colours{tab.object().GetBelow<Label>(true)->color()};
        for (const Sprite* sprite : tab.object().GetAllBelow<Sprite>(true)) colours.push_back(sprite->color());
        return colours;
    };
    const auto underline = [](const UIDlgMainTab& tab) { return tab.object().GetAllBelow<Sprite>(true).back(); };
    const Color gold(1, 188 / 255.f, 0), grey(180 / 255.f, 180 / 255.f, 180 / 255.f);
    heroes.OnClicked();
    RunFor(1);
    dialog->_3d_hero_show->SetActive(false);
    news.clear();

    store.OnClicked();
    EXPECT_THAT(news, ElementsAre("diamonds"));
    EXPECT_FALSE(dialog->_3d_hero_show->active());
    EXPECT_THAT(face(store), testing::Each(gold));
    EXPECT_THAT(face(heroes), testing::Each(grey));
    EXPECT_TRUE(store._relative_content->active());
    EXPECT_FALSE(heroes._relative_content->active());
    RunFor(0.24f);
    EXPECT_GT(underline(store)->object().scale.x, 1);
    EXPECT_LT(underline(store)->object().scale.x, 1.1f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(underline(store)->object().scale.x, 1.1f);
    EXPECT_FLOAT_EQ(underline(heroes)->object().scale.x, 1);

    news.clear();
    heroes.OnClicked();
    heroes.OnClicked();
    EXPECT_THAT(news, ElementsAre("heroes"));
    EXPECT_TRUE(dialog->_3d_hero_show->active());
    EXPECT_THAT(face(store), testing::Each(grey));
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
