/*
 * Shows small trees of views and checks where each named box lands. Positions are box centres
 * measured from the middle of the canvas, with y up, so the expected numbers follow from sizes,
 * gaps and padding. Several tests change something after the first layout, such as the children,
 * the screen or the language, and look again.
 */
#include <gmock/gmock.h>

#include "platform/render/camera.h"
#include "platform/text/text.h"
#include "platform/ui/follower.h"
#include "platform/ui/widgets/label.h"
#include "support/canvas_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using LayoutTest = CanvasTest;

View Box(std::string name, float width, float height) {
    return Stack().Size(width, height).Name(std::move(name));
}

TEST_F(LayoutTest, GrowersShareWhatIsLeft) {
    // Padding leaves 980; the fixed box and three gaps take 130, so 850 is shared by weight 1:3:1.
    // That would give the capped box 170, but it stops at 50, and the other 800 is split again
    // into 200 and 600.
    Show(Row(Box("fixed", 100, 40), Stack().Grow().Name("one"), Stack().Grow(3).Name("three"),
             Stack().Grow().MaxWidth(50).AlignSelf(Align::End).Height(20).Name("capped"))
             .Size(1000, 200)
             .Padding(10)
             .Gap(10));
    ExpectBox("fixed", {-440, 0}, {100, 40});
    ExpectBox("one", {-280, 0}, {200, 180});
    ExpectBox("three", {130, 0}, {600, 180});
    ExpectBox("capped", {465, -80}, {50, 20});
}

TEST_F(LayoutTest, ClosesUpWhenChildrenChange) {
    Object& column =
        Show(Column(Box("a", 100, 100), Box("b", 300, 100), View(), Box("c", 100, 100)).Gap(20).Name("all"));
    ExpectBox("all", {0, 0}, {300, 340});
    Named("b").SetActive(false);
    ExpectBox("all", {0, 0}, {100, 220});
    ExpectBox("c", {0, -60}, {100, 100});

    DestroyNow(Named("a"));
    // A bare object that later builds a widget into itself, and one that only holds one.
    Object& late = column.AddChild();
    Box("held", 100, 60).Build(column.AddChild());
    // Lays out once while the late object is still bare, so the widget is built into a child that
    // layout has already passed over.
    Canvas::LayOut();
    Box("late", 100, 20).BuildInto(late);
    ExpectBox("late", {0, -20}, {100, 20});
    ExpectBox("held", {0, -80}, {100, 60});
}

TEST_F(LayoutTest, GridTakesAsManyColumnsAsFit) {
    Ref<Widget> grid;
    // Three columns need 3 * 100 + 2 * 10 = 320 and fit exactly; at 430 a fourth does too, and the
    // seventh box moves from the third row to the second.
    Show(Grid(0, std::vector(6, Box("", 100, 100)), Box("last", 100, 100)).Gap(10).Width(320).Name("grid").Bind(grid));
    ExpectBox("grid", {0, 0}, {320, 320});
    ExpectBox("last", {-110, -110}, {100, 100});
    grid->SetSize({430, 0});
    ExpectBox("last", {55, -55}, {100, 100});
}

TEST_F(LayoutTest, AnchorsFollowTheScreenAndKeepWhatTheGameMoved) {
    Show(Stack(Box("corner", 100, 100).Anchor(kTopRight).Offset(-5, 0), Box("free", 10, 10)).Cover().Padding(20));
    Named("free").position = {7, 8, 0};
    // Adding half the box, the offset and the padding to a centre gives the canvas edge: 1205 + 50
    // + 5 + 20 = 1280 across and 650 + 50 + 20 = 720 up.
    const std::pair<Vec2, Vec2> cases[] = {
        {{1280, 720}, {1205, 650}}, {{1024, 768}, {1205, 890}}, {{1680, 720}, {1605, 650}}};
    for (const auto& [screen, centre] : cases) {
        input::SetScreenSize(screen);
        ExpectBox("corner", centre, {100, 100});
        ExpectBox("free", {7, 8}, {10, 10});
    }
}

TEST_F(LayoutTest, TextWrapsBesideItsNeighbourAndPushesTheRestDown) {
    Ref<Label> label;
    Show(Column(Row(Box("icon", 100, 20), Text().Bind(label).Name("text")), Box("below", 10, 10)).Width(300));
    // The icon leaves 200, so eleven characters break into three lines of 50.
    label->SetText("一二三四五六七八九十一");
    ExpectBox("text", {50, 5}, {200, 150});
    ExpectBox("below", {0, -75}, {10, 10});
    EXPECT_THAT(probe::Audit(), ElementsAre());
}

TEST_F(LayoutTest, TextIsMeasuredWhileInactiveAndFollowsTheLanguage) {
    Ref<Label> label;
    text::SetLanguage(Language::English);
    Show(Text("test_critical").MaxWidth(400).Bind(label).Hidden());
    text::SetLanguage(Language::Chinese);
    EXPECT_EQ(label->PrintedSize(), Vec2(120, 50));
    label->SetText("[ff0000]一二三四五六七八九十一二三四");
    text::SetLanguage(Language::English);
    EXPECT_EQ(label->PrintedSize(), Vec2(400, 100));
}

TEST_F(LayoutTest, AFollowerKeepsOverItsTargetAndGoesWithIt) {
    scene::Root().AddChild().Add<Camera>().field_of_view = 90;
    Object& target = scene::Root().AddChild();
    target.position = {0, 1, 2};
    const Ref<Object> hud = &Show(Stack(Box("name", 100, 40)).With<Follower>(&target));
    Step(2);
    // At depth 2 a view of 90 degrees reaches 2 up, so a height of 1 is halfway from the centre to
    // the top edge at 720.
    ExpectBox("name", {0, 360}, {100, 40});
    target.position.z = -2;
    Step();
    EXPECT_FALSE(probe::IsVisible(Named("name")));
    DestroyNow(target);
    Step();
    EXPECT_FALSE(hud);
}

TEST_F(LayoutTest, AuditNamesWhatAPlayerCouldNotRead) {
    const Words five = Verbatim("一二三四五");
    const std::pair<View, const char*> cases[] = {
        {Text(five).OneLine().Width(160), nullptr},
        {Text(five).Size(100, 70), nullptr},
        {Text(five).OneLine().Width(100).Hidden(), nullptr},
        {Scroll(Column(std::vector(99, Text(five)))), nullptr},
        {Text(five).OneLine().Width(100), "overflows its box"},
        {Column(Text(five), Text(five)).Height(60), "overflows its box"},
        {Text(five).Offset(1250, 0), "overflows the screen"},
        {Text(Verbatim("\U0010FFFD")), "U+10FFFD"},
        {Icon(Picture("Nowhere/Nothing"), 50), "Nowhere/Nothing"},
    };
    for (const auto& [view, fault] : cases) {
        Object& shown = Show(view);
        if (fault) {
            // Exactly one finding is allowed, so a fault reported twice fails too.
            EXPECT_THAT(probe::Audit(), ElementsAre(HasSubstr(fault)));
        } else {
            EXPECT_THAT(probe::Audit(), ElementsAre());
        }
        DestroyNow(shown);
    }
}

}  // namespace
