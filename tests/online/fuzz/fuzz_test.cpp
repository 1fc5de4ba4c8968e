// Mutated replies for every reply the game reads from its servers, and mutated requests, signed as the game signs
// them, for every route of the local server. Neither side may crash, hang or take a damaged exchange for a whole
// one. Built with the sanitizers, any fault of memory or of undefined behaviour ends the run.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <sstream>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/checkin/pay_check.h"
#include "online/cloud/cloud_sync.h"
#include "online/frame/cloud_save.h"
#include "online/params/www_online.h"
#include "online/promo/more_game_manager.h"
#include "online/realname/real_name_requests.h"
#include "online/records/cloud_records.h"
#include "platform/render/image.h"
#include "platform/system/settings.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"
#include "support/process.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr char kBase[] = "/rpgServer/public/index.php/index/";

// Values that have broken readers before: empty, signs, bounds of 32 and 64 bits, floats past every bound, texts that
// look like numbers, escapes, markup, a long text.
// A longer run for a developer's machine: VELLMOOR_FUZZ_ROUNDS=20 sends twenty times as many, from other seeds.
int Rounds() {
    const char* rounds = std::getenv("VELLMOOR_FUZZ_ROUNDS");
    return rounds == nullptr ? 1 : std::clamp(std::atoi(rounds), 1, 1000);
}

const std::vector<std::string> kNastyValues = {
    "",
    "-1",
    "0",
    "2147483648",
    "-2147483649",
    "9223372036854775808",
    "1e309",
    "-1e309",
    "NaN",
    "0x10",
    "1.5",
    " 7",
    "%00",
    "%",
    "%zz",
    "'; DELETE FROM accounts; --",
    "\\u0000",
    "赵云",
    "\xff\xfe",
    "c-3-5|c-3-x|Buy68|c-99999-1|c-3-99999999999",
    std::string(70000, '9'),
};

const std::vector<std::string> kNastyJson = {
    "null",
    "true",
    "[]",
    "{}",
    "\"\"",
    "-1",
    "0",
    "1e39",
    "-1e39",
    "2147483648",
    "9007199254740993",
    "1.5",
    "\"x\"",
    "\"99999999999\"",
    "\"-0\"",
    "[1,2]",
    "{\"code\":0}",
    "\"\\u0000\"",
    "\"" + std::string(5000, 'a') + "\"",
};

// The ways in which one text is damaged, chosen by a seeded random source so that a run can be repeated.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : _random(seed) {}

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_random); }

    // A reply text: bytes replaced, cut, doubled, or, when it is a JSON object, a field given a value of another
    // kind or taken away.
    std::string Reply(const std::string& good) {
        std::string text = good;
        switch (Below(7)) {
            case 0:
                if (!text.empty()) text[Below(text.size())] = "\0\"\\{}[]:,9-.e\xff"[Below(14)];
                break;
            case 1:
                text.resize(Below(text.size() + 1));
                break;
            case 2: {
                const size_t at = Below(text.size() + 1);
                text.insert(at, text.substr(Below(text.size() + 1)));
                break;
            }
            case 3:
            case 4:
            case 5: {
                const std::optional<Json> json = Json::Parse(good);
                if (!json || !json->is_object() || json->fields().empty()) {
                    text = kNastyJson[Below(kNastyJson.size())];
                    break;
                }
                Json changed = Json::MakeObject();
                const size_t target = Below(json->fields().size());
                size_t i = 0;
                for (const auto& [name, value] : json->fields()) {
                    if (i++ != target) {
                        changed.Set(name, value);
                    } else if (Below(5) != 0) {
                        changed.Set(name, *Json::Parse(kNastyJson[Below(kNastyJson.size())]));
                    }
                }
                text = changed.Dump();
                break;
            }
            default:
                text = kNastyJson[Below(kNastyJson.size())];
                break;
        }
        return text;
    }

    // A form body: a field's value made nasty, a field dropped or doubled, bytes flipped, the body cut.
    std::string Form(const std::vector<std::pair<std::string, std::string>>& good) {
        auto fields = good;
        switch (Below(6)) {
            case 0:
            case 1:
            case 2:
                fields[Below(fields.size())].second = kNastyValues[Below(kNastyValues.size())];
                break;
            case 3:
                fields.erase(fields.begin() + static_cast<long>(Below(fields.size())));
                break;
            case 4:
                fields.push_back(fields[Below(fields.size())]);
                fields.back().second = kNastyValues[Below(kNastyValues.size())];
                break;
            default: {
                std::string body = Encode(fields);
                for (int flips = 1 + static_cast<int>(Below(4)); flips > 0 && !body.empty(); --flips) {
                    body[Below(body.size())] = static_cast<char>(Below(256));
                }
                if (Below(2) == 0) body.resize(Below(body.size() + 1));
                return body;
            }
        }
        return Encode(fields);
    }

    static std::string Encode(const std::vector<std::pair<std::string, std::string>>& fields) {
        SignedFormPost form;
        for (const auto& [name, value] : fields) form.Add(name, value);
        return form.Body();
    }

