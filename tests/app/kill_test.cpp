#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/store/files.h"
#include "support/process.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kKills = 200;

// What the player owned at one moment, part by part, as the scripted player writes it to its census file.
using Holdings = std::map<std::string, std::string>;

Holdings Parse(std::string_view line) {
    Holdings holdings;
    for (const std::string& part : Split(Trim(line), ' ')) {
        const size_t equals = part.find('=');
        if (equals != part.npos) holdings.emplace(part.substr(0, equals), part.substr(equals + 1));
    }
    return holdings;
}

// Reads the census that the lives of the game write one after another, and checks each start against the end of the
// life before: a start must find what the last finished frame saved, or what the frame that the kill cut short was
// saving.
class CensusReader {
public:
    explicit CensusReader(std::string path) : _path(std::move(path)) {}

    // The new lines since the last call. Once the game is dead, a line that the kill cut short is dropped from the
    // file, and the next life writes on after the last whole one.
    void Read(bool dead = false) {
        std::string text = files::Read(_path).value_or("");
        const size_t end = text.rfind('\n') + 1;
        if (dead && end != text.size()) fs::resize_file(_path, end);
        for (const std::string& line : Split(std::string_view(text).substr(_read, end - _read), '\n')) {
            if (!line.empty()) Take(line);
        }
        _read = end;
    }
    size_t Size() const { return _read; }
    int starts() const { return _starts; }
    int changes() const { return _changes; }
    int kills_amid_a_change() const { return _amid; }
    const std::vector<std::string>& faults() const { return _faults; }

    // What the next start may find.
    void Killed() {
        if (_pending) ++_amid;
    }

private:
    void Take(const std::string& line) {
        if (line.starts_with("N ")) {
            const auto words = Split(line, ' ');
            _names[words.at(1)] = line.substr(words.at(0).size() + words.at(1).size() + 2);
        } else if (line.starts_with('L')) {
            ++_starts;
            Holdings found = Parse(line.substr(1));
            if (_committed && found != *_committed && (!_pending || found != *_pending))
                _faults.push_back(fmt::format("start {} found:\n{}", _starts, Differences(found)));
            _committed = std::move(found);
            _pending.reset();
        } else if (line.starts_with('P')) {
            ++_changes;
            _pending = Parse(line.substr(1));
        } else if (line == "D") {
            if (_pending) _committed = *std::exchange(_pending, {});
        }
    }

    std::string Differences(const Holdings& found) const {
        std::string text;
        for (const Holdings* expected : {&*_committed, _pending ? &*_pending : nullptr}) {
            if (!expected) continue;
            text += expected == &*_committed ? "  against the last saved frame:\n" : "  against the frame cut short:\n";
            std::map<std::string, std::pair<std::string, std::string>> all;
            for (const auto& [part, count] : *expected) all[part].first = count;
            for (const auto& [part, count] : found) all[part].second = count;
            for (const auto& [part, counts] : all) {
                if (counts.first == counts.second) continue;
                const auto name = _names.find(part);
                text +=
                    fmt::format("    {}: {} expected, {} found\n", name == _names.end() ? part : name->second,
                                counts.first.empty() ? "0" : counts.first, counts.second.empty() ? "0" : counts.second);
            }
        }
        return text;
    }

    const std::string _path;
    size_t _read = 0;
    std::optional<Holdings> _committed, _pending;
    std::map<std::string, std::string> _names;
    std::vector<std::string> _faults;
    int _starts = 0, _changes = 0, _amid = 0;
};

// The scripted player on a stepped clock, whose output goes to a file.
class Game {
public:
    explicit Game(std::vector<std::string> arguments, const std::string& output) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
            posix_spawn_file_actions_addopen(&actions, stream, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        }
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    bool started() const { return _pid > 0; }
    // Whether it is still running.
    bool Running() {
        if (_pid <= 0) return false;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
        _pid = -1;
        return false;
    }
    // False if it had ended by itself.
    bool Kill() {
        if (!Running()) return false;
        kill(_pid, SIGKILL);
        waitpid(std::exchange(_pid, -1), nullptr, 0);
        return true;
    }
    ~Game() { Kill(); }

private:
    pid_t _pid = -1;
};

