/*
 * Drives popups, tips, the black mask, list helpers and button states inside a running game, then
 * reads the scene to see what they did. A test calls a static of Utils or a widget's own method,
 * lets frames pass with Step or RunFor, and looks at alpha, scale, activity or children. RunFor
 * counts real seconds, so a changed game speed tells game-time delays from real-time ones. Part of
 * the work is put off to a later frame, so some checks come in pairs, before that frame and after
 * it.
 */
#include <gmock/gmock.h>

#include "core/utils.h"
#include "core/widgets/button_state.h"
#include "core/widgets/tip_control.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/ui/probe.h"
#include "support/game_test.h"
#include "ui/theme/theme.h"

namespace {

using testing::ElementsAre;

// Tips come back oldest first, so index 0 is the earliest one still there. The two string lists
// are members because handlers connected to the fixture fill them, and such a connection outlasts
// a test body.
struct Popups : GameTest {
    static Utils& utils() { return *Utils::Instance(); }
    static std::vector<TipControl*> Tips() { return utils()._tip_dlg->GetAllBelow<TipControl>(); }
    static Object& Build(const View& view) { return view.Build(Canvas::Layer(CanvasLayer::Dialogs)); }
    static Object& Dialog() { return Build(theme::Dialog("test", Verbatim("Test"), {})); }