private:
    std::mt19937 _random;
};

// ---- the client

// A game server and parameter server on loopback that answer every address with whatever the test has put up.
class MutatedReplies : public GameTest {
protected:
    MutatedReplies() {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(_mutex);
            const auto named = _by_name.find(request.path.substr(request.path.rfind('/') + 1));
            response.set_content(named == _by_name.end() ? _reply : named->second, "text/plain");
        };
        _http.Post(".*", answer);
        _http.Get(".*", answer);
        _serving.emplace(_http);
        settings::Set("game_server", _serving->Url(""));
        settings::Set("param_server", _serving->Url(""));
        settings::Set("game_server_sign_key", ServerProcess::kKey);
        settings::Set("game_server_timeout", "2");
        settings::Set("platform", "Android");
        settings::Set("channel_account_password", "chanFuzz1");
    }

    void Answer(std::string reply) {
        const std::lock_guard lock(_mutex);
        _reply = std::move(reply);
    }

    // Runs a routine to its end; false when it is still running after a minute of game time.
    bool Run(Routine routine) {
        const RoutineHandle handle = CloudSave::Instance()->Start(std::move(routine));
        for (int frames = 3000; frames > 0 && handle.running(); --frames) {
            AwaitNetwork(*_engine);
            Step();
        }
        return !handle.running();
    }

    // Until a download that a login started has ended, and the scene has started again.
    bool DownloadEnded() {
        for (int frames = 6000; frames > 0 && (!CloudSync::Instance() || CloudSync::Instance()->downloading());
             --frames) {
            AwaitNetwork(*_engine);
            Step();
        }
        Step(2);
        return CloudSync::Instance() && !CloudSync::Instance()->downloading();
    }

    std::mutex _mutex;
    std::string _reply;
    // Replies for some names, by the address's last part; the others get `_reply`.
    std::map<std::string, std::string> _by_name;
    bool _whole = false;
    httplib::Server _http;
    std::optional<Serving> _serving;
};

struct ReplyHandler {
    const char* name;
    std::string good;
    std::function<Routine()> start;
};

