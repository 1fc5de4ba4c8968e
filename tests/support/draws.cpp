#include "support/draws.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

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
    NextFloatDraw(Random::Shared(), min, max, value);
}

void NextFloatDraw(Random& generator, float min, float max, float value) {
    generator.Restore(StateGiving(StepFor(min, max, value) << 8));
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

namespace draws {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005u;
constexpr uint64_t kIncrement = 1442695040888963407u;

uint32_t Output(uint64_t state) {
    return std::rotr(static_cast<uint32_t>((state >> 18 ^ state) >> 27), static_cast<int>(state >> 59));
}

// The raw outputs that give the draw.
std::pair<uint64_t, uint64_t> Outputs(const Draw& draw) {
    if (draw.kind == Draw::Kind::Float) {
        const double share = (draw.value - draw.min) / (draw.max - draw.min);
        const auto steps = static_cast<uint64_t>(std::llround(share * 0xffffff));
        return {steps << 8, (steps << 8) | 0xff};
    }
    const auto span = static_cast<uint64_t>(draw.max - draw.min), k = static_cast<uint64_t>(draw.value - draw.min);
    const auto first = [span](uint64_t n) { return ((n << 32) + span - 1) / span; };
    return {first(k), first(k + 1) - 1};
}

// The state whose output is `output`, with the shift `rot` and the free low bits `low`.
uint64_t StateFor(uint32_t output, unsigned rot, uint64_t low) {
    const uint64_t shifted = std::rotl(output, static_cast<int>(rot));
    // y = x ^ (x >> 18) carries the output in bits 27..58, the rotation in 59..63 and free bits below.
    const uint64_t y = uint64_t{rot} << 59 | shifted << 27 | (low & ((uint64_t{1} << 27) - 1));
    const uint64_t x = y ^ y >> 18 ^ y >> 36 ^ y >> 54;
    return x;
}

}  // namespace

bool Next(const std::vector<Draw>& list) {
    if (list.empty()) return true;
    const auto [lo, hi] = Outputs(list.front());
    uint64_t seed = 0x9e3779b97f4a7c15u;
    for (uint64_t attempt = 0; attempt < (uint64_t{1} << 28); ++attempt) {
        seed = seed * kMultiplier + kIncrement;
        const uint64_t output = lo + (seed >> 11) % (hi - lo + 1);
        const uint64_t state = StateFor(static_cast<uint32_t>(output), static_cast<unsigned>(seed >> 59), seed >> 20);
        if (Output(state) != output) continue;
        uint64_t next = state * kMultiplier + kIncrement;
        bool fits = true;
        for (size_t i = 1; i < list.size() && fits; ++i) {
            const auto [low, high] = Outputs(list[i]);
            const uint32_t out = Output(next);
            fits = out >= low && out <= high;
            next = next * kMultiplier + kIncrement;
        }
        if (!fits) continue;
        Random::Shared().Restore(state);
        return true;
    }
    return false;
}

}  // namespace draws
