/*
 * Routes the upload requests of the options screen, the map and the account dialogs into
 * CloudSync::SaveAll, each with its own save type, and the account's download requests into
 * StartLoad. In the other direction, a newer save found on the server is passed to the check-in's
 * sync dialog.
 */
#include "app/cloud_sync_wiring.h"

#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/cloud/cloud_sync.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "world/map/map_control.h"

void ConnectCloudSync() {
    CloudSync& sync = *CloudSync::Instance();
    OptionControl::Instance()->_start_manual_upload = [&sync] { return sync.SaveAll(CloudSync::kManual); };
    MapControl::Instance()->_cloud_save_due.Connect(sync, [&sync] { sync.SaveAll(CloudSync::kPeriodic); });

    AccountManager& accounts = *AccountManager::Instance();
    accounts._upload_asked.Connect(sync, [&sync](int save_type) { sync.SaveAll(save_type); });
    accounts._download_asked.Connect(
        sync, [&sync](bool need_password, bool skip_title) { sync.StartLoad(need_password, skip_title); });

    // The server refused an upload for the newer save it holds: the player chooses between the two.
    CheckInCall& check_in = *CheckInCall::Instance();
    sync._newer_save_on_server.Connect(check_in, [&check_in](const std::optional<std::string>& time) {
        // A missing time becomes a null pointer. The pointer otherwise refers into the signal's
        // argument, so it is good only while the handler runs.
        check_in.ShowSyncSave(CloudSave::Instance()->_last_svr_save, time ? &*time : nullptr);
    });
}
