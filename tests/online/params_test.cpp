/*
 * Checks how the game fetches its review mode from a parameter server and how it posts its
 * statistics, using real HTTP servers on the local machine. The parser is tested alone first; the
 * ParamServer fixture then starts the coroutines against a server, waits with AwaitNetwork and
 * runs a few frames so that the game can take up the answer. Handlers run on the server's threads,
 * so what they record is read only after that wait.
 */
#include "online/params/www_online.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>

#include "core/data_control.h"
#include "platform/base/log.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "support/game_test.h"
#include "support/loopback.h"
#include "units/char_control.h"

namespace {

// An empty optional means there is nothing to learn from the reply, which lets the caller keep the
// mode it has; false is a real answer that ends review mode.
TEST(RemoteParams, OnlyShenHeOneOrTwoMeansReviewModeAndAReplyWithoutItChangesNothing) {
    struct Case {
        const char* reply;
        std::optional<bool> shenhe;
    };
    // Numbers are compared by value: 2.0 equals 2 and counts, while 1.5 is not cut down to 1. The
    // text "1" is present but no number, so it gives false. A missing key, an array and an
    // unclosed brace give no answer.
    for (const auto& [reply, shenhe] :
         {Case{R"({"shenhe": 2})", true}, Case{R"({"shenhe":1,"other":"x"})", true}, Case{R"({"shenhe": 0})", false},
          Case{R"({"shenhe": 3})", false}, Case{R"({"shenhe": -1})", false}, Case{R"({"shenhe": 2.0})", true},
          Case{R"({"shenhe": 1.5})", false}, Case{R"({"other": 1})", std::nullopt}, Case{R"({"shenhe": "1"})", false},
          Case{"{}", std::nullopt}, Case{"[1]", std::nullopt}, Case{"shenhe: 1", std::nullopt}, Case{"", std::nullopt},
          Case{R"({"shenhe": 1)", std::nullopt}}) {
        EXPECT_EQ(WWWOnline::ReadShenHe(reply), shenhe) << reply;
    }
}

class ParamServer : public GameTest {
protected:
    ParamServer() {
        logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { _log.push_back(line); });
    }

    bool Logged(const std::string& start) const {
        return std::ranges::any_of(_log, [&](const std::string& line) { return line.starts_with(start); });
    }

    // Serves `reply` with `status` at "/getparams", and asks it as a scene load would.
    void Ask(const std::string& reply, int status = 200) {
        httplib::Server server;
        // One request per connection, so none stays open and idle after its answer.
        server.set_keep_alive_max_count(1);
        server.Get("/getparams", [&](const httplib::Request& in, httplib::Response& out) {
            ++_asked;
            _plain = !in.has_header("verify") && !in.has_header("v") && in.body.empty();
            out.status = status;
            out.set_content(reply, "application/json");
        });
        // Declared after the server, so it is destroyed before it. The handler refers to this
        // function's arguments, which is why Ask waits for the network before it returns.
        const Serving serving(server);
        WWWOnline& params = *WWWOnline::Instance();
        params._url = serving.Url("/getparams");
        params.Start(params.GetOnlineParam());
        AwaitNetwork(*_engine);
        Step(2);
    }

    // Atomic because the handler writes them on a server thread while the test reads them on its
    // own.
    std::atomic<int> _asked = 0;
    std::atomic<bool> _plain = false;
    std::vector<std::string> _log;
};

// Review mode is switched on first, so that an empty object, a 500 and a page of HTML can each
// show that they do not clear it. The count of five proves that the failing requests reached the
// server.
TEST_F(ParamServer, TheReplySetsReviewModeAndAFailureLeavesItAsItWas) {
    WWWOnline& params = *WWWOnline::Instance();
    EXPECT_TRUE(params._url.empty());
    EXPECT_FALSE(params._shenhe);
    Ask(R"({"shenhe":2})");
    EXPECT_TRUE(params._shenhe);
    Ask("{}");
    EXPECT_TRUE(params._shenhe);
    // The body alone would end review mode; the status 500 keeps it from being used.
    Ask(R"({"shenhe":0})", 500);
    EXPECT_TRUE(params._shenhe);
    Ask("<html>busy</html>");
    EXPECT_TRUE(params._shenhe);
    Ask(R"({"shenhe":0})");
    EXPECT_FALSE(params._shenhe);
    EXPECT_EQ(_asked, 5);
}

// The server's text is logged as it came, before it is read; a failed fetch has none to log.
TEST_F(ParamServer, TheFetchIsAPlainGetAndItsReplyIsLoggedAsItCame) {
    Ask(R"({"shenhe":1})");
    EXPECT_TRUE(_plain);
    EXPECT_TRUE(Logged(R"(rt:{"shenhe":1})"));
    Ask("<html>502</html>");
    EXPECT_TRUE(Logged("rt:<html>502</html>"));
    // Emptied so that the "rt:" lines of the two earlier replies cannot be taken for one from the
    // failed fetch.
    _log.clear();
    Ask(R"({"shenhe":0})", 502);
    EXPECT_FALSE(Logged("rt:"));
    EXPECT_TRUE(WWWOnline::Instance()->_shenhe);
    EXPECT_TRUE(TakeTips().empty());
}

