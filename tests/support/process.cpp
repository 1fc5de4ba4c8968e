/*
 * Runs a child with its output and errors sent into one pipe, and reads that pipe dry before
 * collecting the exit code. Waiting first could hang, with the child stuck on a full pipe.
 */
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/files.h"

ProcessResult RunProcess(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    ProcessResult result{-1};
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own writing end, or `read` would never see the end of the output.
    close(ends[1]);

    char buffer[4096];
    for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, count);
    close(ends[0]);
    int status = 0;
    if (started && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

std::string BuiltProgram(const std::string& name) {
    // Programs are looked for beside the assets folder, hence the step up.
    return files::AssetsFolder() + "/../" + name;
}
