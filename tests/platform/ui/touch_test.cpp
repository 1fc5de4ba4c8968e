/*
 * Feeds touch, wheel, text and key events to views on the canvas and checks how they respond.
 * Callbacks add words to a list in the fixture, and each look at the list empties it, so a check
 * sees only what was heard since the one before, in order. Points are measured from the middle of
 * the canvas, with y up.
 */
#include <gmock/gmock.h>

#include "platform/base/numbers.h"
#include "platform/ui/touch/drag_item.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/progress_bar.h"
#include "platform/ui/widgets/scroll_view.h"
#include "support/canvas_test.h"

namespace {

using testing::ElementsAre;
using Kind = input::Event::Kind;
using Key = input::Event::Key;

class TouchTest : public CanvasTest {
protected:
    // The action holds the fixture by pointer and the word by value. Calling it on the spot, as
    // Note(x)(), records a word known only when the event comes.
    Action Note(std::string what) {
        return [this, what] { _heard.push_back(what); };
    }
    View Button(const std::string& name) { return Stack().Size(200).Name(name).OnClick(Note(name)); }
    std::vector<std::string> Heard() { return std::exchange(_heard, {}); }

    // Twenty rows of 200, of which two show.
    View List(const std::function<View(View)>& dress = std::identity()) {
        // The rows are 4000 high in a window of 400, so the offset runs from 0 to 3600.
        View rows = Column();
        for (int i = 0; i < 20; ++i) rows = rows.Add(dress(Button("row" + std::to_string(i))));
        return Scroll(rows).Size(200, 400).Bind(_scroll);
    }

    void Type(std::string text, Kind kind = Kind::Text) { Send({.kind = kind, .text = std::move(text)}); }
    void Press(Key key) { Send({.kind = Kind::Key, .key = key}); }

