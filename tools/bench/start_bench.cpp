#include <benchmark/benchmark.h>

#include <fstream>

#include "support/process.h"
#include "support/sandbox.h"

namespace {

// A new process, on an empty save, from its start to its first picture (and its exit).
void StartTitle(benchmark::State& state) {
    EnterSandbox();
    for (auto _ : state) {
        const TempFolder folder;
        const std::string tour = folder.path() + "/start.tour";
        std::ofstream(tour) << "shot first\n";
        const ProcessResult run = RunProcess({BuiltProgram("vellmoor-drive"), tour, "--shots", folder.path()});
        if (run.exit_code != 0) return state.SkipWithError(run.output.c_str());
    }
}

BENCHMARK(StartTitle)->Name("Start/Title")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
