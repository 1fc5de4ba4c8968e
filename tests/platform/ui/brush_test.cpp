#include "platform/base/numbers.h"
#include "platform/render/image.h"
#include "platform/ui/widgets/sprite.h"
#include "support/canvas_test.h"

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

class BrushTest : public CanvasTest {
protected:
    BrushTest() { _options.mode = EngineOptions::Mode::Offscreen; }

    // The quarters of a square of 400, clockwise from the top right: red, blue or neither.
    std::string Quarters() {
        const Image shot = _engine->Screenshot();
        std::string seen;
        for (const Vec2 corner : {kTopRight, kBottomRight, kBottomLeft, kTopLeft}) {
            const Vec2 at = Canvas::ToScreen(corner * 160.f);
            const Color color = shot.Pixel(Truncate(at.x), Truncate(at.y));
            seen += color.r > 0.9f ? 'r' : color.b > 0.9f ? 'b' : '.';
        }
        return seen;
    }
};

TEST_F(BrushTest, FillsClipsAndRepaints) {
    const View square = Icon(Picture::Solid(), 400).Tint(kRed);
    const auto filled = [&](FillMode mode, float amount) {
        return square.Configure<Sprite>([=](Sprite& sprite) {
            sprite.SetFillMode(mode);
            sprite.SetFill(amount);
        });
    };
    Image halves(2, 1, kRed);
    halves.SetPixel(1, 0, kBlue);
    const Picture painted(halves);
    const std::pair<View, const char*> cases[] = {
        {filled(FillMode::Horizontal, 0.5f), "..rr"},
        {filled(FillMode::Vertical, 0.5f), ".rr."},
        {filled(FillMode::Radial, 0.2f), "r..."},
        {filled(FillMode::Radial, 0.7f), "rrr."},
        {Stack(square.Offset(0, -200)).Size(400, 200).Offset(0, 200).Clip(), "r..r"},
        {Icon(Picture("Theme/Rounded"), 400).Tint(kBlue), "bbbb"},
        {Icon(painted, 400).Configure<Sprite>([](Sprite& sprite) {
             sprite.SetArea({{0.8f, 0}, {1, 1}});
         }),
         "bbbb"},
    };
    for (const auto& [view, quarters] : cases) {
        Object& shown = Show(view);
        EXPECT_EQ(Quarters(), quarters);
        DestroyNow(shown);
    }

    Show(Icon(painted, 400));
    EXPECT_EQ(Quarters(), "bbrr");
    painted.Repaint(Image(4, 4, kRed));
    EXPECT_EQ(Quarters(), "rrrr");
}

// Nothing behind an opaque cover of the whole screen need be drawn while something shows in front of it, or while it
// has only just come up; under one that stands alone, all is drawn, ready for when it lifts.
TEST_F(BrushTest, AWholeScreenCoverHidesWhatIsBehindItWhileSomethingShowsInFront) {
    Show(Icon(Picture::Solid(), 400).Tint(kRed));
    Object& mask = Icon(Picture::Solid()).Tint(kBlack).Cover().Build(Canvas::Layer(CanvasLayer::Mask));
    EXPECT_TRUE(Canvas::PrepareRender());
    Step();
    EXPECT_FALSE(Canvas::PrepareRender());

    Object& notice = Icon(Picture::Solid(), 100).Tint(kBlue).Build(Canvas::Layer(CanvasLayer::Mask));
    EXPECT_TRUE(Canvas::PrepareRender());
    EXPECT_EQ(Quarters(), "....");
    for (const float alpha : {0.5f, 0.f}) {
        mask.alpha = alpha;
        EXPECT_FALSE(Canvas::PrepareRender()) << alpha;
    }
    EXPECT_EQ(Quarters(), "rrrr");

    mask.SetActive(false);
    Icon(Picture::Solid(), 1000).Tint(kBlack).Build(Canvas::Layer(CanvasLayer::Mask));
    Widget::Of(notice).BringToFront();
    EXPECT_FALSE(Canvas::PrepareRender());
}

// The atlas is sent to the graphics driver only as far down as it has been written, so what the first frame wrote on
// lower shelves must still show, and so must what is written after.
TEST_F(BrushTest, WhatTheAtlasHoldsShowsOnEveryShelfBeforeAndAfterItsFirstUpload) {
    const auto halves = [](Color top, Color bottom, int bottom_height) {
        return Stack(Icon(Picture("Theme/Rounded"), 400).Size(400, 200).Tint(top).Offset(0, 100),
                     Icon(Picture("Theme/Rounded"), 400).Size(400, bottom_height).Tint(bottom).Offset(0, -100))
            .Size(400, 400);
    };
    Object& first = Show(halves(kRed, kBlue, 190));
    EXPECT_EQ(Quarters(), "rbbr");
    DestroyNow(first);
    Show(halves(kBlue, kRed, 170));
    EXPECT_EQ(Quarters(), "brrb");
}

TEST_F(BrushTest, EveryPictureExistsAndPaintersAnswerForTheirPaths) {
    for (const std::string& path : Picture::Paths()) EXPECT_TRUE(Picture(path).Exists()) << path;

    Picture::AddPainter("Painted/", [](std::string_view rest) {
        return rest == "blue" ? std::optional(Image(1, 1, kBlue)) : std::nullopt;
    });
    EXPECT_FALSE(Picture("Painted/green").Exists());
    Show(Icon(Picture("Painted/blue"), 400));
    EXPECT_EQ(Quarters(), "bbbb");
}

}  // namespace