    std::vector<std::string> _heard;
    Ref<ScrollView> _scroll;
};

TEST_F(TouchTest, TheWidgetInFrontIsHit) {
    // The cut button covers the centre, but its parent clips it to 150..250. The grown one reaches
    // 150 - 200 = -50 and so covers the centre. The last begins at 101 - 100 = 1 and misses it.
    const std::pair<View, const char*> cases[] = {
        {Stack(Button("back"), Button("front"), Text(Verbatim("no target"))), "front"},
        {Stack(Button("deep").Depth(1), Button("later")), "deep"},
        {Stack(Button("back"), Button("hidden").Hidden(), Stack(Button("faded")).Alpha(0)), "back"},
        {Stack(Button("back"), Stack(Button("cut").Offset(-200, 0)).Size(100).Offset(200, 0).Clip()), "back"},
        {Stack(Button("back"), Button("grown").Offset(150, 0).Scale(2), Button("nothing").Scale(0)), "grown"},
        {Button("aside").Offset(101, 0), ""},
    };
    for (const auto& [view, name] : cases) {
        Object& shown = Show(view);
        const Object* hit = probe::HitTest(Canvas::ToScreen({0, 0}));
        EXPECT_EQ(hit ? hit->name : "", name);
        DestroyNow(shown);
    }
}

TEST_F(TouchTest, AClickNeedsAnEnabledWidgetUnderTheFingerToTheEnd) {
    Ref<TouchTarget> button;
    Show(Stack(Button("behind"),
               Button("button").OnPress([this](bool down) { Note(down ? "down" : "up")(); }).Bind(button)));
    Tap({0, 0});
    EXPECT_THAT(Heard(), ElementsAre("down", "up", "button"));
    Swipe({0, 0}, {500, 0});
    EXPECT_THAT(Heard(), ElementsAre("down", "up"));

    button->SetEnabled(false);
    // A disabled widget still takes the touch: nothing is heard, not even from the button behind
    // it.
    Tap({0, 0});
    EXPECT_THAT(Heard(), ElementsAre());
    EXPECT_TRUE(probe::TouchTaken(0));
    Tap({500, 0});
    EXPECT_FALSE(probe::TouchTaken(0));

    button->SetEnabled(true);
    Touch(Kind::Down, {0, 0});
    // A button hidden while pressed is still told once that it is up, so it does not stay pressed,
    // but it does not click.
    button->object().SetActive(false);
    Touch(Kind::Up, {0, 0});
    EXPECT_THAT(Heard(), ElementsAre("down", "up"));
}

// A finger stays taken by the widget it went down on; once that widget leaves the screen while the finger stays down,
// as a cover does when a scene change is over, it has outlived it. A finger still on a shown widget, or one that has
// come up, has not.
TEST_F(TouchTest, AFingerOutlivesTheWidgetThatLeftTheScreenUnderIt) {
    Object& cover = Show(Button("cover"));
    Touch(Kind::Down, {0, 0});
    EXPECT_TRUE(probe::TouchTaken(0));
    EXPECT_FALSE(probe::TouchOutlivedItsWidget(0));
    cover.SetActive(false);
    Touch(Kind::Move, {10, 0});
    EXPECT_TRUE(probe::TouchTaken(0));
    EXPECT_TRUE(probe::TouchOutlivedItsWidget(0));
    Touch(Kind::Up, {10, 0});
    EXPECT_FALSE(probe::TouchOutlivedItsWidget(0));
    EXPECT_THAT(Heard(), ElementsAre());
}

TEST_F(TouchTest, TwoFingersClickOnceAndAButtonMayDestroyItself) {
    Show(Button("once"));
    for (const Kind kind : {Kind::Down, Kind::Up}) {
        for (const int finger : {0, 1}) Send({.kind = kind, .position = Canvas::ToScreen({0, 0}), .finger = finger});
    }
    // This handler is added to the one from Button, so the word is heard and the widget is
    // destroyed during its own click.
    Show(Button("gone").OnClick([this] { DestroyNow(Named("gone")); }));
    Tap({0, 0});
    EXPECT_THAT(Heard(), ElementsAre("once", "gone"));
}

TEST_F(TouchTest, ALongPressReplacesTheClick) {
    Show(Button("click").OnLongPress(Note("long")));
    Tap({0, 0});
    Touch(Kind::Down, {0, 0});
    RunFor(2);
    Touch(Kind::Up, {0, 0});
    EXPECT_THAT(Heard(), ElementsAre("click", "long"));
}

TEST_F(TouchTest, AListScrollsInsteadOfClickingAndCoastsToRest) {
    Show(List());
    Swipe({0, -150}, {0, 150});
    const float let_go = _scroll->offset();
    EXPECT_GE(let_go, 300);
    RunFor(3);
    const float rest = _scroll->offset();
    EXPECT_GT(rest, let_go + 100);
    RunFor(1);
    EXPECT_EQ(_scroll->offset(), rest);
    EXPECT_THAT(Heard(), ElementsAre());

    Send({.kind = Kind::Wheel, .position = Canvas::ToScreen({0, 0}), .wheel = -999});
    EXPECT_EQ(_scroll->offset(), 3600);
    probe::ScrollIntoView(Named("row7"));
    ExpectBox("row7", {0, 100}, {200, 200});
    Tap({0, -100});
    // Row 9 would lie here, but the window clips it below -200, so nothing is clicked.
    Tap({0, -300});
    EXPECT_THAT(Heard(), ElementsAre("row8"));

    // Three rows are 600 high, so the offset of 1400 has to come back to 200, which puts the last
    // row at the bottom of the window.
    for (int i = 3; i < 20; ++i) DestroyNow(Named("row" + std::to_string(i)));
    ExpectBox("row2", {0, -100}, {200, 200});
}

TEST_F(TouchTest, AnItemIsPulledOutOfAListAndDropped) {
    Show(List([this](View row) {
        return row.With<DragItem>().Configure<DragItem>([this](DragItem& item) {
            item.dropped.Connect([this](Object* surface) { Note("on " + (surface ? surface->name : "nothing"))(); });
        });
    }));
    Show(Button("slot").Offset(600, 100));
    Swipe({0, 100}, {600, 100});
    Swipe({0, 100}, {-600, 100});
    ExpectBox("row0", {0, 100}, {200, 200});

    // Held still first, the row follows the finger upwards instead of scrolling the list; the
    // swipe below, which does not wait, scrolls and drops nothing.
    Touch(Kind::Down, {0, -100});
    RunFor(0.5f);
    Touch(Kind::Move, {0, 120});
    ExpectBox("row1", {0, 120}, {200, 200});
    Touch(Kind::Up, {0, 120});
    Swipe({0, -100}, {0, 100});
    EXPECT_THAT(Heard(), ElementsAre("on slot", "on nothing", "on row0"));
    EXPECT_GT(_scroll->offset(), 0);
}

TEST_F(TouchTest, ASliderFollowsTheFingerInSteps) {
    Ref<Slider> slider;
    Show(View::Of<Slider>(Slider::Look{}).Size(460, 88).Bind(slider));
    slider->SetSteps(4);
    slider->changed.Connect([this](float value) { Note(ShortestText(value))(); });
    // A value set by code is not reported: the first word heard comes from the tap.
    slider->SetValue(0.5f);
    Tap({-90, 0});
    Swipe({100, 0}, {900, 300});
    EXPECT_THAT(Heard(), ElementsAre("0.25", "0.75", "1"));
}

TEST_F(TouchTest, AFieldIsEditedAtItsCaretWithinItsLimit) {
    Ref<InputField> field;
    Show(View::Of<InputField>().Size(600, 90).Bind(field));
    field->SetLimit(6);
    field->submitted.Connect(Note("submitted"));
    Type("unheard");
    Tap({0, 0});
    // The line break is dropped, and what looks like a tag stays plain text.
    Type("[s]\n");
    Type("zhao", Kind::Composition);
    Press(Key::Backspace);
    EXPECT_THAT(probe::VisibleTexts(), ElementsAre("[s]zhao"));
    EXPECT_EQ(field->text(), "[s]");

    // Three of the six places are taken, so the fourth character is dropped, leaving "[s]赵子龙".
    // Left and Backspace then remove 子, and Delete at the start removes the opening bracket.
    Type("赵子龙也");
    Press(Key::Left);
    Press(Key::Backspace);
    Tap({-298, 0});
    Press(Key::Delete);
    Press(Key::Enter);
    Type("unheard");
    EXPECT_EQ(field->text(), "s]赵龙");
    EXPECT_THAT(Heard(), ElementsAre("submitted"));
}

TEST_F(TouchTest, AMaskedFieldShowsNothingAndLosesFocusWhenLeft) {
    std::vector<Ref<InputField>> fields;
    // Both copies of the view bind to the same vector, which gets one reference for each field
    // built.
    Object& form = Show(Column(std::vector(2, View::Of<InputField>().Size(600, 90).Bind(fields))));
    fields[1]->SetMasked(true);
    fields[0]->Focus();
    Press(Key::Tab);
    Type("密码1");
    EXPECT_EQ(fields[1]->text(), "密码1");
    // One star stands for each character, not for each of the seven bytes; the empty field adds no
    // text.
    EXPECT_THAT(probe::VisibleTexts(), ElementsAre("***"));
    Tap({900, 0});
    EXPECT_EQ(InputField::Focused(), nullptr);
    fields[0]->Focus();
    form.SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
}

}  // namespace
