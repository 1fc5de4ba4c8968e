/*
 * Holds all values in memory and carries changes to the SaveFile. Reads touch only the map; a
 * change updates it and notes the key in `unsaved`, from which Commit writes. Between BeginFrame
 * and CommitFrame changes gather into one commit, while outside a frame each is committed at once.
 * Open must come first, as reading or changing values without it throws.
 */
#include "platform/store/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "platform/base/log.h"
#include "platform/store/files.h"
#include "platform/store/save_file.h"

namespace store {
namespace {

// Keeps a second copy of the game out of the folder. The system lets go of it however the game ends.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        if (files::MakeFolder(folder)) _file = open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_file < 0) throw FatalError(fmt::format("cannot save in {}: {}", folder, std::strerror(errno)));
        if (flock(_file, LOCK_EX | LOCK_NB) == 0) return;
        // A constructor that throws gets no destructor call, so the file is closed by hand.
        close(_file);
        throw FatalError(fmt::format("the game is already running on {}", folder));
    }
    FolderLock(const FolderLock&) = delete;
    ~FolderLock() { close(_file); }

private:
    int _file = -1;
};

struct State {
    explicit State(const std::string& folder) : lock(folder) {}

    // Declared first, so the folder is locked before the save file is opened and let go only after
    // it is closed.
    FolderLock lock;
    std::optional<SaveFile> file;
    std::optional<std::string> set_aside;
    StringMap<Value> values;
    // Keys only. Commit looks up what each holds by then, so ten changes to one key in a frame
    // make one write, and a key no longer in `values` is deleted from the file.
    std::set<std::string, std::less<>> unsaved;
    bool in_frame = false;
    bool failing = false;
};

std::unique_ptr<State> opened;

State& Opened() {
    if (!opened) throw std::logic_error("the store is not open");
    return *opened;
}

void OpenFile(State& state, const std::string& path) {
    try {
        state.file.emplace(path, state.values);
    } catch (const SaveFile::Error& error) {
        // `set_aside` is filled after the first move, so the call below can try only once more; a
        // second failure is fatal.
        const bool moved = error.damaged && !state.set_aside && (state.set_aside = files::SetAside(path));
        if (!moved) throw FatalError(fmt::format("cannot use {}: {}", path, error.what()));
        // The journal may hold commits that the main file lacks, so it goes along under the
        // matching name, and the new file does not start beside an old journal.
        std::rename((path + "-wal").c_str(), (*state.set_aside + "-wal").c_str());
        LogWarning("the save was damaged ({}); it is kept as {}, and a new one begins", error.what(), *state.set_aside);
        OpenFile(state, path);
    }
}

void Commit(State& state) {
    if (state.unsaved.empty()) return;
    try {
        // A single statement is a transaction of its own in SQLite; only several need BEGIN and
        // COMMIT to stand or fall together.
        const bool several = state.unsaved.size() > 1;
        if (several) state.file->Execute("BEGIN");
        for (const std::string& key : state.unsaved) state.file->Write(key, Find(key));
        if (several) state.file->Execute("COMMIT");
    } catch (const SaveFile::Error& error) {
        state.file->RollBack();
        // Warns and signals only when saving begins to fail. `unsaved` is kept, so the next commit
        // tries the same keys again.
        if (std::exchange(state.failing, true)) return;
        LogWarning("cannot save, and will keep trying: {}", error.what());
        Failing().Emit(true);
        return;
    }
    state.unsaved.clear();
    if (std::exchange(state.failing, false)) Failing().Emit(false);
}

void Changed(State& state) {
    if (!state.in_frame) Commit(state);
}

}  // namespace

const Value* Find(std::string_view key) {
    const auto& values = Opened().values;
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

void Set(std::string_view key, Value value) {
    // The type counts too: an int 1 and an int64_t 1 differ. NaN equals nothing, so it is saved
    // anew each time.
    if (const Value* old = Find(key); old && *old == value) return;
    State& state = Opened();
    // emplace returns the key's entry whether or not it was already there, and that string serves
    // as the key for the map.
    state.values.insert_or_assign(*state.unsaved.emplace(key).first, std::move(value));
    Changed(state);
}

bool Has(std::string_view key) {
    return Find(key) != nullptr;
}

void Delete(std::string_view key) {
    if (!Has(key)) return;
    State& state = Opened();
    state.values.erase(*state.unsaved.emplace(key).first);
    Changed(state);
}

void DeleteAll() {
    State& state = Opened();
    // The keys are noted before the map is cleared, since Commit needs them to delete the rows.
    for (const auto& [key, value] : state.values) state.unsaved.insert(key);
    state.values.clear();
    Changed(state);
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Opened().values) keys.push_back(key);
    std::ranges::sort(keys);
    return keys;
}

void Open(const std::string& folder) {
    auto state = std::make_unique<State>(folder);
    OpenFile(*state, folder + "/save.db");
    // Set only once the file has loaded; if that throws, `opened` stays as it was and the new lock
    // is released.
    opened = std::move(state);
}

void Close() {
    // A frame that a fatal error cut short is dropped whole.
    if (opened && !opened->in_frame) {
        Commit(*opened);
        if (opened->failing) LogWarning("the last {} changes could not be saved", opened->unsaved.size());
    }
    opened.reset();
}

void BeginFrame() {
    Opened().in_frame = true;
}

void CommitFrame() {
    Opened().in_frame = false;
    // Runs even when this frame changed nothing, so keys left by a failed commit are tried again
    // each frame.
    Commit(*opened);
}

std::optional<std::string> TakeSetAsideFile() {
    return std::exchange(Opened().set_aside, {});
}

Signal<bool>& Failing() {
    static Signal<bool> failing;
    return failing;
}

}  // namespace store
