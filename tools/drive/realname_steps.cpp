#include <cstdlib>

#include "online/realname/chen_mi_ui.h"
#include "platform/system/application.h"
#include "tour.h"

namespace {

// The system's language and region, as the device would report them.
void SystemLocale(Driver&, Arguments& arguments) {
    setenv("LC_ALL", arguments.Word().c_str(), 1);
}

// Tours reach no game server: this one answers the real-name check, "accept" or "refuse".
void RealNameServer(Driver&, Arguments& arguments) {
    const std::string answer = arguments.Word();
    if (answer != "accept" && answer != "refuse") throw DriveFailure("expected 'accept' or 'refuse'");
    ChenMiUI::Instance()->_check_sfz = [accept = answer == "accept"](const std::string& name, const std::string& sfz) {
        ChenMiUI::Instance()->OnCheckedSfz(accept, name, sfz);
    };
}

void ExpectQuit(Driver&, Arguments&) {
    if (!application::Quitting()) throw DriveFailure("the game goes on");
}

const TourSteps kSteps = {
    {"system-locale", SystemLocale, TourStep::Kind::SetUp},
    {"realname-server", RealNameServer},
    {"expect-quit", ExpectQuit},
};

}  // namespace
