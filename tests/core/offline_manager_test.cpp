/*
 * Checks how OfflineManager comes by a time and counts on from it, with servers on loopback and
 * frames stepped by hand. An answer comes in over the network, and a refresh accepts it a second
 * later or, ten seconds of game time after it began, asks the game server; SetCurTime and
 * ExternalGetTime bring in text directly. Many tests gather the manager's signals and hooks in one
 * list, news, to compare their order and number. A server must exist before StartWith, which needs
 * its port.
 */
#include "core/offline_manager.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/time_protocol.h"
#include "core/utils.h"
#include "platform/store/store.h"
#include "platform/system/settings.h"
#include "support/game_test.h"
#include "support/loopback.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;
using namespace std::string_literals;

constexpr DateTime kNoon{2024, 3, 5, 12, 0, 0};
constexpr char kNoonText[] = "2024-03-05 12:00:00";

// Builds the 48 bytes of a reply: 40 that carry nothing here, the seconds in network byte order,
// and a fraction. The count starts at 08:00 because the game's times are eight hours ahead of UTC,
// so DateTime{2024, 1, 1, 8} is sent as 0xE93C7F00, midnight UTC. The fraction is nearly a whole
// second, so rounding it up would show.
std::string TimeReply(DateTime time) {
    constexpr DateTime kEpoch{1900, 1, 1, 8};
    const uint32_t seconds = htonl(time.ToSeconds() - kEpoch.ToSeconds());
    return std::string(40, '\0') + std::string(reinterpret_cast<const char*>(&seconds), 4) + "\xff\xff\xff\xff";
}

// A UDP socket on a free loopback port. Binding to port 0 lets the system choose, and getsockname
// writes the choice back into address, where port() reads it.
struct UdpPort {
    UdpPort() {
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(handle, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size);
    }
    ~UdpPort() { close(handle); }
    int port() const { return ntohs(address.sin_port); }

    const int handle = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
};

// Gives each request the next of its replies, and the last one from then on.
class ScriptedTimeServer : public UdpPort {
public:
    // The thread's function holds its own copy of the replies. There must be at least one, as
    // Serve computes replies.size() - 1.
    explicit ScriptedTimeServer(std::vector<std::string> replies, bool from_a_stranger = false)
        : _thread([=, this] { Serve(replies, from_a_stranger); }) {}
    // Wakes the thread from recvfrom so that its loop ends. The jthread then joins as it is
    // destroyed, and only after that does the base class close the socket.
    ~ScriptedTimeServer() { shutdown(handle, SHUT_RD); }

    // Atomic because the serving thread writes it while the test reads it. It also picks the
    // reply: with two replies, requests 0, 1 and 2 get replies 0, 1 and 1.
    std::atomic<size_t> asked = 0;

private:
    void Serve(const std::vector<std::string>& replies, bool from_a_stranger) {
        // Has a port of its own, so an answer sent from it does not come from the address that was
        // asked.
        const UdpPort stranger;
        char request[64];
        sockaddr client;
        for (socklen_t size = sizeof client; recvfrom(handle, request, sizeof request, 0, &client, &size) == 48;) {
            const std::string& reply = replies[std::min(asked++, replies.size() - 1)];
            sendto(from_a_stranger ? stranger.handle : handle, reply.data(), reply.size(), 0, &client, size);
        }
    }

    std::jthread _thread;
};

// A real time server, which -x keeps from touching the machine's clock.
class Chrony {
public:
    explicit Chrony(const std::string& folder) {
        // Options first, then lines of configuration. The server hands out its own clock without
        // having a source (local), ends by itself after 60 seconds (-t), and opens neither a
        // command port nor a command socket.
        std::vector<std::string> words{"/usr/sbin/chronyd",
                                       "-x",
                                       "-d",
                                       "-U",
                                       "-4",
                                       "-L",
                                       "3",
                                       "-t",
                                       "60",
                                       "-u",
                                       getuid() == 0 ? "root" : "nobody",
                                       "port " + std::to_string(port),
                                       "bindaddress 127.0.0.1",
                                       "allow 127.0.0.1",
                                       "local stratum 8",
                                       "cmdport 0",
                                       "bindcmdaddress /",
                                       "pidfile " + folder + "/chronyd.pid"};
        // These pointers reach into words, which must not change before the spawn.
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&_process, arguments[0], nullptr, nullptr, arguments.data(), environ), 0);
        // The process needs a while to open its port, so ask until it answers, with at most 500
        // pauses of 10 ms.
        for (int tries = 0; tries < 500 && !time_protocol::GetNTPNetworkTime("127.0.0.1", port); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Chrony() {
        // With _process still 0, kill would signal the test's own process group. waitpid keeps the
        // ended server from staying on as a zombie.
        if (_process > 0 && kill(_process, SIGTERM) == 0) waitpid(_process, nullptr, 0);
    }

    // The temporary socket finds a free port and closes at once, leaving the port for chronyd to
    // bind.
    const int port = UdpPort().port();

private:
    pid_t _process = 0;
};

