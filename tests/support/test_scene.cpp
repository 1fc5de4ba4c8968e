/*
 * Builds a small clearing with props, people, a shrine, a walking hero and the test dialog, and
 * moves the hero to wherever the ground is touched. Ground colours, rim and plants share the same
 * oval and path formulas, so they stay in line with each other. The walker notes what it meets in
 * `met`, and the camera follows it after each frame's movement.
 */
#include "support/test_scene.h"

#include <glm/common.hpp>

#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/render/noise.h"
#include "platform/render/scenery.h"
#include "platform/scene/scene.h"
#include "platform/ui/probe.h"
#include "support/test_dialog.h"

namespace {

using Kind = Collider::Kind;

constexpr float kWalkingSpeed = 1.4f;
constexpr Vec3 kCameraOffset{0, 2.75f, -3.1f};
// The clearing is an oval of these half-widths, about this point.
constexpr Vec2 kClearing{4.6f, 1.6f}, kMiddle{0, 0.25f};

// Below 1 inside the clearing.
float Remoteness(Vec2 at) {
    // The x term tilts the oval. At x = 4.6 its tip lies at z = 0.25 + 0.552 = 0.802, where this
    // gives exactly 1.
    return glm::length((at - kMiddle - Vec2(0, at.x * 0.12f)) / kClearing);
}

// The reverse of `Remoteness`: with `beyond` 0 the point lies where that gives 1. The tilt here
// must match the one there.
Vec3 OnRim(float yaw, float beyond) {
    const Vec3 at = DirectionOf(yaw) * Vec3(kClearing.x + beyond, 0, kClearing.y + beyond);
    return at + Vec3(kMiddle.x, 0, kMiddle.y + at.x * 0.12f);
}

// Measured along z, not square to the path. The path's middle is at z = -0.05 where x is 0, and
// winds from there.
float DistanceFromPath(Vec2 at) {
    return std::abs(at.y + 0.05f - at.x * 0.2f - 0.16f * std::sin(at.x * 1.3f));
}

Color GroundColor(Vec2 at) {
    const Color grass = Mix(Color::Hex(0x74a650), Color::Hex(0x93bd5c), Noise(at * 0.9f));
    const Color earth = Mix(Color::Hex(0xd0ac74), Color::Hex(0xdfc28c), Noise(at * 2.f, 1));
    // The edges run backwards, so this is 1 nearer than 0.3 and 0 farther than 0.44; a distance of
    // 0.37 with no shift from the noise gives 0.5. The noise frays the path's border.
    const float worn = glm::smoothstep(0.44f, 0.3f, DistanceFromPath(at) + (Noise(at * 2.5f, 2) - 0.5f) * 0.12f);
    return Mix(Mix(grass, earth, worn), Color::Hex(0x3f7448), glm::smoothstep(0.88f, 1.4f, Remoteness(at)));
}

void PlantRim(Object& meadow, Scenery& scenery, Random& random) {
    // Walks the rim in half degrees and plants once it is `gap` away from the last spot. `last`
    // keeps the unshifted spot, so the random shifts do not add up along the ring.
    const auto plant_ring = [&](float beyond, float gap, const std::function<void(Vec3)>& plant) {
        Vec3 last(0);
        for (float yaw = 0; yaw < 357; yaw += 0.5f) {
            if (glm::distance(OnRim(yaw, beyond), last) < gap) continue;
            last = OnRim(yaw, beyond);
            plant(last + DirectionOf(random.Range(0.f, 360.f)) * gap * 0.16f);
        }
    };
    const auto add = [&](std::string_view model, Vec3 at, float smallest, float largest) {
        // Green and blue share one shade and red is at most as bright, so props vary in brightness
        // and lean slightly away from red.
        const float shade = random.Range(0.86f, 1.f);
        scenery.AddProp(model, {at,
                                random.Range(0.f, 360.f),
                                Vec3(random.Range(smallest, largest)),
                                {shade * random.Range(0.94f, 1.f), shade, shade}});
    };
    // These rocks fence the hero in. Their circles are 0.6 across and stand about 0.46 apart,
    // which leaves no room for a body 0.24 wide between neighbours.
    plant_ring(0.1f, 0.46f, [&](Vec3 at) {
        add(random.Value() < 0.3f ? "props/crag" : "props/rock", at, 0.7f, 1.05f);
        const Collider::Shape footing = Collider::Circle(0.3f, {at.x, at.z});
        meadow.Add<Collider>(Kind::Solid, footing).stationary = true;
    });
    plant_ring(-0.22f, 1.5f, [&](Vec3 at) { add("props/bush", at, 0.6f, 0.9f); });
    for (const float beyond : {0.75f, 1.4f, 2.1f, 2.9f}) {
        plant_ring(beyond, 0.72f, [&](Vec3 at) {
            // Tall trees on the near side would hide the hero.
            if (at.z < 0 && beyond < 1) return add("props/bush", at, 1.1f, 1.6f);
            add(random.Value() < 0.12f ? "props/leafy_tree" : "props/pine", at, 0.8f, 1.2f);
        });
    }
}

void SowMeadow(Scenery& scenery, Random& random) {
    for (int i = 0; i < 620; ++i) {
        // The range in z goes past the half-width because the tilt lifts and lowers the oval's
        // ends; spots outside are dropped below.
        const Vec2 at = kMiddle + kClearing * Vec2(random.Range(-1.f, 1.f), random.Range(-1.2f, 1.2f));
        const float from_path = DistanceFromPath(at), bloom = Noise(at * 1.4f, 5);
        // On the path only every fourth try is kept, as pebbles. Elsewhere, where `bloom` is high,
        // i = 3 gives a pink flower, i = 4 a tuft and i = 5 a plain flower.
        if (Remoteness(at) > 0.95f || (from_path < 0.42f && i % 4 != 0)) continue;
        const char* flower = i % 3 ? "props/flower" : "props/pink_flower";
        const char* plant = bloom > 0.62f && i % 4 ? flower : "props/tuft";
        scenery.AddProp(from_path < 0.42f ? "props/pebbles" : plant,
                        {{at.x, 0, at.y}, random.Range(0.f, 360.f), Vec3(random.Range(0.7f, 1.15f))});
    }
}

// Returns the object so that the caller can scale it or hang particles on it.
Object& Place(Object& parent, std::string name, const std::string& model, Vec3 at, float yaw, float radius) {
    Object& object = parent.AddChild(std::move(name));
    object.position = at;
    object.rotation.y = yaw;
    object.Add<Model>(model);
    object.Add<Collider>(Kind::Solid, Collider::Circle(radius));
    return object;
}

}  // namespace

