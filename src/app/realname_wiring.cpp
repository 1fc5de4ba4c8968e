/*
 * Lets the notice for minors send a name and number to RealNameRequests, whose _checked signal
 * carries the result back to ChenMiUI. It also sets the purchase check and passes on session
 * reports.
 */
#include "app/realname_wiring.h"

#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "online/realname/buy_forbid.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/chenmi.h"
#include "online/realname/real_name_requests.h"
#include "online/records/cloud_records.h"

void ConnectRealName() {
    // The dialog is read once, here, so Chenmi must have its _dlg set before ConnectRealName runs.
    ChenMiUI::Instance()->_chenmi_dlg = Chenmi::Instance()->_dlg;
    Utils::Instance()->_buy_forbidden = CheckBuyForbid;

    CloudSave& cloud = *CloudSave::Instance();
    Chenmi::Instance()->_in_review = [&cloud] { return cloud._sh; };
    RealNameRequests& requests = *RealNameRequests::Instance();
    ChenMiUI& entry = *ChenMiUI::Instance();
    entry._check_sfz = [&requests](const std::string& name, const std::string& sfz) { requests.CheckSFZ(name, sfz); };
    requests._checked.Connect(entry, std::bind_front(&ChenMiUI::OnCheckedSfz, &entry));
    // CloudSave says when a report is due, but RealNameRequests sends it; the login flag is passed
    // on unchanged.
    cloud._session_report_due.Connect(requests, [&requests](bool login) { requests.UploadDataU8(login); });
    // A number that comes down with a cloud save is checked, and its birthday stored, as one typed in.
    CloudRecords::_check_sfz = [](const std::string& sfz) { ChenMiDataManager::Check(sfz); };
}
