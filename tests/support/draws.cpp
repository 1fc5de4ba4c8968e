#include "support/draws.h"

#include <cstdint>
#include <stdexcept>

#include "platform/base/random.h"

namespace {

// A state whose next output is `output`: the output is the state's bits 27 to 58 folded with the bits 18 above them,
// rotated by the top five bits, which are left 0 here.
Random::State StateGiving(uint32_t output) {
    uint64_t state = 0;
    for (int bit = 58; bit >= 27; --bit) {
        const uint64_t above = bit + 18 <= 63 ? state >> (bit + 18) & 1 : 0;
        state |= ((output >> (bit - 27) & 1) ^ above) << bit;
    }
    return state;
}

float FloatOf(float min, float max, uint32_t k) {
    Random probe;
    probe.Restore(StateGiving(k << 8));
    return probe.Range(min, max);
}

// The last step of the generator whose draw is at most `value`; the draws grow with the step.
uint32_t StepFor(float min, float max, float value) {
    if (value < min || value > max) throw std::runtime_error("the generator cannot draw that value");
    uint32_t low = 0, high = 0xffffff;
    while (low < high) {
        const uint32_t middle = (low + high + 1) / 2;
        FloatOf(min, max, middle) <= value ? low = middle : high = middle - 1;
    }
    return low;
}

}  // namespace

void NextFloatDraw(float min, float max, float value) {
    Random::Shared().Restore(StateGiving(StepFor(min, max, value) << 8));
}

float DrawAbove(float min, float max, float value) {
    return FloatOf(min, max, StepFor(min, max, value) + 1);
}

void NextIntDraw(int min, int max, int value) {
    const uint64_t span = int64_t{max} - min;
    const uint64_t output = ((static_cast<uint64_t>(value - min) << 32) + span - 1) / span;
    Random::Shared().Restore(StateGiving(static_cast<uint32_t>(output)));
}

void SeedWhere(const std::function<bool(Random&)>& wanted) {
    for (int seed = 1; seed < 1'000'000; ++seed) {
        Random probe(seed);
        if (wanted(probe)) {
            Random::Shared().Seed(seed);
            return;
        }
    }
    throw std::runtime_error("no seed gives those draws");
}