void BuildTestScene(Object& root) {
    Object& world = root.AddChild("world");
    Object& eye = world.AddChild("camera");
    eye.position = kCameraOffset;
    eye.rotation.x = 39;
    Lighting& lighting = eye.Add<Camera>().lighting;
    lighting.background = Color::Hex(0x86b0a0);
    // The camera stands about 4.1 from the hero, so the hero stays clear of the fog.
    lighting.fog_start = 5;
    lighting.fog_end = 14;

    Object& ground = world.AddChild("ground");
    // `TestWalker::OnFrame` accepts only hits on this tag as places to walk to.
    ground.tag = "Ground";
    ground.Add<Collider>(Kind::Surface, Collider::Box({20, 14}));
    Object& meadow = world.AddChild("meadow");
    Scenery& scenery = meadow.Add<Scenery>();
    scenery.AddGround({.area = Rect::Around({0, 1}, {20, 12}), .color = GroundColor, .facet = 0.2f, .mottle = 0.02f});
    // A generator of its own keeps the scenery the same whatever else has rolled. The rim draws
    // from it first, so a changed number of rolls there also changes the meadow.
    Random random(7);
    PlantRim(meadow, scenery, random);
    SowMeadow(scenery, random);

    Place(world, "pavilion", "props/pavilion", {-1.35f, 0, 0.85f}, -12, 0.6f).scale = Vec3(0.85f);
    for (const Vec3 at :
         {Vec3(-2.35f, 0, 0.45f), Vec3(-0.15f, 0, 1.45f), Vec3(0.6f, 0, 1.62f), Vec3(1.95f, 0, -0.7f)}) {
        // The yaw comes from x, so the trees face different ways: x = 0.6 gives 60 degrees.
        Object& tree = Place(world, "tree", "props/blossom_tree", at, at.x * 100, 0.1f);
        tree.scale = Vec3(0.85f);
        Particles::Spawn("ambient/petals", tree);
    }
    Place(world, "lantern", "props/stone_lantern", {0.25f, 0, 0.95f}, 20, 0.1f);
    Place(world, "rock", "props/rock", {1.2f, 0, 0}, 40, 0.3f).scale = Vec3(0.7f);
    Particles::Spawn("ambient/glitter", Place(world, "chest", "props/chest", {0.6f, 0, -0.65f}, 200, 0.17f));
    Place(world, "Liu Bei", "heroes/liu_bei", {-0.55f, 0, 0.12f}, 140, 0.12f);
    for (const Vec3 at : {Vec3(1.3f, 0, 0.8f), Vec3(1.7f, 0, 1.05f), Vec3(1.8f, 0, 0.6f)}) {
        Place(world, "rebel", "enemies/rebels/yellow_turban", at, 215, 0.12f);
    }

    Object& shrine = world.AddChild("shrine");
    shrine.position = {-1.05f, 0, -0.55f};
    shrine.Add<Particles>("auras/shrine");
    // A trigger is entered rather than touched: the hero walks on through it and gets the healing
    // effect.
    shrine.Add<Collider>(Kind::Trigger, Collider::Circle(0.3f));

    Object& hero = world.AddChild("hero");
    hero.rotation.y = 160;
    hero.Add<TestWalker>();

    root.AddChild("interface").Add<TestDialog>("heroes/zhao_yun");
}

