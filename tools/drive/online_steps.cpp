#include <optional>

#include "platform/system/settings.h"
#include "support/local_server.h"
#include "support/sandbox.h"
#include "tour.h"

namespace {

// Starts the local game server for the rest of the run, and points the game at it.
void LocalServer(Driver&, Arguments&) {
    static TempFolder folder;
    static std::optional<ServerProcess> server;
    if (!server) server.emplace(folder.path());
    if (server->port() <= 0) throw DriveFailure("the local game server did not start");
    settings::Set("game_server", server->host());
    settings::Set("game_server_sign_key", ServerProcess::kKey);
    settings::Set("pay_notify_key", ServerProcess::kNotifyKey);
}

const TourSteps kSteps = {
    {"local-server", LocalServer, TourStep::Kind::SetUp},
};

}  // namespace
