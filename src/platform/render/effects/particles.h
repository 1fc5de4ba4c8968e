#pragma once

#include <optional>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/render/drawable.h"

struct Emitter;
struct ParticleEffect;

// Plays an effect of content/particles/ (docs/models.md) at its object, from the start each time that is switched on.
class Particles : public Drawable, public Tintable {
public:
    // A path that names no effect logs an error, and shows nothing.
    explicit Particles(std::string_view path);

    // Plays the effect once on a new child of `parent`, which is destroyed when it is over.
    static Particles& Spawn(std::string_view path, Object& parent, Vec3 position = Vec3(0));

    // Multiplies the rates over time and over distance; bursts stay as they are.
    float rate_scale = 1;

    bool playing() const { return _playing; }
    // From the start; the particles already in the air stay.
    void Play();
    // Gives off no more until `Play`; the particles in the air live out their time.
    void Stop() { _playing = false; }
    void Clear();
    // Until its last particle is gone; infinite for one that runs until it is stopped.
    float Seconds() const;
    // In the air now. There are none without a GL context.
    size_t Count() const;

    // Multiplies the effect's own colours.
    Color color() const override { return _tint; }
    void SetColor(Color color) override { _tint = color; }

    void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const override;

private:
    struct Particle {
        Vec3 position, velocity, origin;
        float age, life, scale, size, angle, spin;
    };

    struct Stream {
        const Emitter* emitter;
        float owed = 0;  // the part of a particle not yet given off
        std::vector<Particle> particles;
    };

    void OnDisable() override;
    void OnLateFrame() override;
    void Emit(Stream& stream, const glm::mat4& matrix, Vec3 moved, float elapsed);
    Particle MakeParticle(const Emitter& emitter, const glm::mat4& space);
    bool IsLocal(const Emitter& emitter) const;

    const ParticleEffect* _effect;
    std::vector<Stream> _streams;
    Random _random;
    Color _tint = kWhite;
    std::optional<Vec3> _last_position;
    float _time = 0;
    bool _playing = true;
};