TEST_F(MutatedReplies, NoReplyHandlerCrashesOrHangs) {
    DataControl::SetUUID("dev-fuzz");
    DataControl::SetEmail("fuzz@example.com");
    DataControl::SetPassword("fuzzPass1");
    DataControl::SetUID(4);
    // A login's reply may start a download, which starts the scene again: every object is looked up afresh.
    const auto accounts = []() -> AccountManager& { return *AccountManager::Instance(); };
    const auto cloud = []() -> CloudSave& { return *CloudSave::Instance(); };
    const auto pay = []() -> PayCheck& {
        PayCheck& pay = *PayCheck::Instance();
        pay._prepay_wait = 0;
        pay._check_wait_min = pay._check_wait_max = 0;
        return pay;
    };
    const auto realname = []() -> RealNameRequests& { return *RealNameRequests::Instance(); };
    const std::string time = R"("2024-03-05 12:00:00")";
    const std::vector<ReplyHandler> handlers = {
        {"curTime", "2024-03-05 12:00:00", [&] { return cloud().RefreshCurTimeAsyc(); }},
        {"IsOffAndroid", "0", [&] { return cloud().RefreshSvrOfflineAsyc(); }},
        {"GetNoticeAndroid", "notice [ff0000]red[-]", [&] { return cloud().GetNoticeAsyc(); }},
        {"GetSH", R"({"sh":0,"cur_time":)" + time + "}", [&] { return cloud().GetSHAsyc(); }},
        {"GetFAQ", R"({"count":2,"q1":"a","a1":"b","q2":"c","a2":"d"})", [&] { return cloud().GetFAQAsyc(); }},
        {"Bind", R"({"code":0,"uid":3})", [&] { return accounts().Bind("fuzz@example.com", "fuzzPass1"); }},
        {"Login", R"({"code":0,"uuid":"dev-fuzz","uid":3})",
         [&] { return accounts().LoginAsyc("fuzz@example.com", "fuzzPass1"); }},
        {"LoginOrBind", R"({"code":0,"uuid":"dev-fuzz","uid":3,"just_bind":1})",
         [&] { return accounts().LoginOrBindAsyc("tap-1", "chanFuzz1"); }},
        {"ModifyPassword", R"({"code":0})", [&] { return accounts().ModifyPassword("fuzzPass1", "fuzzPass1"); }},
        {"ResetPassword", R"({"code":0})",
         [&] { return accounts().ResetPasswordAsyc("1231002X", "fuzz@example.com", "fuzzPass1"); }},
        {"CheckEmail", R"({"code":0,"email":"fuzz@example.com"})",
         [&] { return accounts().CheckEmailAsyc("order-1", "1231002X"); }},
        {"UserPrepareData",
         R"({"code":0,"update":0,"save_v":5,"svr_save_time":)" + time +
             R"(,"save_count":2,"totalpay":68,"gift":"Buy68|c-3-5|C-101-2","yueka_day":3,"diamond":10})",
         [&] {
             cloud()._is_checked_update = false;
             return CheckInCall::Instance()->CheckInAsyc();
         }},
        {"checkpay", R"({"code":0,"totalpay":68,"buy_item":"Vellmoor_Buy68"})", [&] { return pay().CheckPayAsyc(0); }},
        {"prepay2",
         R"({"code":0,"appid":"wx1","partnerid":"p1","prepayid":"pp1","package":"Sign=WXPay","noncestr":"n1",)"
         R"("timestamp":"1700000000","sign":"s1"})",
         [&] { return pay().GetWXPrepayAsyc("Vellmoor_Buy68"); }},
        {"AddReceipt", R"({"code":0})", [&] { return pay().AddReceiptAsyc("AddReceipt", "receipt-1"); }},
        {"checksfz_u8", R"({"code":0})", [&] { return realname().CheckSFZAsyc("张三", "990000198001010012"); }},
        {"dataUpload_u8", R"({"code":0})", [&] { return realname().UploadDataU8Asyc(true); }},
        {"getparams", R"({"shenhe":0})",
         [&] {
             WWWOnline& params = *WWWOnline::Instance();
             params._url = _serving->Url("/getparams");
             return params.GetOnlineParam();
         }},
    };
    constexpr int kMutations = 30;
    for (const ReplyHandler& handler : handlers) {
        SCOPED_TRACE(handler.name);
        Mutator mutate(static_cast<uint32_t>(std::hash<std::string_view>()(handler.name)) + Rounds());
        for (int i = 0; i < kMutations * Rounds(); ++i) {
            const std::string reply = i == 0 ? handler.good : mutate.Reply(handler.good);
            Answer(reply);
            ASSERT_TRUE(Run(handler.start())) << "hangs on: " << reply.substr(0, 200);
            ASSERT_TRUE(DownloadEnded()) << "a download hangs on: " << reply.substr(0, 200);
        }
    }
    // The game still runs and still asks.
    Answer("2024-03-05 12:00:00");
    EXPECT_TRUE(Run(cloud().RefreshCurTimeAsyc()));
    Step(10);
}

// The readers that take a reply as a whole: the cloud records, the more-games list, a picture.
TEST_F(MutatedReplies, TheWholeReplyReadersTakeMutatedTexts) {
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> readers = {
        {R"({"code":0,"uid":4,"save_v":9,"gold":"16777217","diamond":"16777219","realname":"","sfz":""})",
         [](const std::string& text) { (void)CloudRecords::ApplyUserInfo(text); }},
        {R"({"code":0,"day_info":"{\"d\":1}"})",
         [](const std::string& text) { (void)CloudRecords::ApplyDayInfo(text); }},
        {R"({"code":0,"hero":"{\"lv\":3}","lv":3,"exp":5})",
         [](const std::string& text) { (void)CloudRecords::ApplyHero(0, text); }},
        {R"({"code":0,"bag0":"1^2^3","bag1":"4^5"})",
         [](const std::string& text) { (void)CloudRecords::ApplyBagPage(eCloudBag::Soul, 0, text); }},
        {R"({"code":0,"dock":"1,2,3"})", [](const std::string& text) { (void)CloudRecords::ApplyDock(1, text); }},
        {R"({"count":1,"title":"t","desc":"d","games":[{"name":"a","desc":"b","image":"https://x.example/a.png",)"
         R"("url":"https://x.example/a","hot":1}]})",
         [](const std::string& text) { (void)MoreGameManager::Instance().ReadList(text, "vellmoor"); }},
        {Image(5, 3, kWhite).EncodePng(), [](const std::string& bytes) { (void)Image::Decode(bytes); }},
    };
    Mutator mutate(7 + Rounds());
    for (const auto& [good, read] : readers) {
        read(good);
        for (int i = 0; i < 300 * Rounds(); ++i) read(mutate.Reply(good));
    }
    Step(3);
}

