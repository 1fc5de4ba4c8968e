#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/game_scene.h"
#include "platform/render/gl.h"
#include "platform/system/engine.h"
#include "support/sandbox.h"

namespace {

constexpr float kFrame = 1 / 60.f;

double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The title standing still at 1280 by 720, once the mask and the notice are gone: the sand blowing, the line-up
// idling before a camera that stands. What a frame costs all the threads, the rasteriser's too, is `cpu_ms`; at 60
// frames a second that is `cores` cores' worth.
void StillTitle(benchmark::State& state) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = EngineOptions::Mode::Offscreen, .data_folder = folder.path()}, BuildGameScene);
    for (int frame = 0; frame < 9 * 60; ++frame) engine.Step(kFrame, frame % 30 == 0);
    for (int frame = 0; frame < 30; ++frame) engine.Step(kFrame);
    gl::Finish();

    const double cpu_before = CpuSeconds();
    for (auto _ : state) {
        engine.Step(kFrame);
        gl::Finish();
    }
    const double cpu_per_frame = (CpuSeconds() - cpu_before) / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000 * cpu_per_frame;
    state.counters["cores"] = 60 * cpu_per_frame;
    state.counters["draw_calls"] = gl::DrawCalls();
}

BENCHMARK(StillTitle)->Name("Title/Still")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
