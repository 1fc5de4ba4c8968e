/*
 * Runs the real server program as a child process for a tour. The step makes a temporary folder,
 * spawns the server with it, then polls a file there until the server has written its port, and
 * stores the resulting address in the `game_server` setting. The process id and folder stay in one
 * static object, whose destructor ends the child and clears up at program exit.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/store/files.h"
#include "platform/system/settings.h"
#include "support/process.h"
#include "tour.h"

namespace {

// The local game server of one tour, stopped when the tour ends.
struct LocalServer {
    // Zero means that no server was started, and the destructor then has nothing to do.
    pid_t pid = 0;
    std::string folder;

    ~LocalServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        // Waiting reaps the child and makes sure that it has ended before its data folder is
        // removed.
        waitpid(pid, nullptr, 0);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

LocalServer server;

// Starts build/vellmoor-server on a free loopback port, with its data in a folder of its own, and points the game at
// it.
void StartLocalServer(Driver&, Arguments&) {
    if (server.pid > 0) throw DriveFailure("the local server runs already");
    // `mkdtemp` writes the final name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/vellmoor-server-XXXXXX";
    if (!mkdtemp(folder)) throw DriveFailure("no folder for the local server");
    server.folder = folder;
    const std::string port_file = server.folder + "/port";
    std::vector<std::string> arguments = {BuiltProgram("vellmoor-server"),
                                          "--data",
                                          server.folder,
                                          "--settings",
                                          files::AssetsFolder() + "/content/settings.yaml",
                                          "--port-file",
                                          port_file};
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&server.pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw DriveFailure("the local server did not start");
    }
    // A hundred tries 50 ms apart give the server about five seconds.
    for (int tries = 0; tries < 100; ++tries) {
        std::string port = files::Read(port_file).value_or("");
        // Keeps the digits alone, so "8123" with a line break gives 8123. A file that is missing
        // or still empty leaves nothing, and the loop tries again.
        std::erase_if(port, [](char c) { return c < '0' || c > '9'; });
        if (!port.empty()) {
            settings::Set("game_server", "http://127.0.0.1:" + port);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw DriveFailure("the local server did not say its port");
}

const TourSteps kSteps = {
    {"local-server", StartLocalServer, TourStep::Kind::SetUp},
};

}  // namespace
