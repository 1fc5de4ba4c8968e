#include "ui/theme/theme.h"

#include <gmock/gmock.h>

#include "platform/text/text.h"
#include "support/canvas_test.h"
#include "support/test_dialog.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class ThemeTest : public CanvasTest {
protected:
    void Open(const View& dialog) { dialog.Build(Canvas::Layer(CanvasLayer::Dialogs)).SetActive(true); }
};

TEST_F(ThemeTest, EveryPageFitsEveryScreenInBothLanguages) {
    auto& dialog = scene::Root().AddChild().Add<TestDialog>("heroes/zhao_yun");
    for (const Vec2 screen : {Vec2(1024, 768), Vec2(1280, 720), Vec2(1680, 720)}) {
        for (const Language language : {Language::Chinese, Language::English}) {
            input::SetScreenSize(screen);
            text::SetLanguage(language);
            for (int tab = 0; tab < 3; ++tab) {
                dialog.Open(tab);
                EXPECT_THAT(probe::Audit(), ElementsAre());
            }
        }
    }
}

TEST_F(ThemeTest, TheDialogShownLastTakesAllTouches) {
    int closed = 0;
    Open(theme::Dialog(
        "first", "test_bag", [&] { closed = 1; }, theme::Message("test_tale")));
    Open(theme::Dialog(
        "second", "test_bag", [&] { closed = 2; }, theme::Message("test_life")));
    Tap(CentreOf("first_close"));
    EXPECT_EQ(closed, 0);
    Named("first").SetActive(false);
    Named("first").SetActive(true);
    Tap(CentreOf("first_close"));
    EXPECT_EQ(closed, 1);
}

TEST_F(ThemeTest, AListSaysItIsEmptyAndScrollsRatherThanOutgrowItsDialog) {
    Ref<Object> rows;
    Open(theme::Dialog("dialog", "test_bag", {}, Row(Column(theme::List(Column().Bind(rows))).Grow()),
                       theme::Button("do", "test_repair", {})));
    RunFor(0.1f);
    EXPECT_THAT(probe::VisibleTexts(), Contains(text::Get("ui_list_empty")));
    for (int i = 0; i < 50; ++i) theme::Tab("", "test_life", {}).Build(*rows);
    RunFor(0.1f);
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains(text::Get("ui_list_empty"))));
    EXPECT_THAT(probe::Audit(), ElementsAre());
    EXPECT_EQ(probe::HitTest(Canvas::ToScreen(CentreOf("do"))), &Named("do"));
}

TEST_F(ThemeTest, TabsAndTogglesAnswerTaps) {
    std::vector<bool> states;
    Show(theme::Tabs({{"one", "test_life", theme::Body(Verbatim("first page"))},
                      {"two", "test_bag", theme::Toggle("toggle", {}, true, [&](bool on) { states.push_back(on); })}}));
    EXPECT_THAT(probe::VisibleTexts(), Contains("first page"));
    Tap(CentreOf("two"));
    EXPECT_THAT(probe::VisibleTexts(), Not(Contains("first page")));
    EXPECT_FALSE(Named("one").Get<theme::Selectable>()->selected());
    Tap(CentreOf("toggle"));
    Tap(CentreOf("toggle"));
    EXPECT_THAT(states, ElementsAre(false, true));
}

}  // namespace
