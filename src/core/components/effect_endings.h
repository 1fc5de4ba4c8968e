#pragma once

#include <vector>

#include "platform/scene/object.h"

class Particles;

// Components that bring an effect to its end.

class DelayDestroy : public Component {
public:
    explicit DelayDestroy(float game_seconds = 1) : _destroy_delay(game_seconds) {}

    float _destroy_delay;

private:
    void OnStart() override { Destroy(object(), _destroy_delay); }
};

// The glow of loot, stopped when it is picked up.
class DropControl : public Component {
public:
    std::vector<Ref<Particles>> _particles;

    // Takes those below the object, and not its own.
    void SetupAllParticles();
    void Stop();
};

class RemoveAllTween : public Component {
public:
    // Of the object and everything below it.
    void RemoveTween();
};
