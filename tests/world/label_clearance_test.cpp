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

}  // namespace
