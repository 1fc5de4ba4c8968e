/*
 * Hashes whole-number coordinates and a seed into repeatable numbers, which Noise blends across
 * cells into smooth hills.
 */
#include "platform/render/noise.h"

#include <glm/common.hpp>

#include "platform/base/numbers.h"

float Scatter(int x, int y, int seed) {
    uint32_t hash = static_cast<uint32_t>(x) * 0x9e3779b1u + static_cast<uint32_t>(y) * 0x85ebca77u +
                    static_cast<uint32_t>(seed) * 0xc2b2ae3du + 0x27d4eb2fu;
    hash = (hash ^ hash >> 16) * 0x7feb352du;
    hash = (hash ^ hash >> 15) * 0x846ca68bu;
    // Only 24 bits are kept, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(hash >> 8) / (1 << 24);
}

float Noise(Vec2 point, int seed) {
    // Smoothstep levels the slope at cell edges, where a straight blend would crease.
    const Vec2 cell = glm::floor(point), t = glm::smoothstep(0.f, 1.f, point - cell);
    const int x = Truncate(cell.x), y = Truncate(cell.y);
    return glm::mix(glm::mix(Scatter(x, y, seed), Scatter(x + 1, y, seed), t.x),
                    glm::mix(Scatter(x, y + 1, seed), Scatter(x + 1, y + 1, seed), t.x), t.y);
}