struct TrustedClock : GameTest {
    static OfflineManager& clock() { return *OfflineManager::Instance(); }

    // Starts the game again, and lets its first query end.
    void StartWith(int port, const char* hosts = "127.0.0.1") {
        // The settings must be in place before the restart, whose first query goes to this host
        // and port.
        settings::Set("time_hosts", hosts);
        settings::Set("time_port", std::to_string(port));
        Restart();
        Listen();
        AwaitNetwork(*_engine);
    }

    void Listen() {
        clock()._server_time_wanted.Connect([this] { news.push_back("ask the game server"); });
        // The daily hook must find its own time already stored, so the check runs before the real
        // hook.
        Trace(clock()._day_enemy_refresh, "daily",
              [](int64_t time) { EXPECT_EQ(store::Get<int64_t>("lastplaytime"), time); });
        Trace(clock()._quest_tip_refresh, "first");
    }

    // The daily system keeps its place and runs as before, and the news says that it ran.
    template <class... Args>
    void Trace(std::function<void(Args...)>& link, std::string name,
               std::type_identity_t<std::function<void(Args...)>> check = {}) {
        // real copies what the link held, so tracing a link twice wraps the first trace. It is
        // called without a check, so the link must already hold a function.
        link = [this, name, check, real = link](Args... args) {
            if (check) check(args...);
            news.push_back(name);
            real(args...);
        };
    }

    std::vector<std::string> news;
};

TEST(TimeProtocol, ReadsTheWholeSecondsOfTheTransmitTime) {
    // Only the low 32 bits are swapped; the high half, 0x01020304, is dropped.
    EXPECT_EQ(time_protocol::SwapEndianness(0x0102030405060708), 0x08070605u);
    EXPECT_EQ(time_protocol::SwapEndianness(0xE93C7F00), 0x007F3CE9u);
    const auto reply = [](std::string seconds, std::string fraction) {
        return time_protocol::ReadReply(std::string(40, '\x1c') + seconds + fraction);
    };
    // The fraction is cut off, not rounded: half a second and nearly a whole one both give
    // 08:00:00. The s suffix keeps the zero bytes, which would end a plain literal.
    for (const std::string& fraction : {"\x80\0\0\0"s, "\xff\xff\xff\xff"s}) {
        EXPECT_EQ(reply("\xe9\x3c\x7f\0"s, fraction), (DateTime{2024, 1, 1, 8}));
    }
    EXPECT_EQ(reply("\xe1\xb5\xef\0"s, "\0\0\0\0"s), (DateTime{2020, 1, 1}));
    EXPECT_EQ(reply("\xe1\xb5\xee\xff"s, "\0\0\0\0"s), (DateTime{2019, 12, 31, 23, 59, 59}));
    EXPECT_EQ(reply(std::string(4, '\0'), std::string(4, '\0')), (DateTime{1900, 1, 1, 8}));
}

TEST_F(TrustedClock, TakesItsTimeFromARealTimeServer) {
    const Chrony chrony(_folder.path());
    // Counts Unix time from 08:00, to match the clock's zone.
    const auto now = [] { return DateTime{1970, 1, 1, 8}.ToSeconds() + std::time(nullptr); };
    const int64_t before = now();
    StartWith(chrony.port, "localhost");
    EXPECT_FALSE(clock().ServerValid());
    RunFor(1.2f);

    EXPECT_TRUE(clock().ServerValid());
    EXPECT_GE(clock().GetTime(), before);
    EXPECT_LE(clock().GetTime(), now() + 1);
    EXPECT_EQ(DataControl::GetLastOfflineTime(), Utils::GetStringFromDateTime(clock().GetCurDay()));
    EXPECT_THAT(news, ElementsAre("daily", "first"));
}

