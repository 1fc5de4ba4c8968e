#include "world/label_clearance.h"

#include <gmock/gmock.h>

#include "core/global_things.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/view.h"
#include "platform/ui/widgets/label.h"
#include "support/game_test.h"
#include "world/map/map_control.h"

namespace {

class LabelClearanceTest : public GameTest {
protected:
    static Object& Options() { return *Ref(Canvas::Get().object().Find("open_options")); }

    // The visible texts of the labels over the world, with where they stand on the screen.
    static std::vector<std::pair<std::string, Rect>> VisiblePlates() {
        std::vector<std::pair<std::string, Rect>> plates;
        for (Label* label : GlobalThings::Instance()->_hud_p->GetAllBelow<Label>()) {
            if (!label->text().empty() && probe::IsVisible(label->object()))
                plates.emplace_back(label->text(), probe::ScreenRect(label->object()));
        }
        return plates;
    }

    // Starts the game and finds the first plate that shows; null when none does.
    Object* StartWithAPlate() {
        Play();
        Step();
        const auto plates = VisiblePlates();
        if (plates.empty()) return nullptr;
        for (Label* label : GlobalThings::Instance()->_hud_p->GetAllBelow<Label>())
            if (label->text() == plates.front().first) return &label->object();
        return nullptr;
    }
};

// At the start of the game the elder stands high on the screen, his plate right under the options button.
TEST_F(LabelClearanceTest, TheOpeningsPlatesStayOffTheOptionsButton) {
    Play();
    Step();
    const Rect options = probe::ScreenRect(Options());
    ASSERT_TRUE(probe::IsVisible(Options()));
    const auto plates = VisiblePlates();
    EXPECT_FALSE(plates.empty());
    for (const auto& [text, rect] : plates) EXPECT_TRUE(rect.Intersection(options).empty()) << text;
}

// A plate under a panel is hidden at once, and comes back once the panel has gone.
TEST_F(LabelClearanceTest, APlateUnderAPanelHidesAndComesBack) {
    Play();
    Step();
    auto plates = VisiblePlates();
    ASSERT_FALSE(plates.empty());
    const std::string text = plates.front().first;
    Object* plate = nullptr;
    for (Label* label : GlobalThings::Instance()->_hud_p->GetAllBelow<Label>())
        if (label->text() == text) plate = &label->object();
    ASSERT_NE(plate, nullptr);
    const Rect spot = LabelClearance::Extent(*plate);
    ASSERT_FALSE(spot.empty());

    Object& panel = Stack()
                        .Size(spot.size().x + 40, spot.size().y + 40)
                        .Background(Picture::Solid(), kBlack)
                        .Build(*MapControl::Instance()->_map_ui);
    panel.position = Vec3(spot.centre(), 0) - MapControl::Instance()->_map_ui->WorldPosition();
    Step();
    EXPECT_FALSE(probe::IsVisible(*plate)) << text;
    const auto shown = LabelClearance::Obstacles(*MapControl::Instance()->_map_ui);
    EXPECT_TRUE(
        std::any_of(shown.begin(), shown.end(), [&](const Rect& box) { return !box.Intersection(spot).empty(); }));

    Destroy(panel);
    RunFor(1);
    EXPECT_TRUE(probe::IsVisible(*plate)) << text;
}

// The cache of the screen's boxes follows a panel that is moved, hidden, faded and shown again after the first frame,
// and stays equal to a fresh walk of the screen all the while.
TEST_F(LabelClearanceTest, TheKeptBoxesFollowAPanelMovedHiddenAndShown) {
    Object* plate = StartWithAPlate();
    ASSERT_NE(plate, nullptr);
    const Rect spot = LabelClearance::Extent(*plate);
    Object& screen = *MapControl::Instance()->_map_ui;
    auto& clearance = *GlobalThings::Instance()->_hud_p->Get<LabelClearance>();

    Object& panel =
        Stack().Size(spot.size().x + 40, spot.size().y + 40).Background(Picture::Solid(), kBlack).Build(screen);
    const Vec3 over = Vec3(spot.centre(), 0) - screen.WorldPosition(), aside = over + Vec3(0, 600, 0);
    panel.position = aside;
    RunFor(1);
    ASSERT_TRUE(probe::IsVisible(*plate));

    // Each change is a field or a switch, which leaves the tree's shape as it was.
    const std::function<void()> changes[] = {
        [&] { panel.position = over; },  [&] { panel.position = aside; }, [&] { panel.position = over; },
        [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); },  [&] { panel.alpha = 0; },
        [&] { panel.alpha = 1; },        [&] { panel.scale = Vec3(0); },  [&] { panel.scale = Vec3(1); },
    };
    const bool covers[] = {true, false, true, false, true, false, true, false, true};
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        RunFor(1);
        EXPECT_EQ(clearance.obstacles(), LabelClearance::Obstacles(screen)) << "change " << i;
        EXPECT_EQ(probe::IsVisible(*plate), !covers[i]) << "change " << i;
    }
}

