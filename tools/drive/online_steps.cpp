#include <optional>

#include "core/data_control.h"
#include "online/frame/cloud_save.h"
#include "platform/system/settings.h"
#include "support/local_server.h"
#include "support/process.h"
#include "support/sandbox.h"
#include "tour.h"

namespace {

// Starts the local game server for the rest of the run, and points the game at it.
TempFolder& ServerFolder() {
    static TempFolder folder;
    return folder;
}

void LocalServer(Driver&, Arguments&) {
    static std::optional<ServerProcess> server;
    if (!server) server.emplace(ServerFolder().path());
    if (server->port() <= 0) throw DriveFailure("the local game server did not start");
    settings::Set("game_server", server->host());
    settings::Set("game_server_sign_key", ServerProcess::kKey);
}

// The local server's command for this device's account: "server-queue --gift c-3-5 --save-version 9".
void ServerQueue(Driver&, Arguments& arguments) {
    const std::string folder = ServerFolder().path() + "/server";
    std::vector<std::string> command{
        BuiltProgram("vellmoor-server"), "--data", folder, "--settings", folder + "/settings.yaml", "--player",
        DataControl::GetUUID()};
    while (!arguments.empty()) command.push_back(arguments.Word());
    const ProcessResult result = RunProcess(command);
    if (result.exit_code != 0) throw DriveFailure("the local server's command failed: {}", result.output);
}

// The check-in countdown runs out now.
void CheckIn(Driver&, Arguments&) {
    CloudSave::Instance()->_check_in_due.Emit();
}

const TourSteps kSteps = {
    {"local-server", LocalServer, TourStep::Kind::SetUp},
    {"server-queue", ServerQueue, TourStep::Kind::Play},
    {"check-in", CheckIn, TourStep::Kind::Play},
};

}  // namespace
