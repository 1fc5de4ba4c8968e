/*
 * Draws each roll from one 64-bit state, which Next advances.
 */
#include "platform/base/random.h"

#include <bit>
#include <random>

Random& Random::Shared() {
    static Random shared(static_cast<int>(std::random_device()()));
    return shared;
}

Random& Random::Cosmetic() {
    static Random cosmetic;
    return cosmetic;
}

void Random::Seed(int seed) {
    _state = 0;
    Next();
    _state += static_cast<uint32_t>(seed);
    Next();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since the span of two ints can overflow an int.
    const uint64_t span = int64_t{max} - min;
    // Scales rather than taking a remainder: for 0 to 6, a draw of 0x80000000 gives 3.
    return static_cast<int>(min + static_cast<int64_t>(Next() * span >> 32));
}

float Random::Range(float min, float max) {
    return min + (max - min) * (static_cast<float>(Next() >> 8) / 0xffffff);
}

uint32_t Random::Next() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005u + 1442695040888963407u;
    // The output comes from the state before the step.
    return std::rotr(static_cast<uint32_t>((old >> 18 ^ old) >> 27), static_cast<int>(old >> 59));
}
