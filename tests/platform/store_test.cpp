/*
 * Puts the store through restarts, kills, failed writes and damaged files, and checks what can be
 * read back afterwards. Most tests run on the engine fixture, with Restart() between what is
 * written and what is read. The kill test forks a writer instead, which reports frame numbers
 * through a pipe, and opens the same folder once that writer is dead.
 */
#include "platform/store/store.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/base/random.h"
#include "platform/store/files.h"
#include "platform/store/secrets.h"
#include "support/engine_test.h"

namespace {

using StoreTest = EngineTest;

// A frame sets each of a dozen keys to its number, and replaces one key with another.
constexpr int kKeysPerFrame = 12;

// Runs in the forked child and goes on from the frame the store holds. Each number is reported
// only after its commit, so the last one the parent reads is a lower bound: a kill between commit
// and report leaves the store one frame ahead.
[[noreturn]] void WriteFramesUntilKilled(const std::string& folder, int report) {
    store::Open(folder);
    for (int frame = store::Get("frame", 0) + 1;; ++frame) {
        store::BeginFrame();
        store::Set("frame", frame);
        for (int key = 0; key < kKeysPerFrame; ++key)
            store::Set("key" + std::to_string(key), std::to_string(frame) + std::string(900, ' '));
        store::Delete("only" + std::to_string(frame - 1));
        store::Set("only" + std::to_string(frame), 1);
        store::CommitFrame();
        if (write(report, &frame, sizeof frame) != sizeof frame) _exit(1);
    }
}

// Files may not grow past `bytes` while it lives.
class DiskLimit {
public:
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process.
    explicit DiskLimit(rlim_t bytes) : _handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &_before);
        // Only the soft limit is lowered; an unprivileged process could not raise the hard one
        // again.
        const rlimit limit{bytes, _before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskLimit() {
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _handler);
    }

private:
    void (*_handler)(int);
    rlimit _before;
};

}  // namespace

TEST_F(StoreTest, ValuesKeepTheirTypesAcrossARestart) {
    // The first string has a zero byte inside, so its length is given: 3 + 1 + 3 = 7 bytes in
    // UTF-8. The last must come back as text, not as a number.
    const store::Value values[] = {
        -7, int64_t{1} << 62, 0.1f, 2.0, std::string("赵\0云", 7), std::string(), std::string("12")};
    for (size_t i = 0; i < std::size(values); ++i) store::Set(std::to_string(i), values[i]);
    store::Set("deleted", 1);
    store::Delete("deleted");
    Restart();
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(*store::Find(std::to_string(i)), values[i]);
    EXPECT_FALSE(store::Has("deleted"));
    EXPECT_EQ(store::Get<float>("0", 9), 9) << "a value of another type reads as the fallback";

    store::BeginFrame();
    store::DeleteAll();
    store::Set("0", 1);
    store::CommitFrame();
    Restart();
    EXPECT_THAT(store::Keys(), testing::ElementsAre("0"));
}

TEST(Store, AKillLeavesEveryCommittedFrameAndNoHalfOne) {
    const TempFolder folder;
    Random random(1);
    int committed = 0;
    for (int round = 0; round < 200; ++round) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) WriteFramesUntilKilled(folder.path(), ends[1]);
        // Unless the parent gives up its copy of the write end, the draining read below would wait
        // for ever instead of meeting the end of the pipe.
        close(ends[1]);
        // One kill in four may strike while the store is still opening.
        if (round % 4) {
            ASSERT_EQ(read(ends[0], &committed, sizeof committed), sizeof committed);
        }
        usleep(random.Range(0, 12'000));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        while (read(ends[0], &committed, sizeof committed) > 0) continue;
        close(ends[0]);

        store::Open(folder.path());
        const int frame = store::Get("frame", 0);
        EXPECT_FALSE(store::TakeSetAsideFile());
        EXPECT_THAT(frame, testing::AnyOf(committed, committed + 1));
        // Twelve numbered keys, the frame number and the one key named after the frame make 14;
        // before the first commit there are none.
        EXPECT_EQ(store::Keys().size(), frame ? kKeysPerFrame + 2 : 0);
        EXPECT_EQ(store::Has("only" + std::to_string(frame)), frame > 0);
        for (int key = 0; key < kKeysPerFrame; ++key)
            EXPECT_EQ(std::stoi(store::Get<std::string>("key" + std::to_string(key), "0")), frame);
        store::Close();
        ASSERT_FALSE(HasFailure()) << "in round " << round;
        // The store may be ahead of the reports. If the next writer dies before it reports, its
        // result is judged against this number, not the older one.
        committed = frame;
    }
}

TEST_F(StoreTest, AFailedCommitIsReportedAndRetried) {
    std::vector<bool> reports;
    store::Failing().Connect(*this, [&](bool failing) { reports.push_back(failing); });
    const std::string large(1 << 20, 'x');
    {
        const DiskLimit full(1 << 19);
        store::Set("large", large);
        store::Set("small", 1);
        // A value of 1 MiB cannot fit under a limit of 512 KiB, so the commit fails, yet several
        // steps give a single report.
        Step(3);
        EXPECT_THAT(reports, testing::ElementsAre(true));
    }
    Step();
    EXPECT_THAT(reports, testing::ElementsAre(true, false));
    Restart();
    EXPECT_TRUE(store::Get<std::string>("large") == large && store::Has("small"));
}

TEST_F(StoreTest, ADamagedFileIsSetAsideUntouched) {
    const std::string path = _folder.path() + "/save.db";
    const std::function<void(std::string&)> damages[] = {
        [](std::string& file) { file.replace(0, 16, 16, '?'); },
        [](std::string& file) { file.replace(4096, 4096, 4096, '?'); },
        [](std::string& file) { file.resize(file.size() / 2); },
    };
    std::set<std::string> kept;
    for (const auto& damage : damages) {
        // These 25,000 bytes of values take the file well past offset 4096; replace() would throw
        // if the file ended before that.
        for (int i = 0; i < 50; ++i) store::Set(std::to_string(i), std::string(500, 'v'));
        _engine.reset();
        std::string file = *files::Read(path);
        damage(file);
        files::Write(path, file);
        Restart();
        const auto aside = store::TakeSetAsideFile();
        ASSERT_TRUE(aside);
        EXPECT_TRUE(files::Read(*aside) == file);
        EXPECT_TRUE(kept.insert(*aside).second);
        EXPECT_TRUE(store::Keys().empty());
    }
}

TEST_F(StoreTest, SecretsAreEncryptedUnderAPrivateKey) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(secrets::Set("password", "open-sesame"));
    Restart();
    EXPECT_EQ(secrets::Get("password"), "open-sesame");
    for (const auto& file : fs::directory_iterator(_folder.path()))
        EXPECT_EQ(files::Read(file.path())->find("open-sesame"), std::string::npos);
    EXPECT_EQ(fs::status(_folder.path() + "/secrets.key").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // Another key of 32 bytes, put in place without a restart: the old secret no longer reads, and
    // new ones can be stored at once.
    files::Write(_folder.path() + "/secrets.key", std::string(32, 'k'));
    EXPECT_FALSE(secrets::Get("password"));
    EXPECT_TRUE(files::Exists(_folder.path() + "/secrets.damaged"));
    EXPECT_TRUE(secrets::Set("password", "again") && secrets::Delete("password"));
    EXPECT_FALSE(secrets::Get("password"));
}
