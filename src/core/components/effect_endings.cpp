/*
 * Ends effects below an object: particle systems are gathered into a list first and stopped from
 * it later, while tweens are stopped by walking the object and its descendants.
 */
#include "core/components/effect_endings.h"

#include "platform/render/effects/particles.h"
#include "platform/tween/tween.h"

namespace {

void StopTweensFrom(Object& object) {
    tween::Stop(object);
    for (Object* child : object.children()) StopTweensFrom(*child);
}

}  // namespace

void DropControl::SetupAllParticles() {
    _particles.clear();
    for (Particles* particles : object().GetAllBelow<Particles>(true)) {
        if (&particles->object() != &object()) _particles.push_back(particles);
    }
}

// Reaches just what the last SetupAllParticles gathered.
void DropControl::Stop() {
    for (const auto& particles : _particles) {
        if (particles) particles->Stop();
    }
}

void RemoveAllTween::RemoveTween() {
    StopTweensFrom(object());
}
