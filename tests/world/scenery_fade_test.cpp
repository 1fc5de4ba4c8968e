#include "world/map/scenery_fade.h"

#include <gmock/gmock.h>

#include "platform/render/camera.h"
#include "platform/render/scenery.h"
#include "support/game_test.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"

namespace {

using testing::ElementsAre;

class SceneryFadeTest : public GameTest {};

// The map's camera looks at the hero from behind and above; of a tree in front of him, one behind and one to the
// side, only the first hides him. A tuft at his feet and a tall tree before a team member far off count as well as
// they should: the tuft never, that tree only for that member, and one at his back never.
TEST_F(SceneryFadeTest, OnlyTallSceneryOnTheSightLineIsSeenThrough) {
    Scenery& scenery = scene::Root().AddChild().Add<Scenery>();
    const Vec3 hero(0), eye = hero + Vec3(0, 3.3f, -3.1f), member(6, 0, 0);
    scenery.AddProp("props/pine", {hero + Vec3(0, 0, -0.6f)});     // 0: in front
    scenery.AddProp("props/pine", {hero + Vec3(0, 0, 1.5f)});      // 1: behind
    scenery.AddProp("props/pine", {hero + Vec3(2.5f, 0, -0.6f)});  // 2: to the side
    scenery.AddProp("props/tuft", {hero + Vec3(0, 0, -0.4f)});     // 3: too low to hide anyone
    scenery.AddProp("props/pine", {Vec3(4.5f, 0, -0.78f)});        // 4: in front of the member, from the eye
    scenery.AddProp("props/pine", {hero + Vec3(0.15f, 0, 0.3f)});  // 5: just behind him, its crown over his head
    const auto tall = SceneryFade::TallProps(scenery);
    EXPECT_EQ(tall.size(), 5u);
    EXPECT_THAT(SceneryFade::InTheWay(tall, eye, {hero}), ElementsAre(0));
    EXPECT_THAT(SceneryFade::InTheWay(tall, eye, {hero, member}), ElementsAre(0, 4));
    EXPECT_THAT(SceneryFade::InTheWay(tall, eye, {}), ElementsAre());
}

// On the map, a tree planted before the hero fades to a third over a moment, and comes back once he has walked on.
TEST_F(SceneryFadeTest, ATreeBeforeTheHeroFadesAndComesBack) {
    Play();
    Step();
    MapControl& map = *MapControl::Instance();
    Scenery* scenery = map._map_p->GetBelow<Scenery>();
    ASSERT_NE(scenery, nullptr);
    const Vec3 hero = map._main_hero->object().WorldPosition();
    const Vec3 eye = Camera::Main()->object().WorldPosition();
    // Halfway along the ground from him towards the camera.
    const Vec3 before = hero + Vec3(eye.x - hero.x, 0, eye.z - hero.z) * 0.35f;
    scenery->AddProp("props/pine", {scenery->object().ToLocal(before)});
    const size_t tree = scenery->prop_count() - 1;

    Step();
    Step();
    const float early = scenery->PropOpacity(tree);
    EXPECT_LT(early, 1);
    EXPECT_GT(early, SceneryFade::kSeenThrough);
    RunFor(1);
    EXPECT_FLOAT_EQ(scenery->PropOpacity(tree), SceneryFade::kSeenThrough);
    for (size_t prop = 0; prop < tree; ++prop) {
        if (scenery->PropOpacity(prop) < 1) {
            const Bounds& box = scenery->PropBounds(prop);
            // Whatever else fades stands between the camera and someone of the team too.
            EXPECT_LT(box.min.z, hero.z + 1) << prop;
        }
    }

    for (const Ref<CharControl>& member : map._map_heros) member->GetMapHero()->object().position.x += 4;
    RunFor(1);
    EXPECT_EQ(scenery->PropOpacity(tree), 1);
}

}  // namespace
