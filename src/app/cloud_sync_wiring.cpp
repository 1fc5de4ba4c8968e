#include "app/cloud_sync_wiring.h"

#include "online/cloud/cloud_sync.h"
#include "online/options/option_control.h"
#include "world/map/map_control.h"

void ConnectCloudSync() {
    CloudSync& sync = *CloudSync::Instance();
    OptionControl::Instance()->_start_manual_upload = [&sync] { return sync.SaveAll(CloudSync::kManual); };
    MapControl::Instance()->_map_built.Connect(
        sync, [&sync](const std::string&, int) { sync.SaveAll(CloudSync::kPeriodic); });
}
