/*
 * Builds themed dialogs, tabs and lists on a test canvas, taps them or lets time run, and then
 * asks the probe for the visible texts, the layout audit or the object under a point. Objects are
 * found again by the name they were built with, and a dialog's close mark carries that name with
 * _close added. A dialog that becomes active last lies in front, which the stacking tests rely on.
 */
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
            // Three screens, two languages and three tabs give 18 audits. The dialog is opened
            // again after each change, so each page is audited under the screen and language just
            // set.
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
    // The second dialog lies over this mark, so the tap must reach neither handler: closed would
    // be 1 or 2 otherwise.
    Tap(CentreOf("first_close"));
    EXPECT_EQ(closed, 0);
    Named("first").SetActive(false);
    Named("first").SetActive(true);
    Tap(CentreOf("first_close"));
    EXPECT_EQ(closed, 1);
}

// Dialogs stacked one over another, in the order shown: only the one in front shows its close mark, whichever layer
// it stands on and however it came to the front.
TEST_F(ThemeTest, OnlyTheDialogInFrontShowsItsCloseMark) {
    const auto make = [&](const char* name, CanvasLayer layer) {
        theme::Dialog(
            name, "test_bag", [] {}, theme::Message("test_tale"))
            .Build(Canvas::Layer(layer));
    };
    make("bind", CanvasLayer::Dialogs);
    make("terms", CanvasLayer::Dialogs);
    make("notice", CanvasLayer::Popups);
    struct Step {
        const char* what;
        const char* show;  // shown afresh, which brings it to the front
        const char* hide;
        std::vector<const char*> marks;  // the close marks seen after it
    };
    // The steps build on each other. After bind, terms and bind again, bind is in front, so hiding
    // it uncovers terms and not an empty screen.
    const std::vector<Step> steps = {
        {"one dialog", "bind", nullptr, {"bind_close"}},
        {"a second over it", "terms", nullptr, {"terms_close"}},
        {"the first shown again", "bind", nullptr, {"bind_close"}},
        {"the front one gone", nullptr, "bind", {"terms_close"}},
        {"a pop-up over it", "notice", nullptr, {"notice_close"}},
        {"the pop-up gone", nullptr, "notice", {"terms_close"}},
    };
    for (const Step& step : steps) {
        if (step.hide) Named(step.hide).SetActive(false);
        if (step.show) {
            // A dialog that is already active has to be switched off first, or switching it on
            // would change nothing and leave it where it was.
            Named(step.show).SetActive(false);
            Named(step.show).SetActive(true);
        }
        RunFor(0.1f);
        for (const char* mark : {"bind_close", "terms_close", "notice_close"}) {
            // The string_view makes find compare the text of the names, where two bare char
            // pointers would compare addresses.
            const bool expected = std::ranges::find(step.marks, std::string_view(mark)) != step.marks.end();
            EXPECT_EQ(probe::IsVisible(Named(mark)), expected) << step.what << ": " << mark;
        }
    }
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
    // With fifty rows the button must still be the object hit at its own centre, so rows scrolled
    // out of the list may not cover it.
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
    // The toggle starts on, so the first tap reports false and the second true.
    EXPECT_THAT(states, ElementsAre(false, true));
}

}  // namespace
