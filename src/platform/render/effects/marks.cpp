/*
 * Turns marks into sprites of a draw list: decals become ground quads, while lines and trails
 * become ribbons in the air. A trail gathers world positions late in each frame, and its `Draw`
 * only reads them.
 */
#include "platform/render/effects/marks.h"

#include <algorithm>

#include "platform/render/draw_list.h"
#include "platform/render/transform.h"
#include "platform/scene/scene.h"

void Decal::Draw(DrawList& list, const glm::mat4& matrix, float alpha) const {
    // The matrix's columns carry the object's turn and scale; they are halved because `AddQuad`
    // measures from the centre.
    list.ground().AddQuad(shape, Vec3(matrix[3]) + Vec3(0, SpriteBatch::kAboveGround, 0), matrix[0] * size.x / 2.f,
                          matrix[2] * size.y / 2.f, Faded(alpha), glow);
}

void Line::Draw(DrawList& list, const glm::mat4& matrix, float alpha) const {
    std::vector<SpriteBatch::RibbonPoint> ribbon;
    for (const Vec3 point : points) ribbon.push_back({in_world ? point : Apply(matrix, point), width, Faded(alpha)});
    list.air().AddRibbon(ribbon, list.eye()[3], glow);
}

void Trail::OnLateFrame() {
    const Vec3 at = object().WorldPosition();
    // An object at rest adds no samples, so its trail runs out.
    if (_samples.empty() || glm::distance(at, _samples.back().at) > 0.005f) _samples.push_back({at, timing::Now()});
    // The newest spent sample stays, as the tip of the tail.
    while (_samples.size() > 1 && timing::Now() - _samples[1].time > seconds) _samples.pop_front();
}

void Trail::Draw(DrawList& list, const glm::mat4& /*matrix*/, float alpha) const {
    if (seconds <= 0) return;
    std::vector<SpriteBatch::RibbonPoint> ribbon;
    for (const auto& [at, time] : _samples) {
        // Clamped because the spent sample kept as the tip is older than `seconds`.
        const float freshness = std::max(1 - static_cast<float>(timing::Now() - time) / seconds, 0.f);
        ribbon.push_back({at, width * freshness, Faded(alpha * freshness)});
    }
    list.air().AddRibbon(ribbon, list.eye()[3], glow);
}
