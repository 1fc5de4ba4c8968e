/*
 * Draws small scenes offscreen and judges them mostly by the pixel in the middle, with a camera
 * looking straight down on the origin. Each screenshot is a fresh drawing, so a test changes one
 * thing and looks again; where cost matters it reads gl::DrawCalls after the picture. Restart
 * replaces the engine and its scene, so references into the scene have to be fetched anew after
 * it. The meadow test at the end works by input alone and checks positions, not pixels.
 */
#include "platform/render/renderer.h"

#include <gmock/gmock.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/effects/marks.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/render/scenery.h"
#include "support/engine_test.h"
#include "support/test_scene.h"

namespace {

constexpr Color kSky{0, 0, 1};

// Looks from above at the origin, against a blue sky.
class RendererTest : public EngineTest {
protected:
    RendererTest() {
        // Middle relies on this size: pixel 32, 32 is the centre of a 64 by 64 picture, where the
        // origin lands.
        _options.mode = EngineOptions::Mode::Offscreen;
        _options.width = _options.height = 64;
    }

    void BuildScene(Object& root) override {
        Object& eye = root.AddChild();
        eye.position = {0, 3, 0};
        eye.rotation.x = 90;
        eye.Add<Camera>().lighting.background = kSky;
    }

    Color Middle() { return _engine->Screenshot().Pixel(32, 32); }
};

TEST(Image, SurvivesPngTheRightWayUp) {
    Image image(3, 2);
    // Pasting at (2, -1) leaves one pixel of the 4 by 2 patch inside the image, the one at (2, 0).
    // A picture flipped either way would show it in another corner.
    image.Paste(2, -1, Image(4, 2, Color::Bytes(10, 20, 30, 40)));
    const Image read = Image::Decode(image.EncodePng()).value();
    EXPECT_EQ(read.Pixel(2, 0), Color::Bytes(10, 20, 30, 40));
    EXPECT_EQ(read.bytes, image.bytes);
    EXPECT_FALSE(Image::Decode("not a picture"));
}

TEST_F(RendererTest, AModelShowsFadesFlashesAndOutlivesTheContext) {
    // Restart runs after each round, so the second one draws the same model with a new graphics
    // context and fails if anything still refers to the old one.
    for (int run = 0; run < 2; ++run, Restart()) {
        Model& chest = scene::Root().AddChild().Add<Model>("props/chest");
        EXPECT_GT(Middle().r, 0.6f);
        chest.Flash(kWhite, 0.1f);
        EXPECT_GT(Middle().g, 0.95f);
        // Outlasts the flash of 0.1 seconds. Black at half opacity over the blue sky then gives a
        // blue of 0.5.
        RunFor(0.2f);
        chest.casts_shadow = false;
        chest.SetColor(kBlack);
        chest.object().alpha = 0.5f;
        EXPECT_NEAR(Middle().b, 0.5f, 0.02f);
    }
}

TEST_F(RendererTest, WhatIsOnStageShowsOnlyInItsOwnPicture) {
    Object& stage = scene::Root().AddChild();
    Object& chest = stage.AddChild();
    chest.Add<Model>("props/chest");
    // The layer is set on the parent after the model was added below it, and has to hold for the
    // child as well.
    stage.layer = renderer::kStageLayer;
    EXPECT_EQ(Middle(), kSky);

    // Far from the origin, the chest must still fill the middle of its own picture: the framing
    // follows the object. The corner stays transparent.
    stage.position.x = 500;
    gl::RenderTarget target;
    target.Resize(32, 32, 4);
    renderer::DrawObject(chest, renderer::FrameModel("props/chest", Framing::Full), target);
    for (const Image& picture : {target.Read(), renderer::RenderPortrait("heroes/zhao_yun", Framing::Head, 32, 32)}) {
        EXPECT_EQ(picture.Pixel(16, 16).a, 1);
        EXPECT_EQ(picture.Pixel(31, 31).a, 0);
    }
}

TEST_F(RendererTest, SceneryOutOfViewCostsNoDrawCalls) {
    Scenery& scenery = scene::Root().AddChild().Add<Scenery>();
    scenery.AddGround({.area = Rect::Around({0, 0}, {40, 40}),
                       .color =
                           [](Vec2) {
                               return Color{0, 1, 0};
                           },
                       .facet = 1});
    // Sixteen pines stand to the side from x = 4 on. Drawing each of them would already take more
    // than the 12 calls allowed for the whole picture.
    for (int x = 4; x < 20; ++x) scenery.AddProp("props/pine", {{x, 0, 0}});
    EXPECT_GT(Middle().g, 0.9f);
    EXPECT_LT(gl::DrawCalls(), 12);

    // Without saturation the green ground turns grey, so green and red become equal, also after
    // the blur.
    Camera::Main()->lighting.saturation = 0;
    Camera::Main()->blur = 60;
    EXPECT_EQ(Middle().g, Middle().r);
}

// A prop seen through shows the ground behind it, and is drawn as before once it is whole again.
TEST_F(RendererTest, APropSeenThroughShowsWhatIsBehindIt) {
    Scenery& scenery = scene::Root().AddChild().Add<Scenery>();
    scenery.AddGround({.area = Rect::Around({0, 0}, {8, 8}), .color = [](Vec2) { return Color{1, 0, 0}; }, .facet = 1});
    scenery.AddProp("props/pine", {{0, 0, 0}});
    scenery.AddProp("props/pine", {{3, 0, 0}});
    const Color whole = Middle();
    // Makes sure that the pine really covers the red ground; otherwise the rise in red below would
    // prove nothing.
    ASSERT_LT(whole.r, 0.6f);
    ASSERT_EQ(scenery.prop_count(), 2u);
    EXPECT_GT(scenery.PropBounds(0).size().y, 0.5f);

    // Props are numbered in the order in which they were added, so 0 is the pine at the origin and
    // 1 the one beside it, which keeps its opacity.
    scenery.SetPropOpacity(0, 0.33f);
    const Color seen = Middle();
    EXPECT_GT(seen.r, whole.r + 0.2f);
    EXPECT_EQ(scenery.PropOpacity(1), 1);
    scenery.SetPropOpacity(0, 1);
    EXPECT_EQ(Middle(), whole);
}

// A view that stands keeps what does not move, and the picture is the one drawn whole, whatever changes.
TEST_F(RendererTest, AStandingViewReusesWhatStandsStillAndDrawsTheSamePicture) {
    Scenery* scenery = nullptr;
    Object* chest = nullptr;
    const auto build = [&] {
        scenery = &scene::Root().AddChild().Add<Scenery>();
        scenery->AddGround({.area = Rect::Around({0, 0}, {8, 8}),
                            .color =
                                [](Vec2) {
                                    return Color{1, 0, 0};
                                },
                            .facet = 1});
        scenery->AddProp("props/pine", {{0, 0, 0.3f}});
        chest = &scene::Root().AddChild();
        chest->position = {0, 0, 0.3f};  // under the pine
        chest->Add<Model>("props/chest");
    };
    // Draws two pictures with reuse and one without, and compares them byte by byte. The first may
    // have to renew what is kept, the second can use it, so the calls counted are those of the
    // second. They must be fewer than for the whole picture exactly when reuse is expected.
    const auto expect_same_picture = [&](const char* after, bool reused = true) {
        SCOPED_TRACE(after);
        Camera& camera = *Camera::Main();
        camera.reuse_still = true;
        std::vector<Image> reusing;
        for (int time = 0; time < 2; ++time) {
            // Called before each of the three pictures, so that they are drawn under the same
            // conditions and can match exactly.
            renderer::GiveUpSmoothEdges();
            reusing.push_back(_engine->Screenshot());
        }
        const int drawn_reusing = gl::DrawCalls();
        camera.reuse_still = false;
        renderer::GiveUpSmoothEdges();
        const Image whole = _engine->Screenshot();
        for (const Image& picture : reusing) EXPECT_EQ(picture.bytes, whole.bytes);
        EXPECT_EQ(drawn_reusing < gl::DrawCalls(), reused);
    };
    build();
    expect_same_picture("the first picture");
    chest->position.x = 0.9f;
    expect_same_picture("what moves has moved");
    // What is seen through a prop moves behind it.
    scenery->SetPropOpacity(0, 0.4f);
    // Moves the chest back under the pine, where it shows through. With a see-through prop in view
    // nothing is saved, but the picture must still be right.
    chest->position.x = 0;
    expect_same_picture("the pine is seen through", false);
    scenery->SetPropOpacity(0, 1);
    expect_same_picture("the pine is whole again");
    Camera::Main()->lighting.background = Color{0, 1, 0};
    Camera::Main()->lighting.sun.x = 0.9f;
    expect_same_picture("the light has changed");
    Camera::Main()->object().position.z = 0.5f;
    expect_same_picture("the view has moved");
    scenery->object().position.x = -0.5f;
    expect_same_picture("the scenery has moved");
    _options.width = 48;
    // Leaves scenery and chest pointing into the old scene; build sets both again before they are
    // used.
    Restart();
    build();
    expect_same_picture("the size has changed");
}

TEST_F(RendererTest, DecalsLinesAndTrailsShow) {
    Object& mark = scene::Root().AddChild();
    Decal& decal = mark.Add<Decal>(SpriteShape::Disc, Vec2(1), Color{1, 0, 0});
    EXPECT_EQ(Middle(), (Color{1, 0, 0}));
    decal.glow = 1;
    // Glow adds the decal's colour to what lies behind it, so red on the blue sky gives red and
    // blue together.
    EXPECT_EQ(Middle(), (Color{1, 0, 1}));
    decal.SetEnabled(false);

    Line& line = mark.Add<Line>(0.5f, Color{0, 1, 0});
    line.points = {{-1, 0, 0}, {1, 0, 0}};
    EXPECT_GT(Middle().g, 0.9f);
    line.SetEnabled(false);

    mark.Add<Trail>(0.5f, 0.5f, kWhite);
    // A trail comes from movement, so the mark is taken across the middle a frame at a time. Once
    // it stands still the trail fades, and after 0.6 seconds the sky is back.
    for (mark.position.x = -0.5f; mark.position.x < 0.5f; mark.position.x += 0.2f) Step();
    EXPECT_GT(Middle().r, 0.5f);
    RunFor(0.6f);
    EXPECT_EQ(Middle(), kSky);
}

TEST_F(RendererTest, ParticlesKeepTheirRateAndDieAway) {
    Particles& dust = scene::Root().AddChild().Add<Particles>("ambient/dust");
    // The second of waiting lets earlier particles die, so the count holds only those from the
    // move: 14 for two tiles, 7 per tile. The extra 0.01 keeps rounding from falling short of the
    // second tile.
    const auto count_after_two_tiles = [&] {
        RunFor(1);
        dust.object().position.x += 2.01f;
        Step();
        return dust.Count();
    };
    EXPECT_EQ(count_after_two_tiles(), 14u);
    dust.rate_scale = 0.5f;
    EXPECT_EQ(count_after_two_tiles(), 7u);
    dust.Stop();
    EXPECT_EQ(count_after_two_tiles(), 0u);

    const Ref<Particles> sparks = &Particles::Spawn("hits/spark", scene::Root());
    Step(3);
    EXPECT_EQ(sparks->Count(), 13u);
    EXPECT_NE(Middle(), kSky);
    RunFor(0.5f);
    // A spawned effect removes itself when its particles are gone, which shows as the Ref reading
    // null.
    EXPECT_FALSE(sparks);
}

class MeadowTest : public EngineTest {
protected:
    void BuildScene(Object& root) override { BuildTestScene(root); }

    void WalkTo(std::string_view name) {
        // Touches the pixel where the named object appears, pressing and releasing at the same
        // place, then allows three seconds for the walk.
        const Vec2 pixel = Camera::Main()->WorldToScreen(scene::Root().Find(name)->WorldPosition());
        input::Post({input::Event::Kind::Down, pixel});
        input::Post({input::Event::Kind::Up, pixel});
        RunFor(3);
    }
};

TEST_F(MeadowTest, TheHeroWalksWhereTheGroundIsTouchedWithNothingDrawn) {
    WalkTo("rock");
    const TestWalker& hero = *scene::Find<TestWalker>();
    EXPECT_NEAR(hero.object().position.x, 0.87f, 0.01f);
    WalkTo("shrine");
    EXPECT_THAT(hero.met, testing::ElementsAre("rock", "shrine"));
}

}  // namespace
