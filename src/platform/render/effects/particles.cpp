/*
 * Simulates and draws the particles of an effect, with one stream for each of its emitters. Late
 * in each frame the living particles age and move, the spent ones are removed, and then, while
 * playing, new ones are given off. `_time` counts from the start of play and decides when delays
 * and bursts fall due. Particles live either in the world or in their object's space, a choice
 * `Emit` and `Draw` must make alike.
 */
#include "platform/render/effects/particles.h"

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "platform/base/numbers.h"
#include "platform/render/draw_list.h"
#include "platform/render/effects/particle_effect.h"
#include "platform/render/gl.h"
#include "platform/render/transform.h"
#include "platform/scene/scene.h"

namespace {

constexpr size_t kMostInStream = 400;

float Mix(float from, float to, float t) {
    return from + (to - from) * t;
}

// Blends between neighbours in a list that must not be empty. With three values, a progress of
// 0.75 gives place 1.5, halfway between the second and the third; a single value holds throughout.
template <class T>
T Along(const std::vector<T>& values, float progress) {
    const float place = progress * static_cast<float>(values.size() - 1);
    const size_t index = std::min(Truncate<size_t>(place), values.size() - 1);
    return Mix(values[index], values[std::min(index + 1, values.size() - 1)], place - static_cast<float>(index));
}

// Evenly among the directions within `spread` degrees of `axis`.
Vec3 RollDirection(Random& random, Vec3 axis, float spread) {
    // Slices of a sphere of equal thickness have equal area, so an even roll of the height spreads
    // directions evenly. A spread of 180 covers the whole sphere.
    const float along = random.Range(std::cos(glm::radians(spread)), 1.f);
    const Vec3 around = DirectionOf(random.Range(0.f, 360.f)) * std::sqrt(std::max(1 - along * along, 0.f));
    // The helper axis changes when `axis` is nearly x, because the cross product of two parallel
    // vectors is zero.
    const Vec3 side = Normalised(glm::cross(axis, std::abs(axis.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
    return axis * along + side * around.x + glm::cross(axis, side) * around.z;
}

// The directions of a sprite's right and top.
std::pair<Vec3, Vec3> AxesOf(ParticleFacing facing, const glm::mat4& eye, Vec3 velocity, float angle) {
    // The viewer's axes also serve a `Motion` particle that stands still and so has no direction
    // to stretch along.
    Vec3 right = eye[0], up = eye[1];
    if (facing == ParticleFacing::Ground) {
        right = {1, 0, 0};
        up = {0, 0, 1};
    } else if (facing == ParticleFacing::Upright) {
        up = {0, 1, 0};
    } else if (facing == ParticleFacing::Motion && Normalised(velocity) != Vec3(0)) {
        up = Normalised(velocity);
        right = Normalised(glm::cross(up, Vec3(eye[2])));
    }
    // Its x and z act as the sine and cosine that rotate the pair within its own plane.
    const Vec3 turn = DirectionOf(angle);
    return {right * turn.z - up * turn.x, up * turn.z + right * turn.x};
}

}  // namespace

Particles::Particles(std::string_view path)
    : _effect(ParticleEffect::Find(path)), _random(Random::Cosmetic().Range(0, 1 << 30)) {
    if (!_effect) {
        LogError("there is no particle effect '{}'", path);
        return;
    }
    // Streams point into the effect's emitters, so the effect has to outlive this component.
    // Without an effect there are no streams, and the loops over them do nothing.
    for (const Emitter& emitter : _effect->emitters) _streams.push_back({&emitter});
}

Particles& Particles::Spawn(std::string_view path, Object& parent, Vec3 position) {
    Object& source = parent.AddChild(std::string(path));
    source.position = position;
    Particles& particles = source.Add<Particles>(path);
    // An endless effect gets no scheduled end, so its object stays until something else destroys
    // it.
    if (std::isfinite(particles.Seconds())) Destroy(source, particles.Seconds());
    return particles;
}

void Particles::Play() {
    _playing = true;
    // Going back to zero makes `Emit` pass each delay again, which sets off the bursts anew.
    _time = 0;
}

void Particles::Clear() {
    for (Stream& stream : _streams) stream.particles.clear();
}

float Particles::Seconds() const {
    return _effect ? _effect->Seconds() : 0;
}

size_t Particles::Count() const {
    size_t count = 0;
    for (const Stream& stream : _streams) count += stream.particles.size();
    return count;
}

void Particles::OnDisable() {
    Clear();
    _time = 0;
    // Otherwise the way between the old place and the next one would count as distance travelled.
    _last_position.reset();
}

// Local particles are stored relative to the object and placed by the matrix given to `Draw`; the
// others are stored in world space. A change of answer while particles are in the air would
// misplace them.
bool Particles::IsLocal(const Emitter& emitter) const {
    return emitter.local || OnStage();
}

Particles::Particle Particles::MakeParticle(const Emitter& emitter, const glm::mat4& space) {
    const auto roll = [this](Vec2 range) { return _random.Range(range.x, range.y); };
    const Vec3 inside = RollDirection(_random, {0, 1, 0}, 180);
    // The cube root fills the volume evenly; a plain roll would crowd the centre. A roll of 0.5
    // lands at 0.79 of the way out. `area` holds full widths, hence the half.
    const Vec3 offset = inside * std::cbrt(_random.Value()) * emitter.area / 2.f;
    // Taken from the same roll as the offset, so the ring and the outward speed push to the side
    // the particle is already on.
    const Vec3 radial = DirectionOf(YawOf(inside));
    const Vec3 heading = RollDirection(_random, Normalised(emitter.direction), emitter.spread);
    const Vec3 velocity = heading * roll(emitter.speed) + radial * emitter.outward;
    // Velocity has a w of 0 so that the matrix turns and scales it without moving it. `age` is not
    // named here and so starts at zero.
    return {.position = Apply(space, emitter.at + offset + radial * emitter.ring / 2.f),
            .velocity = space * glm::vec4(velocity, 0),
            .origin = Apply(space, emitter.at),
            .life = roll(emitter.life),
            .scale = ScaleOf(space),
            .size = 1 + roll({-emitter.vary, emitter.vary}),
            .angle = roll(emitter.angle),
            .spin = roll(emitter.spin)};
}

void Particles::Emit(Stream& stream, const glm::mat4& matrix, Vec3 moved, float elapsed) {
    const Emitter& emitter = *stream.emitter;
    // The frame's start and end, counted from the end of the delay. Just one frame of each play
    // goes from zero or below to above zero, and it sets the burst.
    const float from = _time - emitter.delay, to = from + elapsed;
    // A stream shows its first particle at once, however slow it is.
    if (from <= 0 && to > 0) stream.owed = static_cast<float>(emitter.burst ? emitter.burst : emitter.rate > 0);
    // Only the part of the frame within the emitting time counts: with `seconds` 1, a frame from
    // 0.95 to 1.05 is open for 0.05, which at a rate of 20 owes one particle.
    if (const float open = std::min(to, emitter.seconds) - std::max(from, 0.f); open > 0) {
        stream.owed += (emitter.rate * open + emitter.rate_over_distance * glm::length(moved)) * rate_scale;
    }
    const size_t count = std::min(Truncate<size_t>(stream.owed), kMostInStream - stream.particles.size());
    // 2.6 owed gives off 2 and carries 0.6 over. Whole particles beyond the stream's limit are
    // dropped, so they do not burst out later.
    stream.owed = std::fmod(stream.owed, 1.f);
    for (size_t i = 0; i < count; ++i) {
        // Spread along the way travelled, so that a fast source leaves no gaps.
        glm::mat4 space = matrix;
        space[3] -= glm::vec4(moved * (static_cast<float>(i) / static_cast<float>(count)), 0);
        stream.particles.push_back(MakeParticle(emitter, IsLocal(emitter) ? glm::mat4(1) : space));
    }
}

void Particles::OnLateFrame() {
    if (!gl::IsOpen()) return;
    const float elapsed = timing::Delta();
    const glm::mat4 matrix = object().WorldMatrix();
    const Vec3 position = matrix[3], moved = position - _last_position.value_or(position);
    _last_position = position;
    for (Stream& stream : _streams) {
        const Emitter& emitter = *stream.emitter;
        const glm::mat4 orbit = Compose(Vec3(0), {0, emitter.orbit * elapsed, 0});
        // Exponential decay does not depend on the frame rate: a drag of 2 leaves 37% of the speed
        // after half a second, in one step or in many.
        const float kept_speed = std::exp(-emitter.drag * elapsed);
        for (Particle& particle : stream.particles) {
            particle.age += elapsed;
            particle.velocity = particle.velocity * kept_speed - Vec3(0, emitter.gravity * particle.scale * elapsed, 0);
            // Turns about the vertical line through the point the particle came from; its velocity
            // is not turned.
            particle.position = particle.origin + Apply(orbit, particle.position - particle.origin);
            particle.position += particle.velocity * elapsed;
        }
        // Done before `Emit` to make room under the limit, and it keeps the progress in `Draw`
        // below 1.
        std::erase_if(stream.particles, [](const Particle& particle) { return particle.age >= particle.life; });
        if (_playing) Emit(stream, matrix, moved, elapsed);
    }
    // Advanced after the loop, so that all streams see the same moment.
    _time += elapsed;
}

void Particles::Draw(DrawList& list, const glm::mat4& matrix, float alpha) const {
    for (const Stream& stream : _streams) {
        if (stream.particles.empty()) continue;
        const Emitter& emitter = *stream.emitter;
        const glm::mat4 space = IsLocal(emitter) ? matrix : glm::mat4(1);
        const bool flat = emitter.facing == ParticleFacing::Ground;
        for (const Particle& particle : stream.particles) {
            const float progress = particle.age / particle.life;
            // The object's scale enters once: world particles took it in `particle.scale` when
            // made, local ones take it from `space`.
            const float half = Along(emitter.sizes, progress) * particle.size * particle.scale * ScaleOf(space) / 2;
            auto [right, up] = AxesOf(emitter.facing, list.eye(), space * glm::vec4(particle.velocity, 0),
                                      particle.angle + particle.spin * particle.age);
            up *= half * emitter.stretch;
            Vec3 centre = Apply(space, particle.position) + Vec3(0, flat ? SpriteBatch::kAboveGround : 0, 0);
            // Raised by half its height, after the stretch is applied, so that its foot stands at
            // the particle's position.
            if (emitter.facing == ParticleFacing::Upright) centre += up;
            const Color color = Along(emitter.colors, progress) * _tint * kWhite.WithAlpha(alpha);
            (flat ? list.ground() : list.air()).AddQuad(emitter.shape, centre, right * half, up, color, emitter.glow);
        }
    }
}