// The minimap shows a part of a larger chart, cut off at its frame: what is cut off hides no plate.
TEST_F(LabelClearanceTest, WhatAClippingPanelCutsOffHidesNoPlate) {
    Object* plate = StartWithAPlate();
    ASSERT_NE(plate, nullptr);
    const Rect spot = LabelClearance::Extent(*plate);
    Object& screen = *MapControl::Instance()->_map_ui;

    // A small frame off to the side, holding a chart large enough to reach over the plate.
    Object& frame = Stack().Size(60, 60).Build(screen);
    frame.position = Vec3(spot.centre() + Vec2(spot.size().x + 200, 0), 0) - screen.WorldPosition();
    Widget::Of(frame).SetClips(true);
    Stack().Size(2000, 2000).Background(Picture::Solid(), kBlack).Build(frame);
    RunFor(1);
    EXPECT_TRUE(probe::IsVisible(*plate));

    Widget::Of(frame).SetClips(false);
    RunFor(1);
    EXPECT_FALSE(probe::IsVisible(*plate));
}

// Labels are placed nearest first; a later one that would cross one placed rises just clear of it, and one that
// would have to rise too far is hidden.
TEST(LabelArrangement, RisesClearOfNearerLabelsOrHides) {
    using Spot = LabelClearance::Spot;
    const auto box = [](float x, float y, float width = 100, float height = 40) {
        return Rect::Around({x, y}, {width, height});
    };
    constexpr float gap = LabelClearance::kGap;
    struct Case {
        const char* what;
        std::vector<Spot> spots;
        std::vector<float> rises;  // a negative one: hidden
    };
    const Case cases[] = {
        {"apart", {{box(0, 0), 5}, {box(300, 0), 6}}, {0, 0}},
        {"side by side, just touching the gap", {{box(0, 0), 5}, {box(100 + gap, 0), 6}}, {0, 0}},
        {"the farther rises over the nearer", {{box(0, 0), 5}, {box(20, 10), 6}}, {0, 40 - 10 + gap}},
        {"the order given does not matter", {{box(20, 10), 6}, {box(0, 0), 5}}, {40 - 10 + gap, 0}},
        {"a third stacks on both", {{box(0, 0), 5}, {box(0, 0), 6}, {box(0, 0), 7}}, {0, 40 + gap, -1}},
        {"a tall third still fits",
         {{box(0, 0), 5}, {box(0, 0), 6}, {box(0, 20, 100, 80), 7}},
         {0, 40 + gap, 2 * (40 + gap)}},
        {"nothing shown takes no room", {{Rect(), 1}, {box(0, 0), 5}}, {0, 0}},
        {"a rise past the limit hides it", {{box(0, 60, 100, 200), 1}, {box(0, 0, 100, 20), 5}}, {0, -1}},
    };
    for (const Case& test : cases) {
        const auto placements = LabelClearance::Arrange(test.spots);
        ASSERT_EQ(placements.size(), test.rises.size()) << test.what;
        for (size_t i = 0; i < placements.size(); ++i) {
            if (test.rises[i] < 0) {
                EXPECT_FALSE(placements[i].shown) << test.what << ", label " << i;
                continue;
            }
            EXPECT_TRUE(placements[i].shown) << test.what << ", label " << i;
            EXPECT_FLOAT_EQ(placements[i].rise, test.rises[i]) << test.what << ", label " << i;
        }
        // What is shown never crosses.
        for (size_t i = 0; i < placements.size(); ++i) {
            for (size_t j = i + 1; j < placements.size(); ++j) {
                if (!placements[i].shown || !placements[j].shown) continue;
                Rect a = test.spots[i].box, b = test.spots[j].box;
                a.min.y += placements[i].rise, a.max.y += placements[i].rise;
                b.min.y += placements[j].rise, b.max.y += placements[j].rise;
                EXPECT_TRUE(a.Intersection(b).empty()) << test.what << ", labels " << i << " and " << j;
            }
        }
    }
    // Far off, where the gap is lost in rounding, the layout still comes to an end, and shows no two crossing.
    const auto far = LabelClearance::Arrange({{box(0, 1e9f, 100, 1000), 5}, {box(0, 1e9f, 100, 1000), 6}});
    EXPECT_TRUE(far[0].shown);
    EXPECT_TRUE(!far[1].shown || far[1].rise >= 1000);
}

}  // namespace
