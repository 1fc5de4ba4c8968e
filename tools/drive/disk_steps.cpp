#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "tour.h"

namespace {

std::string Filler(const Driver& driver) {
    return driver.data_folder() + "/filler";
}

// A disk with more room than this is not one of a tour's own, and is never filled.
constexpr double kMostRoomFilled = 64 << 20;

// Writes a file beside the save until the disk that holds it has no room left.
void FillDisk(Driver& driver, Arguments&) {
    struct statvfs disk {};
    if (statvfs(driver.data_folder().c_str(), &disk) != 0 ||
        static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize) > kMostRoomFilled)
        throw DriveFailure("the tour must run on a small disk of its own, which this is not");
    const int file = open(Filler(driver).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) throw DriveFailure("cannot make the filler");
    const std::string block(1 << 16, 'f');
    for (size_t size = block.size(); size > 0;) {
        if (write(file, block.data(), size) < 0) {
            if (errno != ENOSPC) break;
            size /= 2;  // the last crumbs too
        }
    }
    const bool full = errno == ENOSPC;
    close(file);
    if (!full) throw DriveFailure("the disk does not fill");
}

void FreeDisk(Driver& driver, Arguments&) {
    if (unlink(Filler(driver).c_str()) != 0) throw DriveFailure("there is no filler to remove");
}

const TourSteps kSteps = {
    {"fill-disk", FillDisk, TourStep::Kind::SetUp},
    {"free-disk", FreeDisk, TourStep::Kind::SetUp},
};

}  // namespace
