#include "core/data_control.h"
#include "online/frame/cloud_save.h"
#include "online/realname/chen_mi_data_manager.h"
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

const TourSteps kSteps = {
    {"registered-player", RegisteredPlayer},
    {"expect-server-offline", ExpectServerOffline},
};

}  // namespace