std::string Tail(const std::string& path) {
    const std::string text = files::Read(path).value_or("");
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

struct Chain {
    int kills = 0, starts = 0, changes = 0, kills_amid_a_change = 0;
    std::vector<std::string> faults;
};

// One data folder, played by life after life of the game: at random, or along the story, which loots and spends
// more often. Each life but the last is killed.
Chain PlayAndKill(int lives, int seed) {
    const TempFolder folder;
    const std::string data = folder.path() + "/data", census = folder.path() + "/census",
                      output = folder.path() + "/output";
    CensusReader reader(census);
    Random random(seed);
    Chain chain;
    const auto fail = [&](const std::string& why) {
        chain.faults.push_back(why + ":\n" + Tail(output));
        return chain;
    };
    for (int life = 0; life <= lives; ++life) {
        const bool last = life == lives, story = life % 2 == 1, starting = life % 8 == 6;
        std::vector<std::string> command = {
            BuiltProgram("vellmoor-drive"),     "--data-dir", data,  "--no-render", "--seed",
            std::to_string(seed * 1000 + life), "--census",   census};
        if (story) {
            command.emplace_back("--playthrough");
        } else {
            command.insert(command.end(), {"--monkey", last ? "0.1" : "100000", "--save", life == 0 ? "late" : "none"});
        }
        Game game(command, output);
        if (!game.started()) return fail("the game does not start");
        if (last) {
            while (game.Running()) std::this_thread::sleep_for(10ms);
            break;
        }
        if (starting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random.Range(0, 800)));
        } else {
            // The first life makes the save first.
            const int starts = reader.starts();
            const auto began = std::chrono::steady_clock::now();
            while (reader.starts() == starts && game.Running()) {
                std::this_thread::sleep_for(5ms);
                reader.Read();
                if (std::chrono::steady_clock::now() - began > 10min) return fail("the game never began");
            }
            if (story) {
                // Just after a change begins, if one comes soon.
                // A frame saves within a millisecond of its "P", so the file is watched without rest.
                const auto size = fs::file_size(census);
                const auto since = std::chrono::steady_clock::now();
                while (fs::file_size(census) == size && std::chrono::steady_clock::now() - since < 5s && game.Running())
                    std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 400)));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(random.Range(0, 1000)));
            }
        }
        // The story player may have stopped by itself, as where it finds no more to do on this save.
        if (!game.Kill() && !story) return fail("the game ended by itself");
        reader.Read(true);
        reader.Killed();
        ++chain.kills;
    }
    reader.Read();
    chain.faults.insert(chain.faults.end(), reader.faults().begin(), reader.faults().end());
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().string().find("damaged") != std::string::npos)
            chain.faults.push_back("a damaged save was set aside: " + entry.path().string());
    }
    if (files::Read(output).value_or("").find("monkey failed") != std::string::npos) fail("the monkey failed");
    chain.starts = reader.starts();
    chain.changes = reader.changes();
    chain.kills_amid_a_change = reader.kills_amid_a_change();
    return chain;
}

}  // namespace

// The census checker itself: what a start may find after each way that a life can end.
TEST(Kill, TheCensusCheckerTakesEitherSideOfAFrameCutShortAndNothingElse) {
    struct Case {
        const char* lives;  // as written, lives parted by "|"
        bool sound;
    };
    const Case cases[] = {
        {"L a=1 gold=5|L a=1 gold=5", true},
        {"L a=1 gold=5\nP a=1 b=1 gold=5\nD|L a=1 b=1 gold=5", true},
        // Killed after the "P": the frame may or may not have been saved.
        {"L a=1 gold=5\nP a=1 b=1 gold=5|L a=1 gold=5", true},
        {"L a=1 gold=5\nP a=1 b=1 gold=5|L a=1 b=1 gold=5", true},
        // A saved frame whose item is gone, or doubled, or whose gold went back.
        {"L a=1 gold=5\nP a=1 b=1 gold=5\nD|L a=1 gold=5", false},
        {"L a=1 gold=5|L a=2 gold=5", false},
        {"L a=1 gold=5\nP a=1 gold=9\nD\nP a=1 gold=12|L a=1 gold=5", false},
        // A line cut short by the kill is no promise.
        {"L a=1 gold=5\nP a=1 b=|L a=1 gold=5", true},
    };
    for (const Case& test : cases) {
        const TempFolder folder;
        const std::string path = folder.path() + "/census";
        CensusReader reader(path);
        const auto lives = Split(test.lives, '|');
        for (const std::string& life : lives) {
            const std::string before = files::Read(path).value_or("");
            files::Write(path, before + life + (life.ends_with('=') ? "" : "\n"));
            reader.Read(true);
        }
        EXPECT_EQ(reader.faults().empty(), test.sound) << test.lives;
        EXPECT_EQ(reader.starts(), std::ssize(lives)) << test.lives;
    }
}

// The player plays on a late save full of items, and the game is killed at 200 moments: at any time, just as what
// the player owns has begun to change, and while it starts. Every start must find a sound save, holding every item,
// gem, material and coin that the last saved frame held, or else what the frame that the kill cut short was saving.
// Two data folders are played at once, to halve the time.
TEST(Kill, EveryStartAfterAKillFindsASoundSaveWithNothingLostOrDoubled) {
    Chain chains[2];
    {
        std::jthread first([&] { chains[0] = PlayAndKill(kKills / 2, 1); });
        chains[1] = PlayAndKill(kKills / 2, 2);
    }
    int kills = 0, changes = 0;
    for (const Chain& chain : chains) {
        EXPECT_THAT(chain.faults, testing::IsEmpty());
        EXPECT_GT(chain.starts, kKills / 4) << "most lives should have started before their kill";
        kills += chain.kills;
        changes += chain.changes;
        std::printf("%d kills, %d starts, %d changes of what the player owns, %d kills amid a change\n", chain.kills,
                    chain.starts, chain.changes, chain.kills_amid_a_change);
    }
    EXPECT_EQ(kills, kKills);
    EXPECT_GT(changes, 0) << "what the player owns should change now and then";
}
