/*
 * Moves a cloud left at a random pace from 1.5 to 6 and wraps it.
 */
#include "core/components/sky_cloud_move.h"

#include "platform/base/random.h"
#include "platform/scene/timing.h"

void SkyCloudMove::OnStart() {
    _move_speed = {Random::Cosmetic().Range(-6.f, -1.5f), 0, 0};
}

void SkyCloudMove::OnFrame() {
    constexpr float kSkyWidth = 400;
    Vec3& position = object().position;
    position += _move_speed * timing::RealDelta();
    // Adding the width keeps the overshoot: -203 becomes 197.
    if (position.x <= -kSkyWidth / 2) position.x += kSkyWidth;
}
