/*
 * Tests models from their basic shapes to their moving parts. The shapes are checked by volume and
 * the content by loading what there is; the puppet from the test content then serves to check
 * bounds, bones and clips with known numbers. The animator tests drive clips through triggers,
 * floats and bools and read either the clip's name or single channels of the current pose.
 */
#include "platform/render/model.h"

#include <gmock/gmock.h>

#include "platform/render/animator.h"
#include "platform/render/effects/particle_effect.h"
#include "platform/render/model/model_data.h"
#include "platform/render/model/model_entry.h"
#include "platform/render/transform.h"
#include "support/engine_test.h"

namespace {

using testing::HasSubstr;

ModelEntry ReadPuppet() {
    ModelEntry entry;
    content::Read("render/puppet.yaml", [&](const content::Node& root) { entry = ModelEntry::Read(root); });
    return entry;
}

// Positive only when the faces look outwards.
float VolumeOf(const Solid& solid) {
    // Sums the signed volumes of the tetrahedra between the origin and each triangle of a face,
    // with the face split as a fan from its first point: a quad gives 0, 1, 2 and 0, 2, 3. Where
    // the origin lies does not matter for a closed solid, as the parts outside cancel out.
    float volume = 0;
    for (const auto& face : solid.faces) {
        for (size_t i = 2; i < face.size(); ++i) {
            volume += glm::dot(solid.points[face[0]], glm::cross(solid.points[face[i - 1]], solid.points[face[i]])) / 6;
        }
    }
    return volume;
}

class ModelTest : public EngineTest {
protected:
    const ModelData& Puppet() {
        // Built at the first call and not before main, so the fixture is already there when the
        // content is read. The tests then share it unchanged.
        static const ModelEntry entry = ReadPuppet();
        static const ModelData puppet = ModelData::Assemble(entry);
        return puppet;
    }
};

TEST(Shapes, EncloseTheVolumeThatTheyShould) {
    using namespace shapes;
    // A 2 by 2 square less a notch of area 1 leaves 3, times the depth of 2 gives 6. The reversed
    // outline must give the same positive volume, so the order of its points may not turn the
    // faces inwards.
    const std::vector<Vec2> notched{{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}};
    const std::pair<Solid, float> cases[] = {
        {Box({1, 2, 3}, {1, 1}, 0), 6},
        {Box({1, 2, 3}, {1, 0}, 0), 3},
        {Cylinder({2, 3, 2}, {0, 0}, 48), 3.14f},
        {Ball(Vec3(2), 48), 4.19f},
        {Ring({4, 1, 4}, 1, 48), 9.42f},
        {Plate(notched, 2), 6},
        {Plate({notched.rbegin(), notched.rend()}, 2), 6},
        {Tube({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {2, 2, 2}, 48), 6.28f},
    };
    // With 48 sides a round shape falls slightly short of the true one: the ring comes to about
    // 9.40 instead of 9.42, well within the tolerance.
    for (const auto& [solid, volume] : cases) EXPECT_NEAR(VolumeOf(solid), volume, 0.05f);
}

TEST_F(ModelTest, AllContentLoads) {
    for (const std::string& path : ModelData::Paths()) {
        const ModelData& model = *ModelData::Find(path);
        EXPECT_TRUE(!model.mesh().bounds().empty() || model.FindClip("Attack"))
            << path << " has neither shapes nor clips";
    }
    EXPECT_THAT(ParticleEffect::Paths(), testing::Contains("hits/spark"));
    for (const char* absent : {"heroes/nobody", "nowhere/zhao_yun", "heroes", ""})
        EXPECT_FALSE(ModelData::Find(absent));
}

TEST_F(ModelTest, AFaultIsReportedWithItsLine) {
    const auto check = [](const content::Node& root) {
        // Each field's name is the text that the error must contain, and its value is the faulty
        // model, so a new case needs only an entry in the file.
        for (const auto& [complaint, node] : root.Fields()) {
            EXPECT_THAT([&] { ModelData::Assemble(ModelEntry::Read(node)); },
                        testing::ThrowsMessage<content::Error>(AllOf(HasSubstr(node.Where()), HasSubstr(complaint))));
        }
    };
    content::Read("render/faulty_models.yaml", check);
}

TEST_F(ModelTest, PartsAreMirroredRepeatedAndScaled) {
    const Bounds& bounds = Puppet().mesh().bounds();
    EXPECT_LT(glm::distance(bounds.min, Vec3(-0.32f, -0.02f, -0.02f)), 1e-4f);
    EXPECT_LT(glm::distance(bounds.max, Vec3(0.32f, 0.42f, 0.42f)), 1e-4f);
}

TEST_F(ModelTest, ABoneCarriesThoseOnIt) {
    const ModelData::Point& hand = *Puppet().FindPoint("hand");
    // Samples the clip at 0.5, turns the pose into one transform per bone, and applies that of the
    // hand's bone to the point as it lies at rest.
    const auto skin = Puppet().Skin(Puppet().Sample(Puppet().FindClip("Attack"), 0.5f));
    EXPECT_LT(glm::distance(Apply(skin[hand.bone], hand.at), Vec3(0.2f, 0.4f, 0.2f)), 1e-4f);
}

TEST_F(ModelTest, PointsFollowTheirBones) {
    Model& model = scene::Root().AddChild().Add<Model>("heroes/zhao_yun");
    const Object &tip = *model.Point("tip"), &hud = *model.Point("hud");
    const Vec3 hud_at_rest = hud.position;
    model.animator()->SetTrigger("Attack");
    RunFor(0.35f);
    EXPECT_GT(tip.position.z, 0.5f);
    EXPECT_EQ(hud.position, hud_at_rest);
    EXPECT_EQ(model.Point("tip"), &tip);
    EXPECT_FALSE(model.Point("tail"));
}

TEST_F(ModelTest, ATriggerPlaysOutAndHandsBackToWalking) {
    Animator& animator = scene::Root().AddChild().Add<Animator>(Puppet());
    animator.SetTrigger("Attack");
    // A trigger without a clip of that name must leave the running clip alone. The speed set next
    // also waits: Attack still plays at 0.9 seconds and has given way to Run at 1.1.
    animator.SetTrigger("NoSuchClip");
    animator.SetFloat("Speed", 1);
    RunFor(0.9f);
    EXPECT_EQ(animator.clip_name(), "Attack");
    RunFor(0.2f);
    EXPECT_EQ(animator.clip_name(), "Run");

    animator.SetTrigger("Dead");
    animator.SetFloat("Speed", 0);
    // Dead does not hand back by itself. It stays on its last pose until Resume, which picks Idle
    // because the speed is 0 by then.
    RunFor(3);
    EXPECT_EQ(animator.CurrentPose()[0].values[BonePose::kX], -80);
    animator.Resume();
    EXPECT_EQ(animator.clip_name(), "Idle");
}

TEST_F(ModelTest, ClipsFadeIntoEachOtherWithoutUnwindingATurn) {
    Animator& animator = scene::Root().AddChild().Add<Animator>(Puppet());
    const auto root = [&](BonePose::Channel channel) { return animator.CurrentPose()[0].values[channel]; };
    animator.SetFloat("Speed", 1);
    // A fade starts from the pose that was showing, so the channel has not moved yet. Setting the
    // same speed again halfway must not start the fade over.
    EXPECT_FLOAT_EQ(root(BonePose::kUp), 1);
    RunFor(0.06f);
    animator.SetFloat("Speed", 1);
    EXPECT_NEAR(root(BonePose::kUp), 1.5f, 0.4f);

    // Starts Spin close to its end and runs past it. Blending the angle the long way round would
    // pass far from 0, so staying within 5 shows that the short way is taken.
    animator.Jump("Spin", 0.99f);
    RunFor(0.08f);
    EXPECT_NEAR(root(BonePose::kY), 0, 5);
}

TEST_F(ModelTest, AChestAnswersToBothItsBoolAndItsTriggers) {
    Animator& animator = *scene::Root().AddChild().Add<Model>("props/chest").animator();
    // Each call lets a second pass before it looks at the lid, so these checks also move the
    // animation on.
    const auto settles_open = [&] {
        RunFor(1);
        return animator.CurrentPose()[1].values[BonePose::kX] < -90;
    };
    EXPECT_FALSE(settles_open());
    animator.SetBool("Closed", false);
    EXPECT_TRUE(settles_open());
    animator.SetTrigger("closed");
    EXPECT_FALSE(settles_open());
    // The bool was already false, yet setting it must open the chest again, because the trigger
    // has closed it in between. A setter that skipped unchanged values would fail here.
    animator.SetBool("Closed", false);
    EXPECT_TRUE(settles_open());
}

}  // namespace
