#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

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

// A screen of its own, 1280 by 720, that the game's window fills, as a player's would be filled.
class Screen {
public:
    Screen() {
        for (int number = 90; number < 120 && _display.empty(); ++number) {
            if (std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", number))) continue;
            const std::string name = fmt::format(":{}", number);
            std::vector<std::string> arguments = {"Xvfb",        name,  "-screen",   "0",
                                                  "1280x720x24", "-br", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            const bool started = posix_spawnp(&_server, argv[0], &actions, nullptr, argv.data(), environ) == 0;
            posix_spawn_file_actions_destroy(&actions);
            if (!started) return;
            for (int tries = 0; tries < 200; ++tries) {
                if (std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", number))) {
                    _display = name;
                    break;
                }
                int status = 0;
                if (waitpid(_server, &status, WNOHANG) == _server) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (_display.empty()) Stop();
        }
    }
    Screen(const Screen&) = delete;
    ~Screen() { Stop(); }

    // Empty when there is no Xvfb to make one.
    const std::string& display() const { return _display; }

private:
    void Stop() {
        if (_server <= 0) return;
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
        _server = 0;
    }

    pid_t _server = 0;
    std::string _display;
};

// The game, started as a player starts it, in a window: from the exec to the first picture on the screen that is not
// all one colour, the health notice coming up over the black mask.
void FirstPicture(benchmark::State& state) {
    const Screen screen;
    if (screen.display().empty()) return state.SkipWithError("this needs Xvfb");
    for (auto _ : state) {
        const TempFolder folder;
        const ProcessResult run =
            RunProcess({"env", "DISPLAY=" + screen.display(), "SDL_AUDIODRIVER=dummy", BuiltProgram("vellmoor-watch"),
                        "--", BuiltProgram("vellmoor"), "--data-dir", folder.path(), "--set", "time_hosts="});
        const size_t at = run.output.find("first_picture_s ");
        if (run.exit_code != 0 || at == std::string::npos) return state.SkipWithError(run.output.c_str());
        state.SetIterationTime(std::stod(run.output.substr(at + 16)));
    }
}

BENCHMARK(FirstPicture)->Name("Start/FirstPicture")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
