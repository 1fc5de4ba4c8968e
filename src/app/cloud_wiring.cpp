/*
 * Forwards the clock's requests for server time and update checks to the cloud save, and lends it
 * the title's notice label if a title control exists.
 */
#include "app/cloud_wiring.h"

#include "core/offline_manager.h"
#include "online/frame/cloud_save.h"
#include "story/title_control.h"

void ConnectCloud() {
    CloudSave& cloud = *CloudSave::Instance();
    OfflineManager& clock = *OfflineManager::Instance();
    clock._server_time_wanted.Connect(cloud, [&cloud] { cloud.RefreshCurTime(); });
    clock._update_check_due.Connect(cloud, [&cloud](float delay) { cloud.CheckUpdate(delay); });
    if (TitleControl* title = TitleControl::Instance()) cloud._notice_lb = title->_gonggao_text;
}
