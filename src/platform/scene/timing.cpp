/*
 * Keeps game time and real time. `frame` holds the frame's moment and `shown` the one that the
 * getters answer with; NextFixedStep points `shown` at each due step, then back at the frame.
 */
#include "platform/scene/timing.h"

#include <algorithm>

#include "platform/scene/scene_runner.h"

namespace timing {
namespace {

// After a stall the game goes on from where it was instead of racing to catch up.
constexpr float kLongestFrame = 0.25f;

struct Moment {
    double now = 0, real_now = 0;
    float delta = 0, real_delta = 0;
};

struct Clock {
    float scale = 1;
    float frame_scale = 1;
    uint64_t frames = 0, steps = 0;
    Moment frame, shown;
} state;

}  // namespace

float Scale() {
    return state.scale;
}

void SetScale(float scale) {
    state.scale = std::max(scale, 0.f);
}

float Delta() {
    return state.shown.delta;
}

float RealDelta() {
    return state.shown.real_delta;
}

double Now() {
    return state.shown.now;
}

double RealNow() {
    return state.shown.real_now;
}

void Reset() {
    state = {};
}

void BeginFrame(float real_seconds) {
    // Only game time is capped: 0.4 real seconds at scale 2 give a delta of 0.5.
    const float delta = std::min(real_seconds, kLongestFrame) * state.scale;
    state.frame = {state.frame.now + delta, state.frame.real_now + real_seconds, delta, real_seconds};
    state.shown = state.frame;
    state.frame_scale = state.scale;
    ++state.frames;
}

bool NextFixedStep() {
    // Counted from the step number, so rounding does not add up. At 0.05 the steps for 0.02 and
    // 0.04 run and 0.06 waits.
    const double due = static_cast<double>(state.steps + 1) * kFixedStep;
    if (due > state.frame.now + 1e-6) {
        state.shown = state.frame;
        return false;
    }
    ++state.steps;
    // Uses the scale this frame began with, even if a step calls SetScale.
    const double real_now = state.frame.real_now - (state.frame.now - due) / state.frame_scale;
    state.shown = {due, real_now, kFixedStep, kFixedStep / state.frame_scale};
    return true;
}

uint64_t FrameCount() {
    return state.frames;
}

}  // namespace timing