TEST_F(TrustedClock, ASilentServerLeavesItToTheGameServerWhateverAStrangerSends) {
    const ScriptedTimeServer server({TimeReply(kNoon)}, true);
    StartWith(server.port());
    // The game server is asked after ten seconds, so 9.5 is too soon and 11 in all is enough.
    RunFor(9.5f);
    EXPECT_THAT(news, ElementsAre());
    RunFor(1.5f);
    EXPECT_THAT(news, ElementsAre("ask the game server"));

    // Text that is no date changes nothing through either entry, and does not keep a later date
    // from being accepted.
    clock().SetCurTime("maintenance");
    clock().ExternalGetTime("maintenance");
    EXPECT_FALSE(clock().ServerValid());
    clock().SetCurTime("2024-02-29 23:59:59");
    EXPECT_EQ(clock().GetCurDay(), (DateTime{2024, 2, 29, 23, 59, 59}));
}

// The time server's text has come in, and the refresh is still a second from looking at it.
TEST_F(TrustedClock, AWordFromTheGameServerLeavesTheNewestTextButOneInItsReviewReplyTakesItsPlace) {
    const ScriptedTimeServer server({TimeReply({2024, 1, 1, 8})});
    StartWith(server.port());
    int checks_due = 0;
    clock()._update_check_due.Connect(*this, [&](float) { ++checks_due; });
    clock().SetCurTime("hello");
    EXPECT_FALSE(clock().ServerValid());
    EXPECT_EQ(DataControl::GetLastOfflineTime(), "");
    RunFor(1.2f);
    EXPECT_EQ(clock().GetCurDay(), (DateTime{2024, 1, 1, 8}));
    EXPECT_EQ(checks_due, 1);

    // A newer text has come in, and the word takes its place.
    clock().ForceRefreshTime();
    AwaitNetwork(*_engine);
    clock().ExternalGetTime("hello");
    // Long enough for the refresh to find no time and ask the game server. Nothing is accepted, so
    // no further check falls due and the stored date stays.
    RunFor(11);
    EXPECT_EQ(checks_due, 1);
    EXPECT_EQ(DataControl::GetLastOfflineTime(), "2024-01-01 08:00:00");
    EXPECT_THAT(news, ElementsAre("daily", "first", "ask the game server"));
}

TEST_F(TrustedClock, AShortReplyIsAFailureAndNeverBringsBackTheTimeBefore) {
    // The second reply lacks the last of its 48 bytes.
    const ScriptedTimeServer server({TimeReply(kNoon), TimeReply(kNoon).substr(0, 47)});
    StartWith(server.port());
    RunFor(61.5f);
    AwaitNetwork(*_engine);
    RunFor(11);

    EXPECT_EQ(server.asked, 2u);
    // Noon was accepted about one second in and 72.5 seconds have run, so 71 whole ones count.
    // Accepting the old answer again at the second refresh would have set the clock back to noon.
    EXPECT_EQ(clock().GetTime(), kNoon.ToSeconds() + 71);
    EXPECT_THAT(news, ElementsAre("daily", "first", "ask the game server"));
}

TEST_F(TrustedClock, AfterAFailureTheNextRefreshAsksTheNextHost) {
    const ScriptedTimeServer server({TimeReply(kNoon)});
    StartWith(server.port(), "127.0.0.2, 127.0.0.1");
    EXPECT_EQ(server.asked, 0u);
    RunFor(11);
    // A pause and return bring on a refresh without waiting for the next one due.
    _engine->SetPaused(true);
    _engine->SetPaused(false);
    AwaitNetwork(*_engine);
    RunFor(1.2f);
    EXPECT_EQ(clock().GetCurDay(), kNoon);
    EXPECT_THAT(news, ElementsAre("ask the game server", "daily", "first", "daily"));
}

TEST_F(TrustedClock, WrongDatesPassToEachHostAtOnceAndThenToTheTimePage) {
    httplib::Server pages;
    pages.set_keep_alive_max_count(1);
    pages.Get("/rb/newindex.php", [](const auto&, auto& out) { out.body = std::string(kNoonText) + "\n"; });
    const Serving serving(pages);
    settings::Set("time_page", serving.Url("/rb/newindex.php"));
    // Both answers are well formed but too old: zero bytes read as 1900, and the other is a second
    // short of 2020. The third host gives the second answer again.
    const ScriptedTimeServer server({std::string(48, '\0'), TimeReply({2019, 12, 31, 23, 59, 59})});
    StartWith(server.port(), "127.0.0.1, 127.0.0.1, 127.0.0.1");
    RunFor(1.2f);
    EXPECT_EQ(server.asked, 3u);
    EXPECT_EQ(clock().GetCurDay(), kNoon);
}

