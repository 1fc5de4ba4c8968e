#include <benchmark/benchmark.h>

#include "core/dlg_all.h"
#include "platform/system/engine.h"
#include "support/full_save.h"
#include "support/sandbox.h"
#include "support/title_setup.h"
#include "ui/inventory/bags/bag_control.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The deed and the frame that follows it, with 256 pieces. Sorts alternate, so that nearly every piece moves.
void OpenFullBag(benchmark::State& state, bool sort) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = EngineOptions::Mode::NoRender, .data_folder = folder.path()}, BuildGameWithoutTitle);
    engine.Step(kFrame, false);
    MakeFullSave();
    DlgAll& dialog = *DlgAll::Instance();
    dialog.OnClickOpenDlg(BagControl::kTab);
    for (int frame = 0; frame < 120; ++frame) engine.Step(kFrame, false);

    bool by_quality = false;
    for (auto _ : state) {
        if (sort) {
            BagControl::DoSort(by_quality = !by_quality);
        } else {
            dialog.OnClickCloseDlg();
            dialog.OnClickOpenDlg(BagControl::kTab);
        }
        engine.Step(kFrame, false);
    }
}
BENCHMARK_CAPTURE(OpenFullBag, open, false)->Name("Ui/OpenFullBag/Open")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenFullBag, sort, true)->Name("Ui/OpenFullBag/Sort")->Unit(benchmark::kMillisecond);

}  // namespace