// The cloud save's upload and download, each piece's reply spoilt in turn while the others answer as a server that
// holds nothing does: no run crashes or hangs, and a spoilt download never counts as whole.
TEST_F(MutatedReplies, TheCloudSavesPiecesTakeMutatedReplies) {
    const std::string time = R"("2024-03-05 12:00:00")";
    const std::vector<std::pair<std::string, std::string>> uploads = {
        {"SaveUserInfo", R"({"code":0,"uid":4,"save_count":2})"},
        {"SaveUserInfo", R"({"code":10001,"svr_save_v":9,"svr_save_time":)" + time + "}"},
        {"SaveUserInfo", R"({"code":10002,"info":"none left","save_count":0})"},
        {"SaveDayInfo", R"({"code":0})"},
        {"SaveHero", R"({"code":0})"},
        {"SaveEquipBag", R"({"code":0})"},
        {"SaveItemBag", R"({"code":0})"},
        {"SaveMoHunBag", R"({"code":0})"},
        {"SaveDock", R"({"code":0})"},
    };
    const std::vector<std::pair<std::string, std::string>> downloads = {
        {"LoadUserInfo", R"({"code":0,"uid":4,"save_v":9,"gold":"16777217","diamond":"33","realname":"","sfz":""})"},
        {"LoadHeroInfo", R"({"code":0})"},
        {"LoadBag", R"({"code":0})"},
        {"LoadDock", R"({"code":0})"},
        {"LoadDayInfo", R"({"code":0})"},
    };
    const auto ready = [] {
        OfflineManager::Instance()->SetCurTime("2026-12-20 10:00:00");
        DataControl::SetLogining(false);
        DataControl::SetUUID("dev-fuzz");
        DataControl::SetEmail("fuzz@example.com");
        DataControl::SetPassword("fuzzPass1");
        DataControl::SetUID(4);
    };
    Mutator mutate(23 + Rounds());
    for (int i = 0; i < 3 * Rounds(); ++i) {
        for (const auto& [name, good] : uploads) {
            SCOPED_TRACE(name);
            ready();
            {
                const std::lock_guard lock(_mutex);
                _reply = R"({"code":0})";
                _by_name = {{"SaveUserInfo", R"({"code":0,"uid":4,"save_count":2})"}};
                _by_name[name] = i == 0 ? good : mutate.Reply(good);
            }
            ASSERT_TRUE(Run(CloudSync::Instance()->SaveAllAsyc(CloudSync::kManual)));
            ASSERT_FALSE(CloudSync::Instance()->uploading());
        }
        for (const auto& [name, good] : downloads) {
            SCOPED_TRACE(name);
            ready();
            std::string spoilt;
            {
                const std::lock_guard lock(_mutex);
                _reply = R"({"code":0})";
                _by_name = {{"LoadUserInfo", downloads[0].second}};
                spoilt = _by_name[name] = mutate.Reply(good);
            }
            _whole = false;
            CloudSync::Instance()->_download_ended.Connect(*this, [this](bool all) { _whole = all; });
            ASSERT_TRUE(CloudSync::Instance()->StartLoad(true, false));
            for (int frames = 6000; frames > 0 && CloudSync::Instance() && CloudSync::Instance()->downloading();
                 --frames) {
                AwaitNetwork(*_engine);
                Step();
            }
            Step(3);
            ASSERT_FALSE(CloudSync::Instance()->downloading()) << spoilt.substr(0, 200);
            // A reply that is not a JSON object with a "code" never passes for a piece.
            if (!ServerReply::Read(spoilt).Has("code")) {
                EXPECT_FALSE(_whole) << spoilt.substr(0, 200);
            }
        }
    }
}

// ---- the server