    std::vector<std::string> heard, lines;
};

TEST_F(Popups, ATipHoldsForRealTimeAtAnyBattleSpeed) {
    timing::SetScale(2);
    Utils::ShowTip("now");
    // The second argument is a delay in game seconds: 1.4 real seconds at double speed make 2.8,
    // enough for the delay of 2. The first tip is still opaque then, so its hold cannot be
    // counting game time.
    Utils::ShowTip("later", 2);
    ASSERT_EQ(Tips().size(), 1u);
    const Ref<TipControl> first = Tips()[0];
    RunFor(1.4f);
    EXPECT_EQ(Tips().size(), 2u);
    EXPECT_EQ(first->object().alpha, 1);
    RunFor(0.5f);
    EXPECT_FALSE(first);
}

TEST_F(Popups, OnlyOpaqueBlackKeepsATipsOwnColour) {
    Utils::ShowTipBuff(theme::GoldIcon(), "plain");
    Utils::ShowTip("black", kBlack);
    // Opaque black stands for no colour given, so that tip gets the same background as one shown
    // without a colour. The comparison takes in alpha: black at half alpha is applied like another
    // colour.
    Utils::ShowTip("smoke", kBlack.WithAlpha(0.5f));
    EXPECT_EQ(Tips()[0]->_icon->picture(), theme::GoldIcon());
    EXPECT_EQ(Tips()[1]->_bg->color(), Tips()[0]->_bg->color());
    EXPECT_EQ(Tips()[2]->_bg->color(), kBlack.WithAlpha(0.5f));
}

TEST_F(Popups, AFloodOfTipsStacksWithoutOverlapOrLeavingTheScreen) {
    for (int i = 0; i < 20; ++i) Utils::ShowTip(i == 18 ? "two\nlines" : std::to_string(i));
    RunFor(0.6f);
    const auto tips = Tips();
    ASSERT_GE(tips.size(), 5u);
    EXPECT_EQ(tips.back()->_tip->text(), "19");
    for (size_t i = 1; i < tips.size(); ++i) {
        // Screen y grows upwards, so the lower edge of an older tip must lie above the upper edge
        // of the next newer one.
        EXPECT_GT(probe::ScreenRect(tips[i - 1]->object()).min.y, probe::ScreenRect(tips[i]->object()).max.y);
    }
    EXPECT_THAT(probe::Audit(), ElementsAre());
}

// A button tapped again while its refusal still stands shows it once, afresh, where the first copy stood; each copy
// keeps its own time, and other words (or the same words with another icon) stack as before.
TEST_F(Popups, TheSameWordsAgainStandInTheFirstCopysPlace) {
    Utils::ShowTip("The two passwords differ");
    Utils::ShowTipBuff(theme::GoldIcon(), "Gold");
    RunFor(1.2f);
    Utils::ShowTip("The two passwords differ");
    Utils::ShowTipBuff(theme::DiamondIcon(), "Gold");
    RunFor(0.3f);
    const auto tips = Tips();
    ASSERT_EQ(tips.size(), 4u);
    const Ref<TipControl> first = tips[0], again = tips[2];
    EXPECT_EQ(first->object().position, again->object().position);
    // The first tip is left out because it shares its position with the third. The other three
    // must stand one under another, and the column's height in pixels has to match their span
    // within 2, so the doubled copy adds no height.
    const Rect shown[] = {probe::ScreenRect(tips[1]->object()), probe::ScreenRect(tips[2]->object()),
                          probe::ScreenRect(tips[3]->object())};
    EXPECT_GT(shown[0].min.y, shown[1].max.y);
    EXPECT_GT(shown[1].min.y, shown[2].max.y);
    const Rect column = utils()._tip_dlg->Get<TipStack>()->Extent();
    EXPECT_NEAR(column.size().y * Canvas::PixelsPerUnit(), shown[0].max.y - shown[2].min.y, 2);
    // This is 2.1 seconds after the first copy and 0.9 after the second: the old one has ended on
    // its own clock and the repeat is still opaque.
    RunFor(0.6f);
    EXPECT_FALSE(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->object().alpha, 1);
}

TEST_F(Popups, ADialogPopsInAtTheEndOfTheFrameAndSettles) {
    Object &animated = Dialog(), &plain = Dialog();
    // An odd starting scale shows that the unanimated pop-in writes 1 itself and does not merely
    // leave the scale alone.
    plain.scale = Vec3(3);
    Utils::PopupDialog(animated);
    Utils::PopupDialog(plain, true, false, true);
    EXPECT_FALSE(animated.active());
    Step();
    EXPECT_TRUE(animated.active() && plain.active());
    EXPECT_LT(animated.alpha, 0.5f);
    EXPECT_GT(animated.scale.x, 1);
    EXPECT_EQ(plain.alpha, 1);
    EXPECT_EQ(plain.scale, Vec3(1));
    RunFor(0.3f);
    EXPECT_EQ(animated.alpha, 1);
    EXPECT_EQ(animated.scale, Vec3(1));
}

// The scale tween runs on game time for 0.2 real seconds at any battle speed, and the fade on real time.
TEST_F(Popups, APopInGrowsOrShrinksToSizeInTheSameRealTimeAtAnyBattleSpeed) {
    Object &outward = Dialog(), &inward = Dialog();
    timing::SetScale(2);
    Utils::PopupDialog(outward);
    Utils::PopupDialog(inward, false, true, false);
    Step();
    EXPECT_NEAR(outward.scale.x, 1.1f, 0.05f);
    EXPECT_NEAR(inward.scale.x, 0.9f, 0.05f);
    // A little over 0.16 real seconds is more than 0.32 game seconds, so a tween of 0.2 game
    // seconds would be over by now. After 0.06 more the scale is exactly 1, while the fade takes
    // longer and ends within the last 0.06.
    RunFor(0.16f);
    EXPECT_NE(outward.scale, Vec3(1));
    EXPECT_NE(inward.scale, Vec3(1));
    RunFor(0.06f);
    EXPECT_EQ(outward.scale, Vec3(1));
    EXPECT_EQ(inward.scale, Vec3(1));
    EXPECT_LT(inward.alpha, 1);
    RunFor(0.06f);
    EXPECT_EQ(inward.alpha, 1);
}

TEST_F(Popups, AnUnanimatedPopInKeepsTheAlphaAndAnObjectWithoutAPanelItsScale) {
    Object& dialog = Dialog();
    dialog.alpha = 0.4f;
    dialog.scale = Vec3(0.5f);
    Object& bare = scene::Root().AddChild();
    // Switched off by hand so that the later check proves the pop-in switched it on. Having no
    // panel, it opens but is not scaled, though the call leaves the animation on.
    bare.SetActive(false);
    bare.scale = Vec3(0.5f);
    Utils::PopupDialog(dialog, true, false, true);
    Utils::PopupDialog(bare);
    Step();
    EXPECT_TRUE(dialog.active() && bare.active());
    EXPECT_EQ(dialog.alpha, 0.4f);
    EXPECT_EQ(dialog.scale, Vec3(1));
    RunFor(0.3f);
    EXPECT_EQ(bare.scale, Vec3(0.5f));
}

// The fixture fails a test in which a routine uses a dead handle.
TEST_F(Popups, RoutinesEndSilentlyWithTheirTarget) {
    Object& dialog = Dialog();
    Utils::PopupDialog(dialog);
    // The calls are still pending when the target is destroyed. The 0.3 seconds that follow
    // outlast the delay of 0.1, so the late switch comes due with its object gone.
    Utils::LaterSetObjectActive(dialog, true, 0.1f);
    Utils::RefreshUITable(dialog);
    Utils::RefreshUIGrid(dialog);
    DestroyNow(dialog);
    RunFor(0.3f);
}

TEST_F(Popups, TheBlackMaskFadesInExceptOverTheTitle) {
    const Object& mask = *utils()._black_mask;
    for (const bool on_title : {false, true}) {
        // Captured by value, because the callback stays in the singleton after this round's
        // variable is gone.
        utils()._showing_title = [on_title] { return on_title; };
        Utils::ShowBlackMask(1);
        EXPECT_EQ(mask.alpha, on_title ? 1 : 0);
        RunFor(0.9f);
        EXPECT_TRUE(mask.active() && mask.alpha == 1);
        RunFor(0.6f);
        EXPECT_FALSE(mask.active());
    }
}

TEST_F(Popups, AWaitThatEndsAtOnceLeavesNoDialogAndTheOfflineNoticeComesOnce) {
    Utils::ShowWaiting(true);
    // Both calls fall in one frame and the last one wins: the first must not open the dialog a
    // frame later.
    Utils::ShowWaiting(false);
    Utils::ShowOfflineTipDlg();
    Step();
    EXPECT_FALSE(utils()._wait_dlg->active());
    EXPECT_TRUE(utils()._offline_tip_dlg->active());

    Utils::CloseOfflineTipDlg();
    Utils::ShowOfflineTipDlg();
    Step();
    EXPECT_FALSE(utils()._offline_tip_dlg->active());
}

TEST_F(Popups, ARefilledListIsClearedAndScrolledBack) {
    Ref<Object> rows;
    Ref<ScrollView> scroll;
    const View row = Stack().Size(100);
    Build(Scroll(Column(row.Name("header"), std::vector(9, row)).Bind(rows)).Size(200).Bind(scroll));
    Step();
    scroll->ScrollTo(300);
    // The old rows leave by the next frame, so the new ones join the list while they are still in
    // it. After the step there remain the header and 7 new rows, 8 in all.
    Utils::ClearChildren(*rows, "header");
    for (int i = 0; i < 7; ++i) Utils::QuickInstantiate(row, *rows);
    Utils::RefreshUIGrid(*rows);
    Step();
    EXPECT_EQ(rows->children().size(), 8u);
    EXPECT_EQ(scroll->offset(), 0);

    Utils::ClearChildrenImmediate(*rows);
    EXPECT_THAT(rows->children(), ElementsAre());
}

TEST_F(Popups, ATipComesAtOnceSmallAndSoundsOncePerBurst) {
    RunFor(3.1f);
    audio::Played().Connect(*this, [this](int, std::string_view path) { heard.emplace_back(path); });
    // A delay below zero counts as none. Both tips are there before a frame has passed, yet only
    // one sound is played for the two.
    Utils::ShowTip("first", -1);
    Utils::ShowTip("second");
    ASSERT_EQ(Tips().size(), 2u);
    const Ref<TipControl> tip = Tips()[0];
    EXPECT_EQ(tip->object().scale, Vec3(0.25f, 0.25f, 1));
    EXPECT_EQ(tip->object().layer, utils()._tip_dlg->layer);
    EXPECT_EQ(tip->_tip->text(), "first");
    EXPECT_THAT(heard, ElementsAre("sounds/tip"));
    RunFor(1.9f);
    EXPECT_TRUE(tip);
    RunFor(0.2f);
    EXPECT_FALSE(tip);
}

TEST_F(Popups, TheBlackMaskSaysSoInTheLogAndIsGoneAfterItsTimeAndAFade) {
    logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { lines.push_back(line); });
    Utils::ShowBlackMask(1);
    EXPECT_THAT(lines, testing::Contains("ShowBlackMask"));
    EXPECT_THAT(lines, testing::Contains("Black Waittime:1"));
    RunFor(1.26f);
    EXPECT_TRUE(utils()._black_mask->active());
    RunFor(0.06f);
    EXPECT_FALSE(utils()._black_mask->active());
}

