/*
 * Reads the command line and then runs a playthrough, the monkey or a tour on one Driver. Parsing
 * only fills locals and seeds the random numbers; the Driver is built in the function handed to
 * RunProgram, once the options are settled. The exit code is 0 for success and 1 when the
 * playthrough or the monkey reports failure.
 */
#include <CLI/CLI.hpp>

#include "monkey.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/system/command_line.h"
#include "playthrough.h"
#include "support/sandbox.h"
#include "tour.h"

int main(int argc, char** argv) {
    using Mode = EngineOptions::Mode;
    EnterSandbox();
    // Lives until main returns, so the default data folder outlasts the Driver that uses it.
    const TempFolder fresh_folder;
    EngineOptions options{.mode = Mode::Offscreen, .title = "Vellmoor", .data_folder = fresh_folder.path()};
    std::string tour, shots_folder;
    bool playthrough = false, unprepared = false;
    std::string until;
    // Empty means that the option was not given, so that even a length of 0 still picks the
    // monkey.
    std::optional<double> monkey_seconds;
    MonkeyOptions monkey;

    CLI::App program("Plays a tour, or the whole story, on a stepped clock; see docs/tours.md.", "vellmoor-drive");
    auto* tour_option = program.add_option("tour", tour, "The tour's file");
    program.add_flag("--playthrough", playthrough, "Play the story from its start to its last boss")
        ->excludes(tour_option);
    program.add_option("--until", until, "With --playthrough: stop at that map's bosses")->option_text("MAP");
    auto* monkey_option =
        program
            .add_option("--monkey", monkey_seconds, "Touch, drag and type at random for so long on the game's clock")
            ->option_text("SECONDS")
            ->excludes(tour_option);
    program.add_option("--save", monkey.save, "With --monkey: none, early, late, or a data folder to copy")
        ->option_text("SAVE")
        ->needs(monkey_option);
    std::string census;
    program.add_option("--census", census, "Where to write what the player owns whenever it changes")
        ->option_text("FILE");
    program.add_flag("--unprepared", unprepared,
                     "With --playthrough: take no daily rewards, neither shop nor forge, and wear and read nothing");
    AddEngineOptions(program, options);
    // One number seeds both the game's shared generator and the monkey, and does so before the
    // Driver exists, so that rolls made while the game is built follow it too.
    program.add_option_function<int>(
        "--seed",
        [&](int seed) {
            Random::Shared().Seed(seed);
            monkey.seed = seed;
        },
        "Of the game's rolls");
    program.add_option("--shots", shots_folder, "Where to put the screenshots")->option_text("DIR");
    program.add_flag_callback(
        "--no-render", [&] { options.mode = Mode::NoRender; }, "Draw nothing");
    program.add_flag_callback(
        "--window", [&] { options.mode = Mode::Window; }, "In a real window, with real mouse events");

    return RunProgram(program, argc, argv, [&] {
        if (!playthrough && !monkey_seconds && tour.empty()) throw FatalError("give a tour, --playthrough or --monkey");
        Driver driver(options, shots_folder);
        // Set up before a run begins, so that the record covers it from the start.
        if (!census.empty()) WatchHoldings(driver, census);
        // Tested first, so it takes precedence if --monkey is given as well.
        if (playthrough) return RunPlaythrough(driver, until, unprepared) ? 0 : 1;
        if (monkey_seconds) {
            monkey.game_seconds = *monkey_seconds;
            return RunMonkey(driver, monkey) ? 0 : 1;
        }
        RunTour(tour, driver);
        // A tour reports failure by throwing, so one that gets here has passed.
        return 0;
    });
}
