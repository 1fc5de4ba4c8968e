/*
 * Parses the command line, settles the data folder, starts on the opening content and then runs
 * the engine with BuildGameScene.
 */
#include <CLI/CLI.hpp>

#include "app/game_scene.h"
#include "platform/store/files.h"
#include "platform/system/command_line.h"
#include "story/title_control.h"

int main(int argc, char** argv) {
    CLI::App program("Vellmoor, an action RPG of the Three Kingdoms.", "vellmoor");
    EngineOptions options{.title = "Vellmoor"};
    AddEngineOptions(program, options);
    program.add_flag_callback(
        "--play", [] { TitleControl::_skip_title = true; }, "Go from the start straight into play on the save");
    return RunProgram(program, argc, argv, [&] {
        // A folder that is already set wins; the default fills in only an empty one.
        if (options.data_folder.empty()) options.data_folder = files::DefaultDataFolder();
        // The named local keeps the prefetch alive until Run has returned; a discarded result
        // would be destroyed before the engine starts.
        const content::Prefetch ahead = PrefetchStartContent();
        Engine(options, BuildGameScene).Run();
        return 0;
    });
}