TEST_F(Popups, ALateSwitchWaitsForGameTime) {
    Object &later = Dialog(), &now = Dialog();
    later.SetActive(true);
    now.SetActive(true);
    timing::SetScale(1.5f);
    Utils::LaterSetObjectActive(later, false, 1);
    // A delay of 0 switches within the call. The other waits for one game second: at speed 1.5,
    // 0.64 real seconds are 0.96 and 0.70 are 1.05.
    Utils::LaterSetObjectActive(now, false, 0);
    EXPECT_FALSE(now.active());
    RunFor(0.64f);
    EXPECT_TRUE(later.active());
    RunFor(0.06f);
    EXPECT_FALSE(later.active());
}

TEST_F(Popups, CopiesAndClearedChildren) {
    Object& parent = scene::Root().AddChild();
    parent.layer = "UI";
    // The template sets values that differ from what the copy must end up with, so the checks hold
    // only if QuickInstantiate sets scale, position and layer after running it.
    const Template stone = [](Object& object) {
        object.scale = Vec3(3);
        object.position = Vec3(5);
        object.layer = "Default";
    };
    Object& copy = Utils::QuickInstantiate(stone, parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.scale, Vec3(1));
    EXPECT_EQ(copy.position, Vec3(0));
    EXPECT_EQ(copy.layer, "UI");

    Object& list = scene::Root().AddChild();
    for (const char* name : {"a", "keep", "b", "keep"}) list.AddChild(name);
    Utils::ClearChildren(list, "keep");
    // Still 4, as ClearChildren takes effect by the next frame. The other two clearing calls need
    // no frame, and the one given no name to keep removes the "keep" children too.
    EXPECT_EQ(list.children().size(), 4u);
    Step();
    EXPECT_EQ(list.children().size(), 2u);
    list.AddChild("c");
    Utils::ClearChildrenImmediate(list, "keep");
    for (const Object* child : list.children()) EXPECT_EQ(child->name, "keep");
    for (int i = 0; i < 5; ++i) list.AddChild();
    Utils::ClearChildrenInEditor(list);
    EXPECT_THAT(list.children(), ElementsAre());
}