TEST_F(TrustedClock, AnAnswerForASceneThatHasGoneIsDropped) {
    // The first reply is spent on the query at the start, so noon answers the forced one, whose
    // scene is gone by the time the answer is taken in.
    const ScriptedTimeServer server({"", TimeReply(kNoon)});
    StartWith(server.port());
    clock().ForceRefreshTime();
    settings::Set("time_hosts", "");
    scene::Reload();
    DestroyNow(clock().object());
    AwaitNetwork(*_engine);
    RunFor(2);
    EXPECT_FALSE(clock().ServerValid());
}

TEST_F(TrustedClock, RunsOnRealTimeHoweverOftenItIsReadAndStopsAfterTenMinutes) {
    TestBed::Instance()->_offline_time_add = 2;
    TestBed::Instance()->_offline_time_m_add = 5;
    // The test bed's two hours and five minutes are added to an accepted time: 7200 + 300 = 7500.
    const int64_t accepted = kNoon.ToSeconds() + 7500;
    clock().SetCurTime(kNoonText);
    timing::SetScale(2);
    // 55 frames of 0.1 s are 5.5 real seconds, though 11 of game time at this speed. The clock
    // must show 5, and reading it every frame must not lose the fractions.
    for (int frame = 0; frame < 55; ++frame) {
        _engine->Step(0.1f, false);
        clock().GetTime();
    }
    EXPECT_EQ(clock().GetTime(), accepted + 5);
    // 625.5 seconds have now run, but the count stops at 600.
    for (int frame = 0; frame < 6200; ++frame) _engine->Step(0.1f, false);
    EXPECT_EQ(clock().GetTime(), accepted + 600);
}

TEST_F(TrustedClock, CountsWholeSecondsFromTheTimeAcceptedAndFromNothingBefore) {
    const auto run = [this](float seconds) {
        for (int frame = 0; frame < seconds * 10; ++frame) _engine->Step(0.1f, false);
    };
    // Before any time is accepted the clock counts from 0, under the same limit: 900.4 seconds
    // show 600.
    run(100.4f);
    EXPECT_FALSE(clock().ServerValid());
    EXPECT_EQ(clock().GetTime(), 100);
    run(800);
    EXPECT_EQ(clock().GetTime(), 600);

    // 2024-03-05 07:08:09, an hour and a half on.
    TestBed::Instance()->_offline_time_add = 1;
    TestBed::Instance()->_offline_time_m_add = 30;
    // ToSeconds counts from the start of year 1: 738,949 days and 25,689 seconds (07:08:09) make
    // 63,845,219,289.
    const int64_t accepted = 63'845'219'289 + 5400;
    clock().SetCurTime("2024-03-05 07:08:09");
    EXPECT_EQ(clock().GetTime(), accepted);
    // The date is stored as it came in, while lastplaytime includes the added hour and a half.
    EXPECT_EQ(DataControl::GetLastOfflineTime(), "2024-03-05 07:08:09");
    EXPECT_EQ(store::Get<int64_t>("lastplaytime"), accepted);
    // The 0.4 s left over from the earlier runs must be gone: carried on, it would make this 60.
    run(59.9f);
    EXPECT_EQ(clock().GetTime(), accepted + 59);
    clock().SetGetRewardTime1();
    EXPECT_EQ(store::Get<int64_t>("lastrewardtime"), accepted + 59 - 3600);

    // Forcing offline only hides the accepted time, which is valid again once released.
    clock()._force_offline = true;
    EXPECT_FALSE(clock().ServerValid());
    clock()._force_offline = false;
    clock().ExternalGetTime("garbage");
    EXPECT_TRUE(clock().ServerValid());
    EXPECT_EQ(DataControl::GetLastOfflineTime(), "2024-03-05 07:08:09");
    EXPECT_EQ(clock().GetTime(), accepted + 59);
}

TEST_F(TrustedClock, AnAcceptanceAsksForTheCheckInThenStoresThenSetsTheClockThenShowsTheNetwork) {
    Listen();
    // Each listener notes what it can read at that moment. At the check-in nothing is stored yet;
    // at the network signal the clock has its new time but does not yet count as valid.
    clock()._update_check_due.Connect(*this, [this](float due) {
        news.push_back(fmt::format("check-in in {} s, stored '{}'", due, DataControl::GetLastOfflineTime()));
    });
    clock()._network_state.Connect(*this, [this](bool connected) {
        news.push_back(
            fmt::format("connected {} at {}, valid {}", connected, clock().GetTime(), clock().ServerValid()));
    });
    clock().SetCurTime("2024-03-05 07:08:09");
    EXPECT_THAT(news, ElementsAre("check-in in 3 s, stored ''", "connected true at 63845219289, valid false", "daily",
                                  "first"));
}

