/*
 * Measures one frame of a running battle, either as logic alone or drawn offscreen. The fight is
 * set up once and brought under way by 600 untimed frames; each iteration then advances that same
 * fight by one frame, so the iterations are successive moments of one battle.
 */
#include <benchmark/benchmark.h>

#include "combat/auto_battle_control.h"
#include "combat/battle_control.h"
#include "core/test_bed.h"
#include "platform/render/gl.h"
#include "platform/system/engine.h"
#include "support/battle_setup.h"
#include "support/sandbox.h"
#include "support/title_setup.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// Five heroes against six enemies, none of whom can die.
void Battle(benchmark::State& state, EngineOptions::Mode mode) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = mode, .data_folder = folder.path()}, BuildGameWithoutTitle);
    engine.Step(kFrame);
    TestBed::Instance()->_debug_neverdead = true;
    BattleControl::Instance()->_auto_battle->OnClickSwithAutoBattle();
    BattleControl::Instance()->_auto_battle->SetAutoTypeFullPower();
    SetTeam({0, 3, 7, 8, 13}, 30);
    StartBattle(MakeGroup({"skeletons/giant", "skeletons/gladiator", "skeletons/warrior", "skeletons/mage",
                           "skeletons/elder", "skeletons/poisoner"}),
                30);
    // Ten seconds of game time pass here. The second argument is true on frames 0, 20, 40 and so
    // on to 580, thirty times in all.
    for (int frame = 0; frame < 600; ++frame) engine.Step(kFrame, frame % 20 == 0);

    const bool draws = mode != EngineOptions::Mode::NoRender;
    int most_draw_calls = 0;
    for (auto _ : state) {
        engine.Step(kFrame);
        if (!draws) continue;
        // Waiting for the drawing to finish charges its cost to the frame that asked for it.
        gl::Finish();
        most_draw_calls = std::max(most_draw_calls, gl::DrawCalls());
    }
    // The rate is this value times the iterations, divided by the elapsed time. A drawn frame of 5
    // ms gives 200 fps; a logic frame of 1 ms gives (1/60) / 0.001, about 16.7 times real time.
    state.counters[draws ? "fps" : "times_real_time"] = {draws ? 1 : kFrame,
                                                         benchmark::Counter::kIsIterationInvariantRate};
    if (draws) state.counters["draw_calls"] = most_draw_calls;
}
BENCHMARK_CAPTURE(Battle, logic, EngineOptions::Mode::NoRender)
    ->Name("Battle/Logic")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Battle, frame, EngineOptions::Mode::Offscreen)
    ->Name("Battle/Frame")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

}  // namespace
