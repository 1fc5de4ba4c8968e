/*
 * Reads particle effects from content, rejects values the player of effects could not work with,
 * and finds loaded effects by path. An effect is a list of emitters, and each emitter starts from
 * its defaults and takes over the fields its node has.
 */
#include "platform/render/effects/particle_effect.h"

#include <algorithm>

#include "platform/render/library.h"
#include "platform/render/transform.h"

namespace {

// Built on first use and shared by `Find` and `Paths`.
Library<ParticleEffect>& Effects() {
    static Library<ParticleEffect> library("particles");
    return library;
}

// A list, or a single value that stands for a list of one.
template <class T>
std::vector<T> ReadSome(const content::Node& node) {
    auto values = node.is_list() ? node.As<std::vector<T>>() : std::vector{node.As<T>()};
    // Interpolating over a particle's life counts back from the last value, so an empty list must
    // not get through.
    if (values.empty()) node.Fail("this needs at least one value");
    return values;
}

// A single number stands for both ends: 2 becomes the range 2 to 2, so every roll gives 2.
Vec2 ReadRange(const content::Node& node, std::string_view field, Vec2 usual) {
    const auto range = node.Find(field);
    if (!range) return usual;
    return range->is_list() ? range->As<Vec2>() : Vec2(range->As<float>());
}

}  // namespace

Emitter Emitter::Read(const content::Node& node) {
    Emitter emitter;
    node.Optional("shape", emitter.shape);
    node.Optional("facing", emitter.facing);
    node.Optional("burst", emitter.burst);
    node.Optional("rate", emitter.rate);
    node.Optional("rate_over_distance", emitter.rate_over_distance);
    node.Optional("delay", emitter.delay);
    node.Optional("seconds", emitter.seconds);
    node.Optional("direction", emitter.direction);
    node.Optional("spread", emitter.spread);
    node.Optional("drag", emitter.drag);
    node.Optional("orbit", emitter.orbit);
    node.Optional("vary", emitter.vary);
    node.Optional("stretch", emitter.stretch);
    node.Optional("glow", emitter.glow);
    node.Optional("local", emitter.local);
    // Lengths and speeds are written in content units and scaled here; times, angles and spins
    // stay as written.
    emitter.at = node.Get("at", Vec3(0)) * kContentUnit;
    emitter.area = node.Get("area", Vec3(0)) * kContentUnit;
    emitter.ring = node.Get("ring", 0.f) * kContentUnit;
    emitter.outward = node.Get("outward", 0.f) * kContentUnit;
    emitter.gravity = node.Get("gravity", 0.f) * kContentUnit;
    emitter.life = ReadRange(node, "life", emitter.life);
    emitter.speed = ReadRange(node, "speed", emitter.speed) * kContentUnit;
    emitter.angle = ReadRange(node, "angle", emitter.angle);
    emitter.spin = ReadRange(node, "spin", emitter.spin);
    emitter.sizes = ReadSome<float>(node["size"]);
    for (float& size : emitter.sizes) size *= kContentUnit;
    if (const auto colors = node.Find("color")) emitter.colors = ReadSome<Color>(*colors);

    const bool streams = emitter.rate > 0 || emitter.rate_over_distance > 0;
    if (!streams && emitter.burst <= 0) node.Fail("an emitter needs a burst or a rate");
    // `Particles::Draw` divides a particle's age by its life, so zero must not pass.
    if (emitter.life.x <= 0 || emitter.life.y < emitter.life.x) node.Fail("a life is above zero, the shortest first");
    // The default is infinite. Left at that, a mere burst would seem to run forever, and
    // `Particles::Spawn` would not schedule its end.
    if (!streams) emitter.seconds = 0;
    return emitter;
}

ParticleEffect ParticleEffect::Read(const content::Node& node) {
    return {ReadSome<Emitter>(node)};
}

const ParticleEffect* ParticleEffect::Find(std::string_view path) {
    return Effects().Find(path);
}

std::vector<std::string> ParticleEffect::Paths() {
    return Effects().Paths();
}

// Counts the longest possible life: a delay of 0.2, 1 second of giving off and lives from 0.5 to
// 0.8 make 2 seconds. One endless emitter makes the whole effect infinite.
float ParticleEffect::Seconds() const {
    float longest = 0;
    for (const Emitter& emitter : emitters)
        longest = std::max(longest, emitter.delay + emitter.seconds + emitter.life.y);
    return longest;
}
