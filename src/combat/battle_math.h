#pragma once

#include <vector>

#include "platform/base/numbers.h"
#include "platform/base/random.h"

// Damage is a whole number. Every factor takes it through a float32 and drops the fraction, and that is part of the
// result.
inline int64_t Times(int64_t damage, float factor) {
    return Truncate<int64_t>(factor * static_cast<float>(damage));
}

inline int64_t PercentOf(float percent, int64_t amount) {
    return Truncate<int64_t>(0.01f * (percent * static_cast<float>(amount)));
}

// From 0 to 100, both included.
inline float RollPercent() {
    return Random::Shared().Range(0.f, 100.f);
}

// Whether a whole number drawn from 0 to 99 is below `chance`.
inline bool RollBelow(float chance) {
    return static_cast<float>(Random::Shared().Range(0, 100)) < chance;
}

template <class T>
T TakeAtRandom(std::vector<T>& pool) {
    const auto picked = pool.begin() + Random::Shared().Range(0, static_cast<int>(pool.size()));
    T taken = *picked;
    pool.erase(picked);
    return taken;
}