TEST_F(Popups, LookupsLayersBarsAndDepths) {
    Object& parent = scene::Root().AddChild();
    Object& first = parent.AddChild("C1");
    Object& grandchild = first.AddChild("X");
    Object& second = parent.AddChild("X");
    // The search goes down one branch before it moves to the next child, so the X under C1 is
    // found ahead of the X directly under the parent.
    EXPECT_EQ(Utils::FindChild(parent, "X"), &grandchild);
    EXPECT_EQ(Utils::FindChild(parent, "Y"), nullptr);
    EXPECT_EQ(Utils::FindChild(first, "C1"), nullptr);  // only below it

    second.SetActive(false);
    Utils::SetLayerRecursive(parent, "Mask");
    EXPECT_EQ(parent.layer, "Mask");
    EXPECT_EQ(grandchild.layer, "Mask");
    EXPECT_NE(second.layer, "Mask");

    Sprite& bar = parent.Add<Sprite>();
    for (const float percent : {0.f, 0.5f, 1.f}) {
        // The scale does not drop below 0.001, while the shown area follows the exact value: 0
        // gives a scale of 0.001 and an area that ends at x = 0.
        Utils::SetUITexturePercent(bar, percent);
        EXPECT_EQ(parent.scale, Vec3(std::max(percent, 0.001f), 1, 1));
        EXPECT_EQ(bar.area().min, Vec2(0));
        EXPECT_EQ(bar.area().max, Vec2(percent, 1));
    }
    // Ground items count from 1000 and others from 2000, less a tenth of y cut towards zero. So
    // 25.7 gives 1000 - 2 = 998, and -9.9 gives 2000 where rounding down would give 2001.
    for (const auto& [y, ground, depth] : {std::tuple{25.7f, true, 998},
                                           {-25.7f, true, 1002},
                                           {5, false, 2000},
                                           {100, true, 990},
                                           {-9.9f, false, 2000},
                                           {-10, false, 2001}}) {
        EXPECT_EQ(Utils::GetMapItemDepth(y, ground), depth) << y;
    }
    EXPECT_FALSE(Utils::IsIOS6());
    EXPECT_EQ(Utils::GetMf(), 0);
    EXPECT_EQ(&utils().GetSvrTime(), &utils().GetSvrTime());
    const SelfDate& server_date = utils().GetSvrTime();
    EXPECT_EQ(std::tie(server_date.year, server_date.month, server_date.day), std::tuple(0, 1, 1));
    SelfDate date{.year = 2024, .month = 5, .day = 9};
    date.Reset();
    EXPECT_EQ(std::tie(date.year, date.month, date.day), std::tuple(0, 1, 1));
}