// Every refresh that finds no time asks the game server ten seconds of game time after it began.
TEST_F(TrustedClock, RefreshesAMinuteAfterStartThenEveryThreeAndOnEveryReturn) {
    std::vector<int> asked;
    const double start = timing::RealNow();
    clock()._server_time_wanted.Connect([&] { asked.push_back(std::lround(timing::RealNow() - start)); });
    RunFor(100);
    _engine->SetFocus(false);
    RunFor(10);
    _engine->SetFocus(true);
    RunFor(250);
    // The refreshes began at 0, 60, 100, 110, 170 and 350. Losing focus starts one just as
    // regaining it does, and the countdown begins again from there: one minute to 170, then three
    // to 350.
    EXPECT_THAT(asked, ElementsAre(10, 70, 110, 120, 180, 360));

    asked.clear();
    timing::SetScale(2);
    clock().ForceRefreshTime();
    const double forced = timing::RealNow();
    RunFor(6);
    ASSERT_THAT(asked, SizeIs(1));
    // Ten game seconds are five real ones at double speed. The entries are rounded to whole
    // seconds, which can put them half a second off.
    EXPECT_NEAR(asked[0] - (forced - start), 5, 0.6);
}

// With no time server, each refresh asks the game server ten seconds of game time after it began: four real ones.
TEST_F(TrustedClock, CountsDownToTheNextRefreshInRealTimeWhateverTheGameSpeed) {
    std::vector<int> asked;
    const double start = timing::RealNow();
    clock()._server_time_wanted.Connect([&] { asked.push_back(std::lround(timing::RealNow() - start)); });
    timing::SetScale(2.5f);
    RunFor(245);
    // The refreshes began at 0, 60 and 240 real seconds.
    EXPECT_THAT(asked, ElementsAre(4, 64, 244));
}

TEST_F(TrustedClock, TheDailyHooksWaitForTheTitleAndTheFirstOnesAreNeverLost) {
    bool on_title = true;
    Utils::Instance()->_showing_title = [&] { return on_title; };
    clock().SetCurTime(kNoonText);
    EXPECT_TRUE(clock().ServerValid());
    RunFor(75);
    // Listening starts only after a time was accepted, so a first-time hook heard later must have
    // been held back.
    Listen();
    clock().SetCurTime(kNoonText);
    RunFor(3);
    EXPECT_THAT(news, ElementsAre());

    on_title = false;
    RunFor(1.2f);
    clock().SetCurTime(kNoonText);
    // The two times accepted on the title end in a single daily run once it is gone; the last
    // entry belongs to the time set just above.
    EXPECT_THAT(news, ElementsAre("daily", "first", "daily"));
    EXPECT_EQ(store::Get<std::string>("qd_yearmonth_last"), "qd_202403");
}

TEST_F(TrustedClock, AnAcceptedTimeReachesTheDailySystemsInTheirOrder) {
    Trace(clock()._day_enemy_refresh, "daily enemy");
    Trace(clock()._cactus_refresh, "cactus fields");
    Trace(clock()._daily_quests_refresh, "daily quests");
    Trace(clock()._yueka_buy_state_refresh, "card's buy state");
    Trace(clock()._yueka_reward, "card's reward");
    Trace(clock()._yueka_quest_refresh, "card's quest");
    Trace(clock()._quest_tip_refresh, "quest marks");
    data()._lianhun_reset.Connect([this] {
        EXPECT_EQ(store::Get<int64_t>("lastplaytime"), kNoon.ToSeconds());
        news.push_back("daily reset");
    });
    data()._qiandao_ready.Connect([this](const std::vector<int>&) { news.push_back("sign-in"); });
    clock().SetCurTime(kNoonText);
    // A second time on the same day repeats the daily links, but not the reset, the sign-in or the
    // quest marks.
    clock().SetCurTime(kNoonText);
    EXPECT_THAT(news,
                ElementsAre("daily reset", "daily enemy", "cactus fields", "daily quests", "card's buy state",
                            "card's reward", "card's quest", "sign-in", "quest marks", "daily enemy", "cactus fields",
                            "daily quests", "card's buy state", "card's reward", "card's quest"));
}

}  // namespace