// Every scene load asks again and stays in normal mode until the answer; nothing sends the statistics by itself.
TEST_F(ParamServer, EachSceneLoadAsksAgainAndBeginsInNormalMode) {
    std::atomic<int> reported = 0;
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Get("/getparams", [&](const httplib::Request&, httplib::Response& out) {
        ++_asked;
        out.set_content(R"({"shenhe":1})", "application/json");
    });
    server.Post("/adddb", [&](const httplib::Request&, httplib::Response&) { ++reported; });
    const Serving serving(server);
    settings::Set("param_server", serving.Url(""));
    Restart();
    AwaitNetwork(*_engine);
    Step(2);
    EXPECT_EQ(_asked, 1);
    EXPECT_TRUE(WWWOnline::Instance()->_shenhe);
    Restart();
    // Read before the network is awaited: the earlier scene's true must not carry over while the
    // new answer is on its way.
    EXPECT_FALSE(WWWOnline::Instance()->_shenhe);
    AwaitNetwork(*_engine);
    // Five seconds are well over the one-second delay of a report, so one started by the scene
    // load would have been counted.
    RunFor(5);
    AwaitNetwork(*_engine);
    EXPECT_EQ(_asked, 2);
    EXPECT_TRUE(WWWOnline::Instance()->_shenhe);
    EXPECT_EQ(reported, 0);
    // Put back to empty, since another test here begins by expecting no address.
    settings::Set("param_server", "");
}

// The report goes out a second after it is asked for, as a plain form; its answer is not read, and a failure is
// only logged.
TEST_F(ParamServer, TheStatisticsReportIsPostedAfterASecondAndItsAnswerIsNotRead) {
    struct Case {
        int status;
        bool shenhe;
    };
    // The server answers with review mode on in both rows. The first row starts with it off and
    // must stay off, which shows that the answer is not read; the second pairs a failure with mode
    // on.
    for (const auto [status, shenhe] : {Case{200, false}, Case{500, true}}) {
        SCOPED_TRACE(status);
        std::atomic<int> reported = 0;
        std::string body, type;
        bool plain = false;
        httplib::Server server;
        server.set_keep_alive_max_count(1);
        server.Post("/adddb", [&](const httplib::Request& in, httplib::Response& out) {
            ++reported;
            body = in.body;
            type = in.get_header_value("Content-Type");
            plain = !in.has_header("verify") && !in.has_header("v");
            out.status = status;
            out.set_content(R"({"shenhe": 1})", "application/json");
        });
        const Serving serving(server);
        WWWOnline& params = *WWWOnline::Instance();
        params._report_url = serving.Url("/adddb");
        params._shenhe = shenhe;
        data().SetDiamond(12345);
        data()._reached_map_difficulty = 7;
        // Three more heroes beside the first make the hero_unlock_count=4 expected in the body.
        for (int i = 1; i < 4; ++i) data()._heros[i]->_charState._unlocked = true;
        _log.clear();

        params.Start(params.ReportUserInfo());
        // Together with the 0.15 below this makes 1.05 seconds, so the two counts, 0 and then 1,
        // enclose the one-second delay.
        RunFor(0.9f);
        AwaitNetwork(*_engine);
        EXPECT_EQ(reported, 0);
        RunFor(0.15f);
        AwaitNetwork(*_engine);
        Step(2);
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(body, "id=" + application::DeviceIdentifier() +
                            "&diamond=12345&hero_unlock_count=4&max_block_lv=7&hero_power_all=0");
        EXPECT_EQ(type, "application/x-www-form-urlencoded");
        EXPECT_TRUE(plain);
        EXPECT_EQ(params._shenhe, shenhe);
        EXPECT_FALSE(Logged("rt:"));
        EXPECT_EQ(Logged("the statistics report"), status != 200);
        EXPECT_TRUE(TakeTips().empty());
        // Three more seconds show that a report is not sent again, not even after the 500.
        RunFor(3);
        AwaitNetwork(*_engine);
        EXPECT_EQ(reported, 1);
    }
}

TEST_F(ParamServer, TheSettingNamesTheAddressesAndEachSceneStartsInNormalMode) {
    settings::Set("param_server", "http://127.0.0.1:7001");
    Restart();
    WWWOnline& params = *WWWOnline::Instance();
    EXPECT_EQ(params._url, "http://127.0.0.1:7001/getparams");
    EXPECT_EQ(params._report_url, "http://127.0.0.1:7001/adddb");
    EXPECT_FALSE(params._shenhe);
    settings::Set("param_server", "");
}

// Compared as one string against live values, so a changed order of the fields fails as surely as
// a wrong figure.
TEST_F(ParamServer, TheStatisticsFormCarriesTheKeyFiguresInTheServersOrder) {
    data().AddDiamond(20);
    const std::string form = WWWOnline::UserStatsForm();
    const std::string id = application::DeviceIdentifier();
    EXPECT_EQ(form, "id=" + id + "&diamond=" + std::to_string(data().GetDiamond()) +
                        "&hero_unlock_count=" + std::to_string(data().GetUnlockedHeroCount()) +
                        "&max_block_lv=" + std::to_string(data()._reached_map_difficulty) + "&hero_power_all=0");
}

}  // namespace
