#include <benchmark/benchmark.h>

#include "platform/render/gl.h"
#include "platform/system/engine.h"
#include "support/sandbox.h"
#include "support/test_scene.h"

namespace {

// One frame of the test scene at 1280 by 720, with its hero pacing up and down the path.
void SceneFrame(benchmark::State& state) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = EngineOptions::Mode::Offscreen, .data_folder = folder.path()}, BuildTestScene);
    TestWalker& hero = *scene::Find<TestWalker>();
    const auto frame = [&] {
        if (!hero.walking()) hero.WalkTo({hero.object().position.x < 0 ? 0.7f : -2, 0, -0.2f});
        engine.Step(1.f / 30);
        gl::Finish();
    };
    // The first frames compile shaders and merge scenery.
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = gl::DrawCalls();
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(SceneFrame)->Name("Scene/Frame")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