// A form with every field that some route reads, so that each mutation reaches a route's own handling.
const std::vector<std::pair<std::string, std::string>> kEveryField = {
    {"uuid", "dev-1"},         {"uid", "1"},
    {"email", "a@b.cn"},       {"password", "abc123"},
    {"newpassword", "abc123"}, {"sfz", "11010519491231002X"},
    {"realname", "赵云"},      {"order", "o-1"},
    {"save_v", "3"},           {"save_type", "2"},
    {"platform", "0"},         {"ver", "1.7"},
    {"receipt", "r"},          {"buy_id", "Vellmoor_Buy68"},
    {"totalpay", "0"},         {"heroindex", "0"},
    {"bagtype", "1"},          {"pid", "0"},
    {"dockid", "0"},           {"sessionID", "S"},
    {"actionType", "0"},       {"diamond", "5"},
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(MutatedRequests, EveryRouteOfTheLocalServerAnswersAndItKeepsServing) {
    TempFolder folder;
    ServerProcess server(folder.path());
    ASSERT_GT(server.port(), 0);
    const ProcessResult listed = RunProcess({BuiltProgram("vellmoor-server"), "--data", folder.path() + "/routes",
                                             "--settings", folder.path() + "/server/settings.yaml", "--routes"});
    ASSERT_EQ(listed.exit_code, 0) << listed.output;
    const std::vector<std::string> routes = Lines(listed.output);
    ASSERT_GE(routes.size(), 30u);

    httplib::Client client(server.host());
    client.set_read_timeout(20);
    // A bound account, so that the account routes have someone to refuse.
    const std::string bind = Mutator::Encode({{"uuid", "dev-1"}, {"email", "a@b.cn"}, {"password", "abc123"}});
    client.Post(std::string(kBase) + "usergameinfo/Bind", {{"verify", CloudSave::Verify(bind, ServerProcess::kKey)}},
                bind, "application/x-www-form-urlencoded");

    Mutator mutate(11 + Rounds());
    int sent = 0;
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        std::istringstream words(route);
        std::string method, kind, path;
        words >> method;
        if (method == "GET") {
            words >> path;
            // A picture's pattern becomes names of every sort; the lists take queries of every sort.
            const std::string base = path.substr(0, path.find('('));
            for (const std::string tail :
                 {"", "a.png", "..%2F..%2Fserver.db", "%00.png", "a.png?x=%ff", "?lang=\xff"}) {
                const auto reply = client.Get(base + tail);
                ASSERT_TRUE(reply) << base + tail;
                EXPECT_NE(reply->status, 500) << base + tail;
                ++sent;
            }
            continue;
        }
        words >> kind >> path;
        const bool is_signed = kind == "signed";
        const int count = route.find("Password") != std::string::npos || route.find("Bind") != std::string::npos ||
                                  route.find("Login") != std::string::npos || route.find("Unreg") != std::string::npos
                              ? 12 * Rounds()
                              : 40 * Rounds();
        for (int i = 0; i < count; ++i) {
            const std::string body = mutate.Form(kEveryField);
            // Most signed as the game signs, so that the mutation reaches the route's handling.
            const std::string verify = i % 8 == 7 ? "bad" : CloudSave::Verify(body, ServerProcess::kKey);
            const auto reply =
                client.Post(path, {{"verify", verify}, {"v", "1.70"}}, body, "application/x-www-form-urlencoded");
            ASSERT_TRUE(reply) << "no answer to: " << body.substr(0, 200);
            EXPECT_NE(reply->status, 500) << body.substr(0, 200) << " -> " << reply->body;
            if (is_signed && verify == "bad") {
                EXPECT_NE(reply->status, 200);
            }
            if (reply->status == 200 && reply->body.starts_with("{")) {
                EXPECT_TRUE(Json::Parse(reply->body).has_value()) << reply->body;
            }
            ++sent;
        }
    }
    EXPECT_GT(sent, 1000);

    // Still serving, and the bound account is whole.
    const std::string login = Mutator::Encode({{"email", "a@b.cn"}, {"password", "abc123"}});
    const auto in = client.Post(std::string(kBase) + "usergameinfo/Login",
                                {{"verify", CloudSave::Verify(login, ServerProcess::kKey)}}, login,
                                "application/x-www-form-urlencoded");
    ASSERT_TRUE(in);
    EXPECT_THAT(in->body, HasSubstr(R"("code":0)"));
    EXPECT_THAT(server.Log(), Not(HasSubstr("runtime error")));
    EXPECT_THAT(server.Log(), Not(HasSubstr("Sanitizer")));
}

}  // namespace
