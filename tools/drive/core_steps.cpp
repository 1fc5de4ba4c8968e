#include "core/offline_manager.h"
#include "core/utils.h"
#include "tour.h"

namespace {

// Tours ask no time server, so this is how the daily systems get their time.
void ServerTime(Driver&, Arguments& arguments) {
    const std::string time = arguments.Text();
    if (!Utils::IsValidTimeString(time)) throw DriveFailure("expected a time such as 2024-03-05 07:08:09");
    OfflineManager::Instance()->SetCurTime(time);
}

const TourSteps kSteps = {
    {"server-time", ServerTime},
    {"show-tip", [](Driver&, Arguments& a) { Utils::ShowTip(a.Text()); }},
    {"show-offline", [](Driver&, Arguments&) { Utils::ShowOfflineTipDlg(); }},
    {"show-waiting", [](Driver&, Arguments&) { Utils::ShowWaiting(true); }},
    {"show-mask", [](Driver&, Arguments& a) { Utils::ShowBlackMask(a.Number()); }},
};

}  // namespace
