/*
 * File access for the rest of the store, over POSIX calls and std::filesystem. Failures come back
 * as false or an empty optional, except where no home folder can be found or the program's own
 * path cannot be read, which throw. Write goes through a draft file and a rename.
 */
#include "platform/store/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/base/log.h"

namespace fs = std::filesystem;

namespace files {
namespace {

std::string data_folder;

bool WriteAndSync(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part: of 10 bytes it may accept 4, and the loop goes on with the
        // other 6. An interrupted call returns -1, which removes nothing and tries again.
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        bytes.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return fdatasync(file) == 0;
}

}  // namespace

const std::string& DataFolder() {
    return data_folder;
}

void SetDataFolder(std::string folder) {
    data_folder = std::move(folder);
}

std::string DefaultDataFolder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && *data_home == '/') return std::string(data_home) + "/vellmoor";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw FatalError("there is no home folder to save in; name a folder with --data-dir");
    return std::string(home) + "/.local/share/vellmoor";
}

const std::string& AssetsFolder() {
    static const std::string folder = fs::read_symlink("/proc/self/exe").parent_path() / "assets";
    return folder;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::optional<std::string> Read(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    std::FILE* file = error ? nullptr : std::fopen(path.c_str(), "rbe");
    if (!file) return std::nullopt;
    std::string bytes(size, '\0');
    // An empty file gives an empty string, not an empty optional; one that shrank after its size
    // was taken counts as unreadable.
    const bool whole = std::fread(bytes.data(), 1, size, file) == size;
    std::fclose(file);
    return whole ? std::optional(std::move(bytes)) : std::nullopt;
}

bool Write(const std::string& path, std::string_view bytes) {
    const std::string draft = path + ".new";
    const int file = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The draft is synced before the rename, so the real name does not come to stand for
    // half-written data. Being in the same folder, it can replace the old file in one step.
    const bool done = file >= 0 && WriteAndSync(file, bytes) && std::rename(draft.c_str(), path.c_str()) == 0;
    if (!done) {
        // errno is read here, before unlink or close can change it.
        LogWarning("cannot write {}: {}", path, std::strerror(errno));
        unlink(draft.c_str());
    }
    if (file >= 0) close(file);
    return done;
}

std::optional<std::string> SetAside(const std::string& path) {
    std::string aside = path + ".damaged";
    // With save.db.damaged already there, the next name tried is save.db.damaged2.
    for (int n = 2; Exists(aside); ++n) aside = fmt::format("{}.damaged{}", path, n);
    return std::rename(path.c_str(), aside.c_str()) == 0 ? std::optional(aside) : std::nullopt;
}

bool Delete(const std::string& path) {
    // A file that was not there counts as deleted.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool MakeFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // Passed on through errno, so that a caller can report it with strerror as it would a failed
    // open.
    errno = error.value();
    return !error;
}

}  // namespace files
