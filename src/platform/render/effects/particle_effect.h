#pragma once

#include <limits>

#include "platform/content/content.h"
#include "platform/render/effects/sprite_shape.h"

// Camera: flat to the viewer. Ground: lying flat. Motion: stretched along its way. Upright: standing on its foot.
NAMED_ENUM(ParticleFacing, Camera, Ground, Motion, Upright);

// One kind of particle and how it is given off, in world units. docs/models.md explains the fields.
struct Emitter {
    static Emitter Read(const content::Node& node);

    SpriteShape shape = SpriteShape::Dot;
    ParticleFacing facing = ParticleFacing::Camera;
    int burst = 0;
    float rate = 0, rate_over_distance = 0;
    float delay = 0, seconds = std::numeric_limits<float>::infinity();
    Vec3 at{0}, area{0};
    float ring = 0;
    Vec3 direction{0, 1, 0};
    float spread = 0, outward = 0, gravity = 0, drag = 0, orbit = 0;
    // Each particle rolls a value between the two.
    Vec2 life{1}, speed{0}, angle{0}, spin{0};
    // Passed through in the course of its life.
    std::vector<float> sizes;
    std::vector<Color> colors{kWhite};
    float vary = 0, stretch = 1, glow = 0;
    bool local = false;
};

// An entry of content/particles/.
struct ParticleEffect {
    static ParticleEffect Read(const content::Node& node);
    // Null when there is no such effect.
    static const ParticleEffect* Find(std::string_view path);
    static std::vector<std::string> Paths();

    // Until its last particle is gone; infinite for one that runs until it is stopped.
    float Seconds() const;

    std::vector<Emitter> emitters;
};
