#include <cstdlib>

#include "platform/system/application.h"
#include "tour.h"

namespace {

// The system's language and region, as the device would report them.
void SystemLocale(Driver&, Arguments& arguments) {
    setenv("LC_ALL", arguments.Word().c_str(), 1);
}

void ExpectQuit(Driver&, Arguments&) {
    if (!application::Quitting()) throw DriveFailure("the game goes on");
}

const TourSteps kSteps = {
    {"system-locale", SystemLocale, TourStep::Kind::SetUp},
    {"expect-quit", ExpectQuit},
};

}  // namespace
