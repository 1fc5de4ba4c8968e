/*
 * Times two parts of the interface, the bag and the chooser, in an engine that runs without
 * rendering on a full save. Each benchmark builds its own engine in a temporary folder, takes a
 * frame, fills the save, opens the screen it needs and then lets 120 frames, two seconds of game
 * time, pass before the clock starts. The timed loops work through the dialogs' singletons and
 * step the engine once after each deed, so work put off to the next frame is counted too.
 */
#include <benchmark/benchmark.h>

#include "core/dlg_all.h"
#include "items/storage/soul_bag.h"
#include "platform/system/engine.h"
#include "support/full_save.h"
#include "support/sandbox.h"
#include "support/title_setup.h"
#include "ui/heroes/screen/hero_info_control.h"
#include "ui/inventory/bags/bag_control.h"
#include "ui/inventory/chooser/choose_equipment_dlg.h"
#include "ui/inventory/souls/choose_mo_hun_dlg.h"
#include "units/char_control.h"

namespace {

constexpr float kFrame = 1 / 60.f;

// The deed and the frame that follows it, with 256 pieces. Sorts alternate, so that nearly every piece moves.
void OpenFullBag(benchmark::State& state, bool sort) {
    EnterSandbox();
    const TempFolder folder;
    // The engine is declared after the folder whose path it is given, so it is destroyed first and
    // the folder object outlives it.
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
            // Closing is timed along with opening, and no frame runs between the two.
            dialog.OnClickCloseDlg();
            dialog.OnClickOpenDlg(BagControl::kTab);
        }
        engine.Step(kFrame, false);
    }
}
BENCHMARK_CAPTURE(OpenFullBag, open, false)->Name("Ui/OpenFullBag/Open")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenFullBag, sort, true)->Name("Ui/OpenFullBag/Sort")->Unit(benchmark::kMillisecond);

// The opening and the frame that follows it, on the hero screen of a full save: the pieces of the bag that fit the
// slot with the most of them, or all 192 souls.
void OpenChooser(benchmark::State& state, bool souls) {
    EnterSandbox();
    const TempFolder folder;
    Engine engine({.mode = EngineOptions::Mode::NoRender, .data_folder = folder.path()}, BuildGameWithoutTitle);
    engine.Step(kFrame, false);
    MakeFullSave();
    DlgAll::Instance()->OnClickOpenDlg(HeroInfoControl::kTab);
    HeroInfoControl& screen = *HeroInfoControl::Instance();
    screen.SetupHeroHead();
    for (int frame = 0; frame < 120; ++frame) engine.Step(kFrame, false);
    const CharControl& hero = *screen.GetCurrentHero();

    int slot = 0;
    size_t most = 0;
    // Only a strictly larger count replaces the best, so the first of equal slots wins: with 10,
    // 40, 40, 5 and 0 fitting pieces, slot 1 is kept with 40. If nothing fits anywhere, slot 0
    // stays with a count of 0.
    for (int candidate = 0; candidate < 5; ++candidate) {
        std::string name;
        const size_t fit = BagControl::GetEquipmentBySlotIndex(candidate, hero._char_index, name).size();
        if (fit > most) std::tie(slot, most) = std::pair(candidate, fit);
    }
    state.counters["cards"] = static_cast<double>(souls ? SoulBag::Instance()->GetBagItemCount() : most);
    const auto worn = hero._charState.GetCurrentEquipments().at(slot);
    for (auto _ : state) {
        if (souls) {
            ChooseMoHunDlg::Instance()->ShowSelectMoHunDlg(hero._charState.GetMoHun(), hero._charType, true);
        } else {
            ChooseEquipmentDlg::Instance()->ShowSelectEquipmentDlg(slot, worn, false, hero._charType);
        }
        engine.Step(kFrame, false);
        // Closing and the frame after it stay off the clock, so every timed opening starts from
        // closed dialogs. Both are closed whichever was opened, which lets the two variants share
        // this step.
        state.PauseTiming();
        ChooseMoHunDlg::Instance()->OnClickCloseDlg();
        ChooseEquipmentDlg::Instance()->OnClickCloseDlg();
        engine.Step(kFrame, false);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(OpenChooser, equipment, false)->Name("Ui/OpenChooser/Equipment")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenChooser, souls, true)->Name("Ui/OpenChooser/Souls")->Unit(benchmark::kMillisecond);

}  // namespace
