/*
 * Starts the game server as a child process, waits for it to write its port to a file, and stops
 * it when the object goes. The settings, the port file and the log lie together in the server's
 * own folder, which has to exist before the settings are written. The port read during
 * construction goes into the addresses handed out later.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

// The local game server, started on a free port with its data in `folder`, and stopped with this. It signs with its
// own test key, which the game must be given as "game_server_sign_key".
class ServerProcess {
public:
    static constexpr const char* kKey = "t3stK3y!";

    // `more_settings` is YAML added to the server's settings file.
    explicit ServerProcess(const std::string& folder, const std::string& more_settings = "")
        : _folder(folder + "/server") {
        std::filesystem::create_directories(_folder);
        std::ofstream(_folder + "/settings.yaml") << "game_server_sign_key: \"" << kKey << "\"\n" << more_settings;
        std::vector<std::string> words{BuiltProgram("vellmoor-server"), "--data",      _folder,          "--settings",
                                       _folder + "/settings.yaml",      "--port-file", _folder + "/port"};
        // These pointers lead into the strings of `words`, which must stay unchanged until the
        // spawn is done.
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 is standard error; sending it to this file is what gives `Log` its text.
        posix_spawn_file_actions_addopen(&actions, 2, (_folder + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        // Zero tells the destructor that there is nothing to stop. Passed to `kill`, it would
        // signal the tests' own process group.
        if (posix_spawn(&_process, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) _process = 0;
        posix_spawn_file_actions_destroy(&actions);
        // Waits at most 500 times 10 ms, about five seconds. The port stays 0 if no number turns
        // up.
        for (int tries = 0; tries < 500 && _port == 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream(_folder + "/port") >> _port;
        }
    }
    ~ServerProcess() {
        // Waiting after the signal reaps the child, so it has ended before its folder can be
        // removed.
        if (_process > 0 && kill(_process, SIGTERM) == 0) waitpid(_process, nullptr, 0);
    }

    int port() const { return _port; }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string Url(const std::string& name) const { return host() + "/rpgServer/public/index.php/index/" + name; }
    std::string Log() const {
        std::ifstream in(_folder + "/server.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::string _folder;
    pid_t _process = 0;
    int _port = 0;
};
