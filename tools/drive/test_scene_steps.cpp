/*
 * Lets a tour swap the game's scene for the test scene, then checks there whom the walker has met
 * and how far apart two named objects stand.
 */
#include "platform/base/strings.h"
#include "support/test_scene.h"
#include "tour.h"

namespace {

void ChooseScene(Driver& driver, Arguments& arguments) {
    if (arguments.Word() != "test") throw DriveFailure("the only other scene is 'test'");
    driver.scene = BuildTestScene;
}

void ExpectMet(Driver&, Arguments& arguments) {
    const std::string met = Join(Ref(scene::Find<TestWalker>())->met, " ");
    // Compares the end of the joined list, so after "a b" the word "b" passes and "a" fails.
    if (!met.ends_with(arguments.Word())) throw DriveFailure("the hero has met: {}", met);
}

void ExpectApart(Driver& driver, Arguments& arguments) {
    // Two statements keep the names in the order of the line.
    const Vec3 one = driver.Get(arguments.Word()).WorldPosition();
    const float distance = glm::distance(one, driver.Get(arguments.Word()).WorldPosition());
    if (distance < arguments.Number()) throw DriveFailure("they are {} apart", distance);
}

const TourSteps kSteps = {
    {"scene", ChooseScene, TourStep::Kind::SetUp},
    {"expect-met", ExpectMet},
    {"expect-apart", ExpectApart},
};

}  // namespace
