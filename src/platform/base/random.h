#pragma once

#include <cstdint>

// A seedable generator (PCG32). Stored seeds rely on its exact numbers: the algorithm must never change.
class Random {
public:
    using State = uint64_t;

    explicit Random(int seed = 0) { Seed(seed); }

    // The game's unseeded rolls. Tests and tours seed it.
    static Random& Shared();
    // Rolls that only change how things look, kept apart so that drawing never changes a game.
    static Random& Cosmetic();

    void Seed(int seed);
    State state() const { return _state; }
    void Restore(State state) { _state = state; }

    // From `min` up to but not including `max`; `min` when the range is empty.
    int Range(int min, int max);
    // From `min` to `max`, both included.
    float Range(float min, float max);
    float Value() { return Range(0.f, 1.f); }

private:
    uint32_t Next();
    State _state = 0;
};
