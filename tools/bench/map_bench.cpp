/*
 * Measures the busiest map in two ways: frames of a team walking on it, and the cost of moving to
 * it. The walk picks its two ends from the map's own layout, so it needs no fixed coordinates, and
 * keeps sending the main hero from one to the other while the engine steps. The change benchmark
 * asks for the same map in each iteration and times the move together with the frame drawn after
 * it.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "core/test_bed.h"
#include "platform/render/gl.h"
#include "platform/system/engine.h"
#include "support/battle_setup.h"
#include "support/sandbox.h"
#include "support/title_setup.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_template.h"

namespace {

constexpr float kFrame = 1 / 60.f;
using Mode = EngineOptions::Mode;

// Home, with its keepers, smiths and shops, takes the most time a frame of all the maps.
constexpr const char* kBusiest = "0_0";

// The two ends of the longest straight run of floor on a map, at most eight cells long.
std::pair<Vec3, Vec3> LongestWalk(const MapLayout& layout) {
    // Both ends start at cell (0, 0) and stay there if no two floor cells lie side by side in a
    // row.
    std::pair<glm::ivec2, glm::ivec2> best{};
    for (int y = 0; y < layout.height(); ++y) {
        for (int x = 0; x < layout.width(); ++x) {
            // The run grows before its first cell is checked; the test below drops it if that cell
            // is not floor. With floor from x = 2 to 11, the run from 2 stops at 9, eight cells,
            // and the equally long run from 3 does not replace it.
            int end = x;
            while (end + 1 < layout.width() && end + 1 - x < 8 && layout.IsFloor(end + 1, y)) ++end;
            if (layout.IsFloor(x, y) && end - x > best.second.x - best.first.x) best = {{x, y}, {end, y}};
        }
    }
    return {layout.CentreOf(best.first.x, best.first.y), layout.CentreOf(best.second.x, best.second.y)};
}

// Five heroes walk up and down the busiest map.
void Walk(benchmark::State& state, Mode mode) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = mode, .data_folder = folder.path()}, BuildGameWithoutTitle);
    for (int frame = 0; frame < 120; ++frame) engine.Step(kFrame, false);
    TestBed::Instance()->_debug_no_battle = true;
    MapControl& map = *MapControl::Instance();
    SetTeam({0, 3, 7, 8, 13}, 10);
    map.MoveToMap(kBusiest, false);
    const auto [west, east] = LongestWalk(MapTemplate::Find(kBusiest)->_layout);
    map.SetMapPosition(west, east);

    int frame = 0, most_draw_calls = 0;
    const bool draws = mode != Mode::NoRender;
    for (auto _ : state) {
        // The order is repeated every sixth frame, ten times a second of game time. Frames 0 to
        // 239 head east, 240 to 479 west, so he turns every four seconds.
        if (frame % 6 == 0) map._main_hero->MoveToTarget(frame / 240 % 2 ? west : east);
        ++frame;
        engine.Step(kFrame);
        if (!draws) continue;
        gl::Finish();
        most_draw_calls = std::max(most_draw_calls, gl::DrawCalls());
    }
    if (!draws) return;
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["fps"] = {1, benchmark::Counter::kIsIterationInvariantRate};
    state.counters["draw_calls"] = most_draw_calls;
    // Linux gives this figure in kibibytes, so 524288 becomes 512. It is the peak of the whole
    // process so far, including benchmarks that ran before this one.
    state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK_CAPTURE(Walk, logic, Mode::NoRender)->Name("Map/Logic")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Walk, frame, Mode::Offscreen)
    ->Name("Map/Frame")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

// Building a map, and drawing it for the first time.
void Change(benchmark::State& state) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = Mode::Offscreen, .data_folder = folder.path()}, BuildGameWithoutTitle);
    engine.Step(kFrame);
    for (auto _ : state) {
        MapControl::Instance()->MoveToMap(kBusiest, true);
        engine.Step(kFrame);
        gl::Finish();
    }
}
BENCHMARK(Change)->Name("Map/Change")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
