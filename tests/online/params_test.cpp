#include "online/params/www_online.h"

#include <httplib.h>

#include <atomic>

#include "core/data_control.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "support/game_test.h"
#include "support/loopback.h"

namespace {

TEST(RemoteParams, OnlyShenHeOneOrTwoMeansReviewModeAndAReplyWithoutItChangesNothing) {
    struct Case {
        const char* reply;
        std::optional<bool> shenhe;
    };
    for (const auto& [reply, shenhe] :
         {Case{R"({"shenhe": 2})", true}, Case{R"({"shenhe":1,"other":"x"})", true}, Case{R"({"shenhe": 0})", false},
          Case{R"({"shenhe": 3})", false}, Case{R"({"shenhe": 1.5})", false}, Case{R"({"shenhe": "1"})", false},
          Case{"{}", std::nullopt}, Case{"[1]", std::nullopt}, Case{"shenhe: 1", std::nullopt}, Case{"", std::nullopt},
          Case{R"({"shenhe": 1)", std::nullopt}}) {
        EXPECT_EQ(WWWOnline::ReadShenHe(reply), shenhe) << reply;
    }
}

class ParamServer : public GameTest {
protected:
    // Serves `reply` with `status` at "/getparams", and asks it as a scene load would.
    void Ask(const std::string& reply, int status = 200) {
        httplib::Server server;
        server.set_keep_alive_max_count(1);
        server.Get("/getparams", [&](const httplib::Request&, httplib::Response& out) {
            ++_asked;
            out.status = status;
            out.set_content(reply, "application/json");
        });
        const Serving serving(server);
        WWWOnline& params = *WWWOnline::Instance();
        params._url = serving.Url("/getparams");
        params.Start(params.GetOnlineParam());
        AwaitNetwork(*_engine);
        Step(2);
    }

    std::atomic<int> _asked = 0;
};

TEST_F(ParamServer, TheReplySetsReviewModeAndAFailureLeavesItAsItWas) {
    WWWOnline& params = *WWWOnline::Instance();
    EXPECT_TRUE(params._url.empty());
    EXPECT_FALSE(params._shenhe);
    Ask(R"({"shenhe":2})");
    EXPECT_TRUE(params._shenhe);
    Ask("{}");
    EXPECT_TRUE(params._shenhe);
    Ask(R"({"shenhe":0})", 500);
    EXPECT_TRUE(params._shenhe);
    Ask("<html>busy</html>");
    EXPECT_TRUE(params._shenhe);
    Ask(R"({"shenhe":0})");
    EXPECT_FALSE(params._shenhe);
    EXPECT_EQ(_asked, 5);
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

TEST_F(ParamServer, TheStatisticsFormCarriesTheKeyFiguresInTheServersOrder) {
    data().AddDiamond(20);
    const std::string form = WWWOnline::UserStatsForm();
    const std::string id = application::DeviceIdentifier();
    EXPECT_EQ(form, "id=" + id + "&diamond=" + std::to_string(data().GetDiamond()) +
                        "&hero_unlock_count=" + std::to_string(data().GetUnlockedHeroCount()) +
                        "&max_block_lv=" + std::to_string(data()._reached_map_difficulty) + "&hero_power_all=0");
}

}  // namespace
