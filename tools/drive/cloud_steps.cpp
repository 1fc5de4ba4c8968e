#include <deque>

#include "support/sandbox.h"
#include "tour.h"

namespace {

// Quits, and starts again on an empty data folder of its own: another device, which the same game server serves.
void FreshDataFolder(Driver& driver, Arguments&) {
    // The folders last as long as the run, so that their files can be looked at until the end.
    static std::deque<TempFolder> folders;
    const bool was_started = driver.started();
    driver.UseDataFolder(folders.emplace_back().path());
    if (was_started) driver.Restart();
}

const TourSteps kSteps = {
    {"fresh-data-folder", FreshDataFolder, TourStep::Kind::SetUp},
};

}  // namespace
