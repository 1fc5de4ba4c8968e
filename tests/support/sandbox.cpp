/*
 * Gives a test a folder of its own and puts settings, clock and random rolls into a known state.
 */
#include "support/sandbox.h"

#include <filesystem>

#include "platform/base/date_time.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/store/files.h"
#include "platform/system/settings.h"

TempFolder::TempFolder() : _path(std::filesystem::temp_directory_path() / "vellmoor-XXXXXX") {
    // `mkdtemp` replaces the six X's in place, so `_path` then holds the real name.
    if (!mkdtemp(_path.data())) throw FatalError("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void EnterSandbox(int seed) {
    content::AddRoot(files::AssetsFolder() + "/test-content");
    settings::Reset();
    settings::Set("language", "en");
    settings::Set("time_hosts", "");
    settings::Set("time_page", "");
    device_clock::Restore();
    Random::Shared().Seed(seed);
    Random::Cosmetic().Seed(seed);
}
