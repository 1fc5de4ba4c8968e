#include "core/data_control.h"
#include "online/frame/cloud_save.h"
#include "online/realname/chen_mi_data_manager.h"
#include "platform/system/settings.h"
#include "tour.h"

namespace {

// A player who has bound an account and registered under this ID number, as the account dialogs would leave them:
// the spending gate then goes by the age of the number.
void RegisteredPlayer(Driver&, Arguments& arguments) {
    const std::string id = arguments.Word();
    if (!ChenMiDataManager::Check(id)) throw DriveFailure("'{}' is not a valid ID number", id);
    DataControl::SetEmail(arguments.empty() ? "player01" : arguments.Word());
    DataControl::SetPassword("secret01");
    ChenMiDataManager::SetRealName("测试");
    ChenMiDataManager::SetShenFenZheng(id);
}

// Whether the game takes the game server for offline, as its offline query last found.
void ExpectServerOffline(Driver&, Arguments& arguments) {
    const bool wanted = arguments.Word() == "on";
    if (CloudSave::Instance()->_svr_offline != wanted) {
        throw DriveFailure("the game server's offline flag is {}", wanted ? "off" : "on");
    }
}

// The local game server's redeem service as the game's: after `local-server`, which it shares.
void LocalRedeemService(Driver&, Arguments&) {
    const std::string host = settings::Get("game_server");
    if (host.empty()) throw DriveFailure("local-redeem-service comes after local-server");
    settings::Set("redeem_server", host);
}

const TourSteps kSteps = {
    {"local-redeem-service", LocalRedeemService, TourStep::Kind::SetUp},
    {"registered-player", RegisteredPlayer},
    {"expect-server-offline", ExpectServerOffline},
};

}  // namespace