void TestWalker::OnCreate() {
    // The model comes first, as `SetWalking` needs an `Animator` on this object and does not check
    // for one.
    object().Add<Model>("heroes/zhao_yun");
    object().Add<Particles>("ambient/dust");
    Collider& body = object().Add<Collider>(Kind::Mover, Collider::Circle(0.12f));
    // Meeting something solid ends the walk, so the hero does not keep pressing against it.
    body.touched.Connect(*this, [this](Collider& solid) {
        met.push_back(solid.object().name);
        SetWalking(false);
        if (Animator* animator = solid.object().Get<Animator>()) animator->SetBool("Closed", false);
    });
    body.entered.Connect(*this, [this](Collider& trigger) {
        met.push_back(trigger.object().name);
        Particles::Spawn("auras/heal", object());
    });
}

void TestWalker::WalkTo(Vec3 target) {
    // Dropping the height keeps the walk level, whatever the height of the point hit.
    _target = {target.x, 0, target.z};
    SetWalking(true);
}

void TestWalker::SetWalking(bool walking) {
    _walking = walking;
    object().Get<Animator>()->SetFloat("Speed", walking ? 1 : 0);
}

void TestWalker::OnFrame() {
    for (const input::Touch& touch : input::Touches()) {
        // A finger that the interface has taken must not also send the hero walking.
        if (probe::TouchTaken(touch.finger)) continue;
        for (const physics::Hit& hit : physics::RayCast(Camera::Main()->ScreenToRay(touch.position))) {
            if (hit.collider->object().tag == "Ground") WalkTo(hit.point);
        }
    }
    if (!_walking) return;
    const Vec3 way = _target - object().position;
    const float stride = kWalkingSpeed * timing::Delta();
    // Stopping within one stride, about 0.023 at 60 frames a second, avoids overshooting and never
    // normalises a zero vector. The hero halts where it is, not exactly on the target.
    if (glm::length(way) <= stride) return SetWalking(false);
    object().position += Normalised(way) * stride;
    // Turns by at most 700 degrees a second, so facing about takes roughly a quarter of a second.
    object().rotation.y = TurnTowards(object().rotation.y, YawOf(way), 700 * timing::Delta());
}

void TestWalker::OnLateFrame() {
    // Done after the frame's movement, so that the camera does not trail the hero by a frame. Only
    // the position follows; the angle stays as built.
    Camera::Main()->object().position = object().position + kCameraOffset;
}