// It loses its lacquer and its text dims, yet a tap still reaches it, to say why; once available it is as it was.
TEST_F(Popups, AnUnavailableButtonLooksSpentButStillAnswers) {
    int taps = 0;
    Object& button = Build(theme::Button("buy", Verbatim("Buy"), [&] { ++taps; }).With<ButtonState>());
    const Picture face = button.GetBelow<Sprite>()->picture();
    const Color words = button.GetBelow<Label>()->color();
    button.Get<ButtonState>()->SetAvailable(false);
    EXPECT_NE(button.GetBelow<Sprite>()->picture(), face);
    EXPECT_NE(button.GetBelow<Label>()->color(), words);
    button.Get<TouchTarget>()->Click();
    EXPECT_EQ(taps, 1);
    button.Get<ButtonState>()->SetAvailable(true);
    EXPECT_EQ(button.GetBelow<Sprite>()->picture(), face);
    EXPECT_EQ(button.GetBelow<Label>()->color(), kWhite);
}

// A face that is no theme button's takes the button's own colours; without a label or things to show, that is all.
TEST_F(Popups, AnyOtherFaceOfAButtonIsTinted) {
    Object& button = Build(Icon(Picture::Solid(), 40).With<ButtonState>());
    ButtonState& state = *button.Get<ButtonState>();
    const Color available(0.1f, 0.2f, 0.3f), unavailable(0.4f, 0.5f, 0.6f);
    state._colors = {available, unavailable};
    state.SetAvailable(false);
    EXPECT_EQ(state._bgs.at(0)->color(), unavailable);
    state.SetAvailable(true);
    EXPECT_EQ(state._bgs.at(0)->color(), available);
}

// A tip whose template has no label still pops up and ends in its time.
TEST_F(Popups, ATipWithoutALabelStillShowsAndEnds) {
    // Made from the template directly and not through ShowTip, so that label and icon can be
    // cleared before Setup, which has to cope with both being null.
    TipControl& tip = *Utils::QuickInstantiate(utils()._tip_obj, *utils()._tip_dlg).Get<TipControl>();
    tip._tip = nullptr;
    tip._icon = nullptr;
    const Ref<TipControl> shown = &tip;
    tip.Setup("x", theme::GoldIcon());
    EXPECT_EQ(tip.object().scale, Vec3(0.25f, 0.25f, 1));
    RunFor(2.1f);
    EXPECT_FALSE(shown);
}

// An unavailable button's faces take its second colour and its text turns grey; available, the first colour and
// white; the things it shows only while available follow.
TEST_F(Popups, AnUnavailableButtonGreysItsTextAndAvailableWhitensIt) {
    Object& button = scene::Root().AddChild();
    ButtonState& state = button.Add<ButtonState>();
    Sprite &left = button.AddChild().Add<Sprite>(), &right = button.AddChild().Add<Sprite>();
    Label& words = button.AddChild().Add<Label>();
    Object& things = button.AddChild();
    const Color available(0.1f, 0.2f, 0.3f), unavailable(0.4f, 0.5f, 0.6f);
    state._colors = {available, unavailable};
    // Two faces show that the whole list is coloured and not just its front.
    state._bgs = {&left, &right};
    state._text = &words;
    state._active_things = &things;
    state.SetAvailable(false);
    EXPECT_EQ(std::tuple(left.color(), right.color()), std::tuple(unavailable, unavailable));
    EXPECT_EQ(words.color(), Color(200 / 255.f, 200 / 255.f, 200 / 255.f, 1));
    EXPECT_FALSE(things.active());
    state.SetAvailable(true);
    EXPECT_EQ(std::tuple(left.color(), right.color()), std::tuple(available, available));
    EXPECT_EQ(words.color(), Color(1, 1, 1, 1));
    EXPECT_TRUE(things.active());
}

}  // namespace
