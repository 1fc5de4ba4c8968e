#include <benchmark/benchmark.h>

#include <optional>

#include "items/storage/dock_section.h"
#include "platform/system/engine.h"
#include "support/full_save.h"
#include "support/sandbox.h"
#include "support/title_setup.h"

namespace {

// From the closed file to the end of the first frame, and then every section of the dock, which the game only reads
// when it is opened. The content files have been read already.
void LoadFullSave(benchmark::State& state) {
    EnterSandbox();
    const TempFolder folder;
    const EngineOptions options{.mode = EngineOptions::Mode::NoRender, .data_folder = folder.path()};
    std::optional<Engine> engine;
    const auto start = [&] { engine.emplace(options, BuildGameWithoutTitle).Step(0.02f, false); };
    start();
    MakeFullSave();

    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();

        start();
        for (const auto type : {eEquipDockType::Weapon, eEquipDockType::Offhand, eEquipDockType::Armor}) {
            benchmark::DoNotOptimize(DockSection<ItemBase>(type).GetBagItemCount());
        }
        benchmark::DoNotOptimize(DockSection<MoHun>(eEquipDockType::MoHun).GetBagItemCount());
    }
}
BENCHMARK(LoadFullSave)->Name("Start/LoadFullSave")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
