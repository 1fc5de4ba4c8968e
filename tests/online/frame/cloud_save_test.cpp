/*
 * Drives the game's cloud client against servers on loopback and checks both what goes onto the
 * line and what the game makes of the reply. Scene tests build on one fixture that sets the
 * signing key; they write a server's address into the settings, restart the scene, and run
 * requests as coroutines while frames step. In-process servers answer from their own threads, so
 * what they record is read under a mutex or through atomics. Other tests need no scene: they
 * compute signatures, parse replies, or post straight to the local server process, whose
 * signatures are also worked out with command-line tools.
 */
#include "online/frame/cloud_save.h"

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <set>

#include <httplib.h>
#include <sqlite3.h>

#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "online/account/account_manager.h"
#include "online/checkin/pay_check.h"
#include "online/server_time/faq_dlg.h"
#include "platform/base/log.h"
#include "platform/crypto/crypto.h"
#include "platform/scene/timing.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "story/title_control.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"
#include "support/sandbox.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// ---- the form and its signature, without a scene

TEST(ServerForm, KeepsItsOrderAndEncodesEveryValue) {
    // The order of Add calls is part of the contract, because the signature is computed over this
    // exact text. A space becomes "+", while letters, digits and "-", "_", "." and "~" stay as
    // they are. The "&" and "=" inside a value are escaped, or they would split it into two
    // fields, and each Chinese character yields three escapes, one for each UTF-8 byte.
    SignedFormPost form;
    // An empty value keeps its field, as "empty=". The big number is past the 32-bit limit of
    // 2147483647, so it comes out whole only if Add takes 64-bit integers.
    form.Add("uuid", "a b").Add("diamond", -12).Add("empty", "").Add("big", int64_t{9000000000});
    form.Add("name", "赵云&x=1").Add("safe", "A-z_0.9~");
    EXPECT_EQ(form.Body(), "uuid=a+b&diamond=-12&empty=&big=9000000000&name=%E8%B5%B5%E4%BA%91%26x%3D1&safe=A-z_0.9~");
    EXPECT_TRUE(SignedFormPost().empty());
}

TEST(ServerForm, SignsTheBodyAsAnIndependentComputationDoes) {
    // Worked out with md5sum and the openssl command.
    EXPECT_EQ(CloudSave::Verify("uuid=a&x=1", "vM7q2Lpx"), "txlTgyyQ3kRnbW8Ri5uIF3TrV7ghJuDnpzNR7127VCdKscJk9VCz+Q==");

    const std::string body = SignedFormPost().Add("uuid", "d1e2").Add("email", "wu@example.com").Body();
    // The pipeline rebuilds the signature step by step: md5sum gives 32 hex characters, these are
    // encrypted as text with single DES in ECB mode, and base64 makes the result printable. od
    // turns the 8 key characters into the hex that -K wants. The word "sign" fills $0, so the body
    // is $1 and the key $2. printf %s adds no newline, which would change the digest. OpenSSL 3
    // keeps single DES in its legacy provider, so that one is loaded by name.
    const ProcessResult openssl = RunProcess(
        {"sh", "-c",
         "printf %s \"$(printf %s \"$1\" | md5sum | cut -c1-32)\" | openssl enc -des-ecb -K \"$(printf %s \"$2\" | "
         "od -An -tx1 | tr -d ' \\n')\" -provider legacy -provider default | base64 -w0",
         "sign", body, ServerProcess::kKey});
    if (openssl.exit_code != 0) GTEST_SKIP() << "no openssl command: " << openssl.output;
    EXPECT_EQ(CloudSave::Verify(body, ServerProcess::kKey), openssl.output);
    // The length doesn't depend on the body. The digest text is 32 bytes, which fills four DES
    // blocks of 8, so padding adds a whole fifth block and makes 40 bytes. Base64 writes 40 bytes
    // as 14 groups of 4 characters, thus 56.
    EXPECT_EQ(openssl.output.size(), 56u);
}

TEST(ServerForm, TimesTravelAsSecondsAfterTheEpoch) {
    EXPECT_EQ(ToSaveEpoch(0), 711072179);
    // Around the epoch the mapping is a plain difference that may go negative: five seconds after
    // it gives 5, five seconds before it gives -5.
    EXPECT_EQ(ToSaveEpoch(kSaveEpoch + 5), 5);
    EXPECT_EQ(ToSaveEpoch(kSaveEpoch - 5), -5);
    // A float has 24 significant bits, so between 134217728 and 268435456 it holds only multiples
    // of 16. The literal 150000001 is therefore stored as 150000000, and the expectation names the
    // stored value.
    EXPECT_EQ(FromSaveEpoch(150000001.f), kSaveEpoch + 150000000);
    // The fraction is cut toward zero, not rounded down: -1.9 becomes -1, one second before the
    // epoch, and not -2.
    EXPECT_EQ(FromSaveEpoch(-1.9f), kSaveEpoch - 1);
    // Month, day and the parts of the time are padded to two digits, while a year of three digits
    // gets no leading zero.
    EXPECT_EQ(CloudSave::GetPHPDateTime(DateTime{987, 3, 4, 5, 6, 7}.ToSeconds()), "987-03-04 05:06:07");
}

TEST(ServerForm, OnlyHttpsOrALoopbackHostMayCarryAccounts) {
    // The refused rows show why the host has to be cut out and compared whole. A loopback name
    // followed by more labels is an ordinary remote host, and text before "@" is user information,
    // so the host is what comes after it. The scheme counts as well: it is matched whatever its
    // case, and an address with another scheme, or with none, is refused even when its host is
    // loopback.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://game.example.com/rpgServer/", true},
        {"HTTPS://game.example.com", true},
        {"http://127.0.0.1:8080/rpgServer/", true},
        {"http://localhost/x", true},
        {"http://[::1]:9/x", true},
        {"http://game.example.com/rpgServer/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://127.0.0.1@example.com/", false},
        {"http://localhost.example.com:80/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:80/x", false},
        {"", false},
    };
    for (const auto& [url, safe] : cases) EXPECT_EQ(IsSafeServerAddress(url), safe) << url;
}

TEST(ServerForm, RepliesKeepRawStringsAndFloatNumbers) {
    const Json reply = ServerReply::Read(R"({"code":0,"name":"a\"b\u4e2d","big":150000001,"hero":"{\"lv\":3}"})");
    EXPECT_EQ(reply["name"].AsString(), R"(a\"b\u4e2d)");
    // Numbers pass through a float, so 150000001 comes back as 150000000, the nearest value a
    // float can hold.
    EXPECT_EQ(reply["big"].AsInt(), 150000000);
    EXPECT_EQ(ServerReply::Unescape(reply["hero"].AsString()), R"({"lv":3})");
    // With NoEscapedBreaks the escaped newline and tab are dropped, not turned into real ones, so
    // the three letters close up. The default form keeps the two characters of the escape, as the
    // next check shows.
    EXPECT_EQ(ServerReply::Read(R"({"list":"a\nb\tc"})", eReplyForm::NoEscapedBreaks)["list"].AsString(), "abc");
    EXPECT_EQ(ServerReply::Read(R"({"list":"a\nb"})")["list"].AsString(), R"(a\nb)");
    // A whole number wanted from a fraction is cut toward zero.
    const Json fractions = ServerReply::Read(R"({"up":2.9,"down":-2.9})");
    EXPECT_EQ(fractions["up"].AsInt(), 2);
    EXPECT_EQ(fractions["down"].AsInt(), -2);
    // "0" and "[1,2]" are well-formed JSON but no objects; they are treated like broken text.
    // Whatever comes in, the result is an object without "code", so a caller can look a field up
    // without testing the type first.
    for (const char* garbage : {"", "0", "[1,2]", "{\"code\":", "<html>500</html>", "\"code\""}) {
        const Json read = ServerReply::Read(garbage);
        EXPECT_TRUE(read.is_object()) << garbage;
        EXPECT_FALSE(read.Has("code")) << garbage;
    }
}

// ---- the client in the game's scene

Routine Capture(ServerCall call, std::optional<ServerReply>* out) {
    *out = co_await call;
}

struct CloudFrame : GameTest {
    // googletest builds a new fixture for each test, so each one starts with the key that
    // ServerProcess uses. A test that wants another key overwrites the setting in its own body.
    CloudFrame() { settings::Set("game_server_sign_key", ServerProcess::kKey); }

    // Looks the instance up on each call. Tests that restart the scene and then keep a reference
    // take that reference after the restart.
    static CloudSave& cloud() { return *CloudSave::Instance(); }

    // Stays empty until a test connects it to the log signal, as the signature test does to search
    // the lines for a receipt.
    std::vector<std::string> log;

    // Lets routines and replies run until the condition holds, for at most that much game time.

    ServerReply Exchange(ServerCall call) {
        // The coroutine started below writes its result through a pointer to this local, and the
        // optional doubles as the sign that the reply has come.
        std::optional<ServerReply> reply;
        cloud().Start(Capture(std::move(call), &reply));
        EXPECT_TRUE(Settle([&] { return reply.has_value(); }));
        // If Settle gives up, the caller receives a reply with an error text instead of reading an
        // empty optional, so the test goes on to its own expectations and fails there.
        return reply.value_or(ServerReply{.error = "never answered"});
    }

    void Run(Routine routine) {
        bool ended = false;
        const RoutineHandle handle = cloud().Start(std::move(routine));
        // The end is judged by the handle, so this serves routines that produce no value. One that
        // does not end is reported by the expectation instead of blocking the run.
        EXPECT_TRUE(Settle([&] { return !handle.running(); }));
        (void)ended;
    }
};

TEST_F(CloudFrame, HeadersCarryTheSignatureAndTheVersionWithTwoDecimals) {
    data()._game_version = 1.7f;
    const SignedFormPost form = SignedFormPost().Add("uuid", "u-1");
    const http::Headers headers = cloud().GenWWWHeader(form);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].first, "verify");
    // The signature covers the encoded body, so it can be recomputed from the same Body() text
    // that the request carries.
    EXPECT_EQ(headers[0].second, CloudSave::Verify(form.Body(), ServerProcess::kKey));
    EXPECT_EQ(headers[0].second.size(), 56u);
    // Forty bytes of cipher are thirteen groups of three and one byte more; base64 pads such a
    // single last byte with "==".
    EXPECT_TRUE(headers[0].second.ends_with("=="));
    EXPECT_EQ(headers[1], (std::pair<std::string, std::string>("v", "1.70")));
}

TEST_F(CloudFrame, TheBaseFollowsPlatformChannelAndSwitches) {
    CloudSave& c = cloud();
    // Each base gets a value of its own, so the returned text tells which field was chosen.
    c._url_base = "main/", c._url_base_bu = "bu/", c._url_base_android = "tap/", c._url_base_android_hw = "hw/";
    c._url_base_backup = "backup/";
    TestBed& bed = *TestBed::Instance();
    struct Case {
        const char* platform;
        bool android_editor, svr_backup;
        eAndroidPlatform channel;
        const char* base;
    };
    // Read the rows as an order of decisions. In the editor svr_backup wins over everything else
    // and gives "bu/"; without it the editor takes the channel's base if it plays Android and the
    // main one if not. On a device neither switch matters: an iPhone takes the main base with both
    // of them on, and Android looks at the channel alone, where one channel has a base of its own
    // and the other one tested takes "hw/".
    const std::vector<Case> cases = {
        {"Editor", true, false, eAndroidPlatform::XiaoMi, "hw/"},
        {"Editor", true, false, eAndroidPlatform::Tap, "tap/"},
        {"Editor", false, false, eAndroidPlatform::XiaoMi, "main/"},
        {"Editor", true, true, eAndroidPlatform::Tap, "bu/"},
        {"Editor", false, true, eAndroidPlatform::XiaoMi, "bu/"},
        {"IPhone", true, true, eAndroidPlatform::HuaWei, "main/"},
        {"Android", false, true, eAndroidPlatform::Tap, "tap/"},
        {"Android", false, false, eAndroidPlatform::YingYongBao, "hw/"},
    };
    for (const Case& test : cases) {
        settings::Set("platform", test.platform);
        bed._android_editor = test.android_editor, bed._svr_backup = test.svr_backup,
        bed._android_platform = test.channel;
        EXPECT_EQ(c.GetUrlBase(false), test.base) << test.platform << " " << test.base;
        // Asking for the backup base passes over the platform, the channel and the switches, so it
        // is the same in each row.
        EXPECT_EQ(c.GetUrlBase(true), "backup/");
    }
    // The development switch renames only the account group, from usergameinfo to usergameinfodev;
    // a service path is left alone. The "hw/" in both results follows from the last row of the
    // table above, whose platform and channel are still set.
    bed._svr_dev = true;
    EXPECT_EQ(c.AccountUrl("SaveHero"), "hw/usergameinfodev/SaveHero");
    EXPECT_EQ(c.ServiceUrl("getstatic/GetFAQ"), "hw/getstatic/GetFAQ");
    bed._svr_dev = false;
    EXPECT_EQ(c.ServiceUrl("wxpay2/prepay2", true), "backup/wxpay2/prepay2");
    // Two channels share index 0, so the number alone does not tell them apart.
    const std::vector<std::pair<eAndroidPlatform, int>> indices = {
        {eAndroidPlatform::Tap, 0},        {eAndroidPlatform::HuaWei, 1}, {eAndroidPlatform::XiaoMi, 2},
        {eAndroidPlatform::Oppo, 3},       {eAndroidPlatform::Vivo, 4},   {eAndroidPlatform::Bilibili, 5},
        {eAndroidPlatform::YingYongBao, 0}};
    for (const auto& [channel, index] : indices) {
        bed._android_platform = channel;
        EXPECT_EQ(CloudSave::GetPlatformIndex(), index);
    }
    // "platform" goes on Android, a 0 too, and in the editor while it plays Android; elsewhere never.
    const struct {
        const char* platform;
        bool android_editor;
        eAndroidPlatform channel;
        std::optional<int> sent;
    } sent[] = {{"Android", false, eAndroidPlatform::Tap, 0},
                {"Android", false, eAndroidPlatform::YingYongBao, 0},
                {"Android", false, eAndroidPlatform::HuaWei, 1},
                {"Editor", true, eAndroidPlatform::Oppo, 3},
                {"Editor", false, eAndroidPlatform::Oppo, std::nullopt},
                {"IPhone", true, eAndroidPlatform::HuaWei, std::nullopt}};
    for (const auto& test : sent) {
        settings::Set("platform", test.platform);
        bed._android_editor = test.android_editor, bed._android_platform = test.channel;
        // The optional keeps a 0 that is sent apart from a field that is left out. A plain int
        // would make the first row look like the last two.
        EXPECT_EQ(CloudSave::SentPlatform(), test.sent) << test.platform << " " << static_cast<int>(test.channel);
    }
}

TEST_F(CloudFrame, APlainAddressToAnotherHostFailsAsATransferErrorAndSendsNothing) {
    // Each address breaks one condition only: the first is plain HTTP to a host that is not
    // loopback, the second is loopback under a scheme that is not HTTP.
    for (const char* host : {"http://192.0.2.1:9", "ftp://127.0.0.1"}) {
        settings::Set("game_server", host);
        settings::Set("game_server_backup", "");
        Restart();
        ServerCall call =
            cloud().Post(cloud().AccountUrl("Login"), SignedFormPost().Add("password", "p"), eSigning::Signed);
        // Even a refused call is not ready at once. Its failure arrives when it is awaited, as a
        // reply with status 0 and an error text, so calling code handles it the way it handles a
        // broken connection.
        EXPECT_FALSE(call.await_ready());
        const ServerReply reply = Exchange(std::move(call));
        EXPECT_FALSE(reply.ok());
        EXPECT_EQ(reply.status, 0);
        EXPECT_THAT(reply.error, HasSubstr("https"));
        EXPECT_FALSE(reply.Succeeded());
    }
    // No transfer is left in progress after both attempts.
    EXPECT_FALSE(http::Busy());
}

TEST_F(CloudFrame, TheLocalServerAnswersThePlainRequestsAsTheGameReadsThem) {
    const ServerProcess server(_folder.path());
    ASSERT_GT(server.port(), 0);
    settings::Set("game_server", server.host());
    settings::Set("platform", "Editor");
    Restart();

    const ServerReply time = Exchange(
        cloud().Post(cloud().ServiceUrl("gettime/curTime"), SignedFormPost().Add("uuid", "u"), eSigning::Unsigned));
    ASSERT_TRUE(time.ok()) << time.error;
    EXPECT_TRUE(Utils::IsValidTimeString(time.text)) << time.text;
    // Ten characters of date, one space and eight of time make 19, so a trailing newline or a
    // fraction of a second would show here.
    EXPECT_EQ(time.text.size(), 19u);

    // The answer has to be exactly "0" with nothing around it, since the client takes any other
    // text, even a "0" with a newline, to mean offline.
    for (const char* name : {"getsvroffline/IsOffAndroid", "getsvroffline/IsOffIOS"}) {
        EXPECT_EQ(Exchange(cloud().Post(cloud().ServiceUrl(name, true), {}, eSigning::Unsigned)).text, "0");
    }
    const ServerReply sh = Exchange(cloud().Post(cloud().AccountUrl("GetSH"), {}, eSigning::Unsigned));
    // The default of -1 tells a missing "sh" from one that is really 0.
    EXPECT_EQ(sh.Number("sh", -1), 0);
    EXPECT_TRUE(Utils::IsValidTimeString(sh.Text("cur_time")));
    // The notice and the questions come in the game's language only.
    const Language was = text::CurrentLanguage();
    // Changing the language is enough to change the answer, with no restart in between, so the
    // language goes along with each request. Each round looks for its own village name and for the
    // absence of the other one; a text in both languages would pass the first check and fail the
    // second.
    for (const auto& [language, own, other] : {std::tuple{Language::Chinese, "桃源村", "Peach Village"},
                                               std::tuple{Language::English, "Peach Village", "桃源村"}}) {
        text::SetLanguage(language);
        const ServerReply faq = Exchange(cloud().Post(cloud().ServiceUrl("getstatic/GetFAQ"), {}, eSigning::Unsigned));
        EXPECT_EQ(faq.Number("count"), 6);
        EXPECT_THAT(faq.Text("a3"), HasSubstr(own));
        EXPECT_THAT(faq.text, Not(HasSubstr(other)));
        // The reader does not decode escapes by itself, and the searches above compare plain
        // UTF-8, so the server has to send its characters unescaped.
        EXPECT_THAT(faq.text, Not(HasSubstr("\\u")));
        const ServerReply notice = Exchange(cloud().Post(cloud().AccountUrl("GetNoticeIOS"), {}, eSigning::Unsigned));
        EXPECT_THAT(notice.text, HasSubstr(own));
        EXPECT_THAT(notice.text, Not(HasSubstr(other)));
    }
    // The language is global and the loop ends in English; without this, tests that run later in
    // the same process would inherit it.
    text::SetLanguage(was);
    EXPECT_EQ(Exchange(cloud().Post(cloud().ServiceUrl("receipt/GetSvrValid"), {}, eSigning::Unsigned)).text,
              R"({"s":1})");
}

// Other clients name a language as they please, or none; a store the earlier server made, which holds each text in
// both languages, answers both ways too.
TEST(LocalServerTexts, AnswerInTheLanguageAskedAndInBothWhenNoneIs) {
    const TempFolder folder;
    // SQLite creates a database file but not the directory it lies in.
    std::filesystem::create_directories(folder.path() + "/server");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() + "/server/server.db").c_str(), &db), SQLITE_OK);
    // Neither the seeded welcome nor the seeded question holds the village names that the loop
    // below looks for. Finding them in the replies shows that the server put its current texts in
    // the place of these rows, while the Android notice, which is the operator's own, has to
    // survive word for word.
    const char* earlier =
        "CREATE TABLE notices (platform TEXT PRIMARY KEY, text TEXT NOT NULL);"
        "CREATE TABLE faq (position INTEGER PRIMARY KEY, question TEXT NOT NULL, answer TEXT NOT NULL);"
        "INSERT INTO notices VALUES ('ios', '欢迎来到 Vellmoor！本地服务器已连接，云存档与账号可以使用。\n"
        "Welcome to Vellmoor! The local server is connected: accounts and cloud saves are ready.'),"
        "('android', '停服维护 Down for upkeep');"
        "INSERT INTO faq VALUES (1, '如何保存我的进度？ How is my progress kept?', '自动 By itself');";
    ASSERT_EQ(sqlite3_exec(db, earlier, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the server process starts, so that the server opens a finished store that no
    // other connection holds.
    sqlite3_close(db);
    const ServerProcess server(folder.path());
    ASSERT_GT(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    // Only the language named first decides: French followed by English gives both texts, as if
    // nothing had been asked. Case, region and a leading space do not matter, and "_" separates
    // the region as "-" does, so "EN-gb" is English and " zh_Hans" is Chinese.
    const struct {
        const char* accept_language;
        bool chinese, english;
    } cases[] = {
        {nullptr, true, true},           {"", true, true},       {"fr-FR, en;q=0.8", true, true}, {"en", false, true},
        {"EN-gb,zh;q=0.5", false, true}, {"zh-CN", true, false}, {" zh_Hans", true, false},
    };
    for (const auto& [accept_language, chinese, english] : cases) {
        httplib::Headers headers;
        // A null pointer sends no header at all, while "" sends an empty one. They are different
        // requests, and both are answered in both languages.
        if (accept_language) headers.emplace("Accept-Language", accept_language);
        for (const char* path : {"usergameinfo/GetNoticeIOS", "getstatic/GetFAQ"}) {
            const auto reply = client.Post("/rpgServer/public/index.php/index/" + std::string(path), headers, "",
                                           "application/x-www-form-urlencoded");
            ASSERT_TRUE(reply) << path;
            EXPECT_EQ(reply->body.find("桃源村") != std::string::npos, chinese) << path << " " << reply->body;
            EXPECT_EQ(reply->body.find("Peach Village") != std::string::npos, english) << path << " " << reply->body;
        }
        // A notice of the operator's own stays as it is, whatever the language.
        const auto own = client.Post("/rpgServer/public/index.php/index/usergameinfo/GetNoticeAndroid", headers, "",
                                     "application/x-www-form-urlencoded");
        ASSERT_TRUE(own);
        EXPECT_EQ(own->body, "停服维护 Down for upkeep");
    }
}

// The welcome once said the healer mends the team whenever it comes home, while she mends it only when spoken to;
// later that the save goes up to the cloud only once an account is bound; then that it goes up at every change of map,
// while it goes up at most once every half hour. A store seeded with any of them, in both languages and in each, tells
// the truth after an update; an operator's own stays.
TEST(LocalServerTexts, AStoreWithAnEarlierWelcomeTakesTheNewOne) {
    const std::string top =
        "欢迎来到桃源村！白骨谷的死人又爬起来了，疯王伊斯正在谷底点兵。\n"
        "· 每月签到：每天领一份奖励，累计签到3、7、14、21天另有重礼。\n";
    const std::string top_en =
        "Welcome to Peach Village! The dead of Bone Valley are walking again, and Yisi the Mad King musters them at "
        "the bottom of the valley.\n"
        "· The sign-in calendar gives a reward each day, and more on the 3rd, 7th, 14th and 21st day signed in a "
        "month.\n";
    const std::string bound_only = "· 绑定账号后存档会上传到云端，换了设备也能登录取回。";
    const std::string bound_only_en =
        "· Bind an account and your save goes up to the cloud, to be logged into on any device.";
    // The stale phrases are what the test later looks for in the reply, in order to find them
    // gone.
    struct Earlier {
        std::string zh, en;
        const char *stale_zh, *stale_en;
    };
    // Each entry joins a whole earlier welcome to one phrase per language that occurs in it. When
    // adding an entry, copy the phrase from the seeded text and make sure that the current welcome
    // does not use it: a phrase absent from the seed would prove nothing, and one still in use
    // would fail.
    const Earlier earlier_welcomes[] = {
        {top + "· 村里的医女随时为你疗伤，路上见到传送石记得摸一摸，随时能回村。\n" + bound_only,
         top_en +
             "· The village healer mends the team whenever you come home; touch every waystone you pass, and it is a "
             "short road back.\n" +
             bound_only_en,
         "随时为你疗伤", "whenever you come home"},
        {top + "· 回村找医女说句话，她就为全队恢复生命与法力；路上见到传送石记得摸一摸，随时能回村。\n" + bound_only,
         top_en +
             "· Speak to the village healer and she restores the whole team's life and mana; touch every waystone "
             "you pass, and it is a short road back.\n" +
             bound_only_en,
         "绑定账号后存档会上传到云端", "Bind an account and your save goes up"},
        {top + "· 回村找医女说句话，她就为全队恢复生命与法力；路上见到传送石记得[w]摸一摸[/w]，随时能回村。\n" +
             "· 存档换地图时会上传到云端；绑定账号后，换了设备也能登录取回。",
         top_en +
             "· Speak to the village healer and she restores the whole team's life and mana; touch every waystone "
             "you pass, and it is a short road back.\n" +
             "· Your save goes up to the cloud as you change maps; bind an account, and you can log in on another "
             "device and carry on.",
         "存档换地图时会上传到云端；", "as you change maps; bind"},
    };
    // A text in quotes, as the store's language takes it ("team's").
    const auto quoted = [](std::string text) {
        // Each quote is doubled, and the search goes on two places further, past both. In "team's"
        // the quote is at 4, the text becomes "team''s" and the search resumes at 6. Resuming at 5
        // would find the second quote of the pair, double it again and never end.
        for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
            text.insert(at, 1, '\'');
        return "'" + text + "'";
    };
    for (const auto& [zh, en, stale_zh, stale_en] : earlier_welcomes) {
        SCOPED_TRACE(stale_en);
        const TempFolder folder;
        std::filesystem::create_directories(folder.path() + "/server");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.path() + "/server/server.db").c_str(), &db), SQLITE_OK);
        // The store holds the welcome joined in "notices" and once per language in "notice_texts",
        // so an update that reaches only one of the tables can leave an old phrase in some answer.
        // The Android notice is seeded in both tables too, but with a row of its own for English
        // only.
        const std::string earlier =
            "CREATE TABLE notices (platform TEXT PRIMARY KEY, text TEXT NOT NULL);"
            "CREATE TABLE notice_texts (platform TEXT NOT NULL, language TEXT NOT NULL, text TEXT NOT NULL, "
            "PRIMARY KEY (platform, language));"
            "INSERT INTO notices VALUES ('ios', " +
            quoted(zh + "\n\n" + en) +
            "), ('android', '停服维护 Down for upkeep');"
            "INSERT INTO notice_texts VALUES ('ios', 'zh', " +
            quoted(zh) + "), ('ios', 'en', " + quoted(en) +
            "),"
            "('android', 'en', 'Down for upkeep');";
        ASSERT_EQ(sqlite3_exec(db, earlier.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const ServerProcess server(folder.path());
        ASSERT_GT(server.port(), 0);
        httplib::Client client("127.0.0.1", server.port());
        // The row without a language looks for an English phrase and for the absence of a Chinese
        // one, so a single reply checks both halves of the joined text.
        const struct {
            const char* accept_language;
            const char* said;
            const char* stale;
        } cases[] = {
            {"en", "at most once every half hour", stale_en},
            {"zh-CN", "每半小时至多一次", stale_zh},
            {nullptr, "Speak to the village healer", stale_zh},
        };
        for (const auto& [accept_language, said, stale] : cases) {
            httplib::Headers headers;
            if (accept_language) headers.emplace("Accept-Language", accept_language);
            const auto reply = client.Post("/rpgServer/public/index.php/index/usergameinfo/GetNoticeIOS", headers, "",
                                           "application/x-www-form-urlencoded");
            ASSERT_TRUE(reply);
            EXPECT_THAT(reply->body, HasSubstr(said)) << reply->body;
            EXPECT_THAT(reply->body, Not(HasSubstr(stale))) << reply->body;
        }
        httplib::Headers english{{"Accept-Language", "en"}};
        const auto own = client.Post("/rpgServer/public/index.php/index/usergameinfo/GetNoticeAndroid", english, "",
                                     "application/x-www-form-urlencoded");
        ASSERT_TRUE(own);
        // Asked in English, the server answers from the operator's English row, not with the mixed
        // line kept in "notices".
        EXPECT_EQ(own->body, "Down for upkeep");
    }
}

TEST_F(CloudFrame, TheServerTakesASignedPostAndRefusesABadSignature) {
    const ServerProcess server(_folder.path());
    ASSERT_GT(server.port(), 0);
    settings::Set("game_server", server.host());
    Restart();
    // Collects each line the game writes from here on, so that the end of the test can search them
    // all for the receipt.
    logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { log.push_back(line); });

    // The receipt is a text that would not turn up by chance, which makes its absence from both
    // logs meaningful.
    const SignedFormPost form = SignedFormPost().Add("uuid", "u-7").Add("receipt", "secret-receipt-77");
    const ServerReply taken = Exchange(cloud().Post(cloud().AccountUrl("AddReceipt"), form, eSigning::Signed));
    EXPECT_TRUE(taken.Succeeded()) << taken.error << taken.text;

    // The same form with no signature, or under another key.
    EXPECT_EQ(Exchange(cloud().Post(cloud().AccountUrl("AddReceipt"), form, eSigning::Unsigned)).status, 403);
    // This takes effect without a restart, so the key is looked up when a request is signed. The
    // new key has 8 characters as well; one of another length would keep the request from being
    // sent, and the refusal would not be the server's.
    settings::Set("game_server_sign_key", "otherkey");
    const ServerReply refused = Exchange(cloud().Post(cloud().AccountUrl("AddReceiptData"), form, eSigning::Signed));
    EXPECT_EQ(refused.status, 403);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.Succeeded());

    // A body changed after signing.
    httplib::Client client(server.host());
    // Signed with the server's key by hand, because the setting now holds the other one.
    const std::string verify = CloudSave::Verify(form.Body(), ServerProcess::kKey);
    // This request goes first to show that the hand-made form, header and path are right. The 403
    // for the next one can then come only from the field added to its body.
    const auto good = client.Post("/rpgServer/public/index.php/index/usergameinfo/AddReceipt", {{"verify", verify}},
                                  form.Body(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    const auto changed = client.Post("/rpgServer/public/index.php/index/usergameinfo/AddReceipt", {{"verify", verify}},
                                     form.Body() + "&diamond=9", "application/x-www-form-urlencoded");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 403);
    EXPECT_THAT(changed->body, Not(HasSubstr("\"code\":0")));

    for (const std::string& line : log) EXPECT_THAT(line, Not(HasSubstr("secret-receipt")));
    EXPECT_THAT(server.Log(), Not(HasSubstr("secret-receipt")));
    // The server's log names the path and the status of a refused request, while the check above
    // shows that it leaves the receipt out.
    EXPECT_THAT(server.Log(), HasSubstr("usergameinfo/AddReceipt 403"));
}

TEST_F(CloudFrame, TheTrustedTimeComesFromTheLocalServerWithinFifteenSeconds) {
    const ServerProcess server(_folder.path());
    ASSERT_GT(server.port(), 0);
    settings::Set("game_server", server.host());
    // With the time hosts and the time page emptied, the local server is the only source of time
    // left for this test.
    settings::Set("time_hosts", "");
    settings::Set("time_page", "");
    Restart();
    // Has to be false at this point, or the wait below would succeed at once and prove nothing.
    EXPECT_FALSE(OfflineManager::Instance()->ServerValid());
    EXPECT_TRUE(Settle([] { return OfflineManager::Instance()->ServerValid(); }, 15));
    EXPECT_THAT(server.Log(), HasSubstr("gettime/curTime 200"));
}

TEST_F(CloudFrame, TheTimersFollowRealTimeAndATimeSyncBringsTheCheckInForward) {
    CloudSave& c = cloud();
    int check_ins = 0;
    std::vector<bool> reports;
    c._check_in_due.Connect(*this, [&check_ins] { ++check_ins; });
    c._session_report_due.Connect(*this, [&reports](bool login) { reports.push_back(login); });

    // It sets the countdown to a second, from above or below, whatever delay it is given.
    for (const auto& [before, delay] : {std::pair{0.5f, 100.f}, std::pair{250.f, 3.f}}) {
        c._check_update_cd = before;
        c.CheckUpdate(delay);
        EXPECT_EQ(c._check_update_cd, 1) << before;
    }
    // A little more than the one second that is left, so the countdown runs out once. That gives
    // one check-in and one login report, and the countdown begins again at 300 with about a tenth
    // of a second already gone.
    RunFor(1.1f);
    EXPECT_EQ(check_ins, 1);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_GT(c._check_update_cd, 299);

    // Once a reply carried "update", the countdown stands.
    c._is_checked_update = true;
    c.CheckUpdate(3);
    RunFor(2);
    EXPECT_EQ(check_ins, 1);
    EXPECT_EQ(c._check_update_cd, 1);

    // In 0.6 seconds the pay cooldown falls from 1 to about 0.4, while the offline countdown
    // passes its end after 0.5 and starts over at 300.
    c._check_pay_cd = 1;
    c._refresh_svr_offline_cd = 0.5f;
    RunFor(0.6f);
    EXPECT_LT(c._check_pay_cd, 0.5f);
    EXPECT_GT(c._refresh_svr_offline_cd, 299);

    // The logout report goes once in a run.
    _engine->SetPaused(true);
    _engine->SetPaused(false);
    _engine->SetPaused(true);
    Step();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_TRUE(c._is_uploaddata_logout);
}

TEST_F(CloudFrame, TheFramesCountdownsStartAtTheirPeriodsAndRunOnRealTimeWhateverTheGamesSpeed) {
    CloudSave& c = cloud();
    // The scene has run a step since it started, and its start asked for the pay check, which began the cooldown.
    EXPECT_NEAR(c._check_update_cd, 300, 0.05);
    EXPECT_NEAR(c._check_pay_cd, PayCheck::kCheckPayCooldown, 0.05);
    // The first period is 180 seconds, shorter than the 300 at which this countdown starts again
    // after it has run out.
    EXPECT_NEAR(c._refresh_svr_offline_cd, 180, 0.05);
    EXPECT_FALSE(c._is_checked_update);
    EXPECT_FALSE(c._is_uploaddata_logout);
    EXPECT_FALSE(c._save_abort);
    EXPECT_EQ(c._last_svr_save, -1);
    EXPECT_EQ(c._global_session_id, "");

    // At double speed a countdown that followed the game's clock would lose four seconds here and
    // stand near 176; 178 shows that the scale is left out.
    timing::SetScale(2);
    RunFor(2);
    // The scale is global, so it is put back before the checks, where a failure could not leave it
    // at 2 for later tests.
    timing::SetScale(1);
    EXPECT_NEAR(c._refresh_svr_offline_cd, 178, 0.1);
    EXPECT_NEAR(c._check_update_cd, 298, 0.1);
    EXPECT_NEAR(c._check_pay_cd, PayCheck::kCheckPayCooldown - 2, 0.1);
}

// A countdown that comes to nought, exactly or past it, starts again at its whole period: nothing is carried over.
// The pay-check cooldown only stops.
TEST_F(CloudFrame, ACountdownAtNoughtStartsAgainAtItsPeriod) {
    CloudSave& c = cloud();
    int check_ins = 0;
    c._check_in_due.Connect(*this, [&check_ins] { ++check_ins; });
    // Starting values are whole or half steps so that the float subtraction is exact and the test
    // may compare with EXPECT_EQ. Two steps less one leave exactly one, and less two leave exactly
    // 0, which is the edge between "still running" and "start again". Half a step goes below zero,
    // and the full 300 afterwards shows that the overshoot is dropped.
    constexpr float kStep = timing::kFixedStep;
    const struct {
        // A pointer to member lets one loop run the same checks on three different countdowns.
        float CloudSave::*countdown;
        float start;
        int steps;
        float left;
        int check_ins;
    } cases[] = {
        {&CloudSave::_check_update_cd, 2 * kStep, 1, kStep, 0},
        {&CloudSave::_check_update_cd, 2 * kStep, 2, 300, 1},
        {&CloudSave::_check_update_cd, kStep / 2, 1, 300, 1},
        {&CloudSave::_refresh_svr_offline_cd, 2 * kStep, 1, kStep, 0},
        {&CloudSave::_refresh_svr_offline_cd, 2 * kStep, 2, 300, 0},
        {&CloudSave::_refresh_svr_offline_cd, kStep / 2, 1, 300, 0},
        {&CloudSave::_check_pay_cd, 0, 50, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.start << " after " << test.steps);
        // The other countdowns are put far from their ends, so that within the few steps of a case
        // only the one under test can run out.
        c._check_update_cd = 250, c._refresh_svr_offline_cd = 100, c._check_pay_cd = 0;
        c.*test.countdown = test.start;
        check_ins = 0;
        Step(test.steps);
        EXPECT_EQ(c.*test.countdown, test.left);
        EXPECT_EQ(check_ins, test.check_ins);
    }
    // One step carries the cooldown from half a step to below zero. It then stays at that value
    // through ten more steps, neither falling further nor starting again.
    c._check_pay_cd = kStep / 2;
    Step();
    const float stopped = c._check_pay_cd;
    EXPECT_LE(stopped, 0);
    Step(10);
    EXPECT_EQ(c._check_pay_cd, stopped);
}

// ---- a server that fails in every way

struct FailingServer : CloudFrame {
    // Down has no listener at the address, Hangs holds its answer back until it is released,
    // Error500 sends a good body under a bad status, and Garbage sends a good status with a body
    // that is no JSON.
    enum class Way { Down, Hangs, Error500, Garbage };

    void StartFailing(Way way) {
        // Emplacing destroys the server of an earlier call, so the Serving object that runs it has
        // to be gone by then. The loop over the failures resets it at the end of each turn.
        http_server.emplace();
        const auto answer = [this, way](const httplib::Request&, httplib::Response& response) {
            inside = true;
            if (way == Way::Hangs) {
                while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // The body still says code 0, so a client that looked only at the body would take this
            // answer for success.
            if (way == Way::Error500) response.status = 500;
            // The garbage holds the characters of a code 0 in its middle, behind markup and two
            // odd bytes. Searching the text for them instead of parsing it would report a success.
            response.set_content(way == Way::Garbage ? "<html>\x01\xff{\"code\":0" : R"({"code":0})", "text/html");
        };
        http_server->Post(".*", answer);
        serving.emplace(*http_server);
        std::string host = serving->Url("");
        // The server still runs, but the client is pointed at a port where the test has no
        // listener.
        if (way == Way::Down) host = "http://127.0.0.1:9";
        settings::Set("game_server", host);
        // Keeps the hanging case short, since the request ends by its timeout and not by an
        // answer.
        settings::Set("game_server_timeout", "1");
        // On Android the _sh flag is turned off without asking, so the test of what a failed
        // answer does to it needs a platform that asks.
        settings::Set("platform", "IPhone");
        Restart();
    }

    void TearDown() override {
        // The order matters. A handler that is still waiting has to be let go first, or stopping
        // the server would wait for it; the scene is then taken down while the server can still
        // answer, and the server stops last.
        released = true;
        CloudFrame::TearDown();
        serving.reset();
    }

    // Handler threads set "inside" and read "released", while the test's thread does the opposite;
    // atomics let both sides do so without a lock.
    std::atomic<bool> inside = false, released = false;
    std::optional<httplib::Server> http_server;
    // Declared after the server it runs, so that it is destroyed before that server.
    std::optional<Serving> serving;
};

TEST_F(FailingServer, NoAnswerIsTakenForSuccessAndNothingWaitsForEver) {
    for (const Way way : {Way::Down, Way::Hangs, Way::Error500, Way::Garbage}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The flags are cleared for each failure, because the turn before left "released" on and
        // the hanging handler would answer at once.
        inside = released = false;
        StartFailing(way);
        CloudSave& c = cloud();
        Step();
        // Turned on so that the check below can see whether a failed answer changes it; false
        // might be its value anyway.
        c._sh = true;
        const std::string notice_before = c._notice_lb ? c._notice_lb->text() : "";

        const ServerReply reply =
            Exchange(c.Post(c.AccountUrl("SaveHero"), SignedFormPost().Add("uuid", "u"), eSigning::Signed));
        EXPECT_FALSE(reply.Succeeded());
        // HasCode has to be false too, although the 500 reply carries a code in its body: the body
        // of a failed exchange is not consulted.
        EXPECT_FALSE(reply.HasCode());

        Run(c.RefreshSvrOfflineAsyc());
        // A query without a usable answer counts as offline, so this flag does change on failure.
        // The time, the _sh flag and the questions, checked below, stay as they were.
        EXPECT_TRUE(c._svr_offline);
        Run(c.RefreshCurTimeAsyc());
        Run(c.GetSHAsyc());
        Run(c.GetFAQAsyc());
        Run(c.GetNoticeAsyc());
        EXPECT_FALSE(OfflineManager::Instance()->ServerValid());
        EXPECT_TRUE(c._sh);
        EXPECT_EQ(FAQDlg::Instance()->_faq_p->children().size(), 0u);
        // A notice is shown as plain text whatever it says, so garbage under a good status does
        // reach the label. Only the other three failures have to leave it alone.
        if (way != Way::Garbage && c._notice_lb) {
            EXPECT_EQ(c._notice_lb->text(), notice_before);
        }
        released = true;
        serving.reset();
    }
}

TEST_F(FailingServer, AFrameNeverWaitsForTheNetwork) {
    StartFailing(Way::Hangs);
    // Overrides the short timeout of StartFailing, so that the request cannot end by itself while
    // the server holds it.
    settings::Set("game_server_timeout", "30");
    std::optional<ServerReply> reply;
    cloud().Start(Capture(cloud().Post(cloud().AccountUrl("SaveHero"), {}, eSigning::Signed), &reply));
    while (!inside) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    // The server holds the request while the game goes on.
    Step(50);
    // Fifty frames have passed and each returned, though the answer is still held back. A frame
    // that waited for the network would have stopped the test in the Step before this.
    EXPECT_FALSE(reply.has_value());
    released = true;
    EXPECT_TRUE(Settle([&] { return reply.has_value(); }));
    // The hanging handler answers with status 200 and code 0 once it is let go, so the delayed
    // reply is an ordinary success.
    EXPECT_TRUE(reply->Succeeded());
}

// Two offline queries overlap when one is slow: whichever ends last says.
TEST_F(CloudFrame, OfTwoOverlappingOfflineQueriesTheLastToEndSetsTheFlag) {
    std::atomic<int> offline_queries = 0;
    std::atomic<bool> released = false;
    httplib::Server http_server;
    http_server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
        // The path is tested first, so other requests do not move the counter. The increment
        // yields the old value, which makes the first offline query alone the one that is held and
        // answered with 500; later ones get "0" straight away.
        if (request.path.find("getsvroffline") != std::string::npos && offline_queries++ == 0) {
            while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            response.status = 500;
        }
        response.set_content("0", "text/plain");
    });
    Serving serving(http_server);
    // Lets the held handler go on every way out of the test, a failed ASSERT included. It is
    // declared after the server's objects and so destroyed before them; otherwise shutting down
    // would wait for a handler that nobody releases.
    const struct Release {
        std::atomic<bool>& released;
        ~Release() { released = true; }
    } release_at_the_end{released};
    settings::Set("game_server", serving.Url(""));
    settings::Set("game_server_backup", serving.Url(""));
    // Long enough for the held query to end by its answer and not by its timeout, which would
    // spoil the order the test sets up.
    settings::Set("game_server_timeout", "30");
    Restart();
    // Answers come from another thread in real time, so each frame sleeps a millisecond to give
    // them a chance. The bound of 3000 frames turns a lost answer into a failure instead of an
    // endless loop.
    const auto step_until = [this](const std::function<bool()>& done) {
        for (int frames = 0; frames < 3000 && !done(); ++frames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return done();
    };
    // The scene's start asks first, and that answer is held.
    ASSERT_TRUE(step_until([&] { return offline_queries == 1; }));
    // Set to offline so that the later query's "0" makes a visible change.
    cloud()._svr_offline = true;
    const RoutineHandle later = cloud().Start(cloud().RefreshSvrOfflineAsyc());
    ASSERT_TRUE(step_until([&] { return !later.running(); }));
    EXPECT_FALSE(cloud()._svr_offline);
    released = true;
    AwaitNetwork(*_engine);
    Step();
    // The older query ends last, with a 500, and puts the flag back to offline although the newer
    // one had reported online. The order of ending decides, not the order of asking.
    EXPECT_TRUE(cloud()._svr_offline);
}

// ---- what the plain requests change

struct ScriptedServer : CloudFrame {
    void Serve(std::string platform = "IPhone") {
        http_server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            asked.push_back(request.path);
            // The last part of the path is the key for the scripted replies and for the record, so
            // "/backup/.../GetFAQ" and ".../GetFAQ" share one entry. A name without a scripted
            // reply is answered with an empty body.
            const std::string name = request.path.substr(request.path.rfind('/') + 1);
            bodies[name] = request.body;
            // Either header marks the name, so a test for its absence covers the signature and the
            // "v" header together.
            if (request.has_header("verify") || request.has_header("v")) signed_names.insert(name);
            response.set_content(replies[name], "text/plain");
        });
        serving.emplace(http_server);
        settings::Set("game_server", serving->Url(""));
        settings::Set("platform", platform);
        Restart();
    }

    // Returns a copy made under the lock, so a caller can search it while the server's threads add
    // further paths.
    std::vector<std::string> Asked() {
        const std::lock_guard lock(mutex);
        return asked;
    }

    // Guards the paths, bodies and signed names, which the handler writes on the server's threads
    // and the tests read on theirs.
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    // The last body that came to each name.
    std::string Body(const std::string& name) {
        const std::lock_guard lock(mutex);
        return bodies[name];
    }

    std::vector<std::string> asked;
    std::map<std::string, std::string> bodies;
    std::set<std::string> signed_names;  // those that came with a signature or a version header
    httplib::Server http_server;
    std::optional<Serving> serving;
};

TEST_F(ScriptedServer, TheOfflineFlagIsOnlineOnlyForAPlainZero) {
    Serve("Android");
    for (const auto& [text, offline] : std::vector<std::pair<std::string, bool>>{
             {"0", false}, {"0\n", true}, {"1", true}, {"online", true}, {"", true}, {"0 ", true}, {" 0", true}}) {
        replies["IsOffAndroid"] = text;
        // Starts each round from the opposite of the expected value, so that the check passes only
        // if the routine has written the flag.
        cloud()._svr_offline = !offline;
        Run(cloud().RefreshSvrOfflineAsyc());
        EXPECT_EQ(cloud()._svr_offline, offline) << "[" << text << "]";
    }
    EXPECT_THAT(Asked(), testing::Contains(HasSubstr("/getsvroffline/IsOffAndroid")));
}

TEST_F(ScriptedServer, TheReviewFlagAndItsTime) {
    Serve("IPhone");
    (void)Settle([] { return false; }, 3);  // the scene's start asked for it
    std::vector<bool> told;                 // what the title was told
    TitleControl::Instance()->_review_mode_set.Connect(*this, [&told](bool sh) { told.push_back(sh); });
    data()._game_version = 1.7f;
    replies["GetSH"] = R"({"sh":1})";
    Run(cloud().GetSHAsyc());
    EXPECT_TRUE(cloud()._sh);
    // The form sends the number as 1.7, unlike the "v" header of signed requests, which pads it to
    // 1.70.
    EXPECT_EQ(Body("GetSH"), "ver=1.7");
    // A reply with a time but no "sh" leaves the flag on and tells the title nothing, yet its time
    // is still taken: the server time becomes valid and the list of notifications stays at one
    // entry.
    replies["GetSH"] = R"({"cur_time":"2024-03-05 12:00:00"})";
    Run(cloud().GetSHAsyc());
    EXPECT_TRUE(cloud()._sh);
    EXPECT_TRUE(OfflineManager::Instance()->ServerValid());
    EXPECT_EQ(told, (std::vector<bool>{true}));
    // Only 1 means on. The value 2 is as good as 0, and each of them tells the title once, which
    // brings the count to three.
    for (const char* off : {R"({"sh":2})", R"({"sh":0})"}) {
        cloud()._sh = true;
        replies["GetSH"] = off;
        Run(cloud().GetSHAsyc());
        EXPECT_FALSE(cloud()._sh) << off;
        EXPECT_EQ(told.back(), false) << off;
    }
    EXPECT_EQ(told.size(), 3u);

    // Android, and the editor playing it, turn it off at once and ask nothing.
    for (const char* platform : {"Android", "Editor"}) {
        SCOPED_TRACE(platform);
        settings::Set("platform", platform);
        TestBed::Instance()->_android_editor = true;
        cloud()._sh = true;
        told.clear();
        const size_t before = Asked().size();
        // Started without stepping a frame, because the checks that follow expect the flag and the
        // title to change within the call itself.
        cloud().Start(cloud().GetSHAsyc());
        EXPECT_FALSE(cloud()._sh);
        EXPECT_EQ(told, (std::vector<bool>{false}));
        (void)Settle([] { return false; }, 3);
        // The three seconds before this are more than the two that the routine waits before it
        // asks, so a request merely delayed would have been counted.
        EXPECT_EQ(Asked().size(), before);
    }
}

TEST_F(ScriptedServer, TheServerTimeAndTheNoticeAreTakenAsTheyCome) {
    Serve("IPhone");
    DataControl::SetUUID("u1");
    // Text that is not a time is ignored: the answer arrives well, but the time stays invalid.
    replies["curTime"] = "maintenance";
    Run(cloud().RefreshCurTimeAsyc());
    EXPECT_FALSE(OfflineManager::Instance()->ServerValid());
    replies["curTime"] = "2024-03-05 12:00:00";
    Run(cloud().RefreshCurTimeAsyc());
    EXPECT_TRUE(OfflineManager::Instance()->ServerValid());
    EXPECT_EQ(OfflineManager::Instance()->GetCurDay(), (DateTime{2024, 3, 5, 12, 0, 0}));
    EXPECT_EQ(Body("curTime"), "uuid=u1");

    replies["GetNoticeIOS"] = "维护公告 [ff0000]today[-]";
    Run(cloud().GetNoticeAsyc());
    ASSERT_TRUE(cloud()._notice_lb);
    // The colour marks in brackets reach the label as part of the text; the request does not strip
    // them.
    EXPECT_EQ(cloud()._notice_lb->text(), "维护公告 [ff0000]today[-]");
    // A scene without the label takes the notice all the same.
    cloud()._notice_lb = nullptr;
    Run(cloud().GetNoticeAsyc());
}

TEST_F(ScriptedServer, ThePlainRequestsGoWithoutSignatureOrVersion) {
    Serve("IPhone");
    replies["curTime"] = "2024-03-05 12:00:00";
    replies["GetSH"] = R"({"sh":0})";
    replies["GetFAQ"] = R"({"count":0})";
    // The table holds pointers to member functions, so the five routines run through the same
    // loop.
    for (Routine (CloudSave::*asked)() : {&CloudSave::RefreshCurTimeAsyc, &CloudSave::RefreshSvrOfflineAsyc,
                                          &CloudSave::GetNoticeAsyc, &CloudSave::GetSHAsyc, &CloudSave::GetFAQAsyc}) {
        Run((cloud().*asked)());
    }
    for (const char* name : {"curTime", "IsOffIOS", "GetNoticeIOS", "GetSH", "GetFAQ"}) {
        EXPECT_THAT(Asked(), testing::Contains(testing::EndsWith(name)));
        // Taken only after Asked() has returned, since that locks the same mutex and a std::mutex
        // cannot be locked twice by one thread.
        const std::lock_guard lock(mutex);
        EXPECT_FALSE(signed_names.contains(name)) << name;
    }
}

// Each plain request goes once after its own wait, the offline flag's to the backup server, also when its countdown
// runs out; only the server time and the review flag carry a form.
TEST_F(ScriptedServer, EachPlainRequestGoesAfterItsOwnWait) {
    Serve("Android");
    // One server plays both parts. The added prefix shows up in the recorded path and tells the
    // backup server's requests from the others.
    settings::Set("game_server_backup", serving->Url("/backup"));
    Restart();
    (void)Settle([] { return false; }, 3);  // the scene's own start
    data()._game_version = 1.7f;
    DataControl::SetUUID("u1");
    const std::string base = "/rpgServer/public/index.php/index/";
    const std::string offline = "/backup" + base + "getsvroffline/IsOffAndroid";
    CloudSave& c = cloud();
    // The second row does not call anything; it leaves half a step on the countdown, so the next
    // frame runs it out and the request has to follow by itself. The wait is the time from there
    // to the request.
    const struct {
        const char* platform;
        std::function<void()> ask;
        std::string path, body;
        float wait;
    } cases[] = {
        {"Android", [&c] { c.RefreshSvrOffline(); }, offline, "", 2},
        {"Android", [&c] { c._refresh_svr_offline_cd = timing::kFixedStep / 2; }, offline, "", 2},
        {"Android", [&c] { c.GetFAQ(); }, base + "getstatic/GetFAQ", "", 0.5f},
        {"Android", [&c] { c.RefreshCurTime(); }, base + "gettime/curTime", "uuid=u1", 0},
        {"IPhone", [&c] { c.Start(c.GetSHAsyc()); }, base + "usergameinfo/GetSH", "ver=1.7", 2},
        {"Editor", [&c] { c.Start(c.GetSHAsyc()); }, base + "usergameinfo/GetSH", "ver=1.7", 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.platform << " " << test.path);
        settings::Set("platform", test.platform);
        const auto times_asked = [&] { return std::ranges::count(Asked(), test.path); };
        const auto before = times_asked();
        test.ask();
        int frames = 0;
        // Gives up one second after the expected wait, so a request that never comes ends the loop
        // and fails the check on the frame count.
        for (; frames * kFrame < test.wait + 1 && times_asked() == before; ++frames) {
            Step();
            // Lets the network finish within the frame, so that a request counts in the frame that
            // sent it. Otherwise the real time it takes to reach the server would be measured as
            // extra frames.
            AwaitNetwork(*_engine);
        }
        EXPECT_NEAR(frames * kFrame, test.wait, 3 * kFrame);
        (void)Settle([] { return false; }, 1);
        // One more second has passed since the first request was seen, so a second copy would show
        // up here.
        EXPECT_EQ(times_asked(), before + 1);
        const std::string name = test.path.substr(test.path.rfind('/') + 1);
        EXPECT_EQ(Body(name), test.body);
        const std::lock_guard lock(mutex);
        EXPECT_FALSE(signed_names.contains(name));
    }
}

// The scene's start asks for the notice, the review flag, the questions and, of the backup server, the offline flag,
// none of them signed; the check-in waits for its countdown.
TEST_F(ScriptedServer, TheSceneStartAsksForTheNoticeTheReviewFlagTheQuestionsAndTheOfflineFlag) {
    Serve("IPhone");
    settings::Set("game_server_backup", serving->Url("/backup"));
    {
        // Serve has already started a scene once, and its requests would satisfy the checks below.
        // Clearing the list leaves only those of the restart that follows.
        const std::lock_guard lock(mutex);
        asked.clear();
    }
    Restart();
    (void)Settle([] { return false; }, 3);
    const std::string base = "/rpgServer/public/index.php/index/";
    for (const std::string& path : {base + "usergameinfo/GetNoticeIOS", base + "usergameinfo/GetSH",
                                    base + "getstatic/GetFAQ", "/backup" + base + "getsvroffline/IsOffIOS"}) {
        EXPECT_THAT(Asked(), testing::Contains(path));
    }
    // Three seconds cover the two-second waits of the plain requests but are far from the 300 of
    // the check-in's countdown.
    EXPECT_THAT(Asked(), Not(testing::Contains(testing::EndsWith("UserPrepareData"))));
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(signed_names.empty());
}

// Android asks for its own notice; the editor, like iOS, for the iOS one, but for the Android offline flag. Both wait
// two seconds first.
TEST_F(ScriptedServer, TheNoticeAndTheOfflineFlagAreAskedForThePlatformAfterTwoSeconds) {
    Serve("Android");
    // Compares only the end of the path, so the group in front of the name does not matter.
    const auto asked = [this](const char* name) {
        return std::ranges::count_if(Asked(), [name](const std::string& path) { return path.ends_with(name); });
    };
    replies["GetNoticeAndroid"] = "notice for Android";
    const auto before = asked("GetNoticeAndroid");
    cloud().Start(cloud().GetNoticeAsyc());
    RunFor(1.5f);
    // One and a half seconds are still inside the two-second wait, so the count may not have
    // changed yet.
    EXPECT_EQ(asked("GetNoticeAndroid"), before);
    EXPECT_TRUE(Settle([&] { return asked("GetNoticeAndroid") > before; }));
    settings::Set("platform", "Editor");
    Run(cloud().GetNoticeAsyc());
    Run(cloud().RefreshSvrOfflineAsyc());
    // Run returns when the routine has ended, so the offline query, run second, is the last path
    // on the list.
    EXPECT_EQ(Asked().back(), "/rpgServer/public/index.php/index/getsvroffline/IsOffAndroid");
    EXPECT_GT(asked("GetNoticeIOS"), 0);
}

TEST_F(ScriptedServer, TheQuestionsSkipGapsAndStopAtTheirBound) {
    Serve();
    FAQDlg& dlg = *FAQDlg::Instance();
    // The second entry has an answer but no question and is skipped. The third moves up into its
    // place: it becomes row 1, exactly one row spacing below the first, with no gap.
    replies["GetFAQ"] = R"({"count":3,"q1":"Where?","a1":"Here.","a2":"lost","q3":"When?","a3":"Now."})";
    Run(cloud().GetFAQAsyc());
    dlg.OnClickShowFAQ();
    Step(20);
    const auto rows = dlg._faq_p->children();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Get<FAQItem>()->_question->text(), "Where?");
    EXPECT_EQ(rows[1]->Get<FAQItem>()->_answer->text(), "Now.");
    EXPECT_FLOAT_EQ(rows[0]->position.y - rows[1]->position.y, FAQDlg::kRowSpacing);

    // A count of zero, or one far beyond the bound, leaves the rows or fills them from the first thousand.
    replies["GetFAQ"] = R"({"count":0,"q1":"x","a1":"y"})";
    Run(cloud().GetFAQAsyc());
    Step();
    EXPECT_EQ(dlg._faq_p->children().size(), 2u);
    // No entry whole: the old rows stay. A count is truncated.
    replies["GetFAQ"] = R"({"count":2,"q1":"x","a2":"y"})";
    Run(cloud().GetFAQAsyc());
    Step();
    EXPECT_EQ(dlg._faq_p->children().size(), 2u);
    // Three ways to a count that is not positive: none given, a negative one, and 0.5, which is
    // cut to 0. The old rows stay in each.
    for (const char* empty :
         {R"({"q1":"x","a1":"y"})", R"({"count":-1,"q1":"x","a1":"y"})", R"({"count":0.5,"q1":"x","a1":"y"})"}) {
        replies["GetFAQ"] = empty;
        Run(cloud().GetFAQAsyc());
        Step();
        EXPECT_EQ(dlg._faq_p->children().size(), 2u) << empty;
    }
    // 2.9 is cut to 2, so the third entry is left out although it is whole.
    replies["GetFAQ"] = R"({"count":2.9,"q1":"1","a1":"1","q2":"2","a2":"2","q3":"3","a3":"3"})";
    Run(cloud().GetFAQAsyc());
    Step();
    ASSERT_EQ(dlg._faq_p->children().size(), 2u);
    EXPECT_EQ(dlg._faq_p->children()[1]->Get<FAQItem>()->_question->text(), "2");
    // The bound stops the loop after entry 1000, so entry 1001 is not read; without it a reply
    // could make the game look up two billion names in one frame. The one whole entry within the
    // bound replaces both old rows.
    replies["GetFAQ"] = R"({"count":2000000000,"q1":"One?","a1":"Yes.","q1001":"Too far","a1001":"No."})";
    Run(cloud().GetFAQAsyc());
    Step();
    ASSERT_EQ(dlg._faq_p->children().size(), 1u);
    EXPECT_EQ(dlg._faq_p->children()[0]->Get<FAQItem>()->_question->text(), "One?");

    EXPECT_TRUE(dlg._dlg->active());
    dlg.OnClickCloseFAQ();
    EXPECT_FALSE(dlg._dlg->active());
}

}  // namespace

namespace {

// Every byte of a good reply changed in turn, cut short, doubled: the reader never fails and never finds a code
// that the text does not hold.
TEST(ServerForm, MutatedRepliesReadSafely) {
    const std::string good = R"({"code":0,"count":2,"q1":"a\"b","a1":"c\\d","q2":"é","a2":"{\"x\":[1,2]}"})";
    std::vector<std::string> mutated;
    for (size_t i = 0; i < good.size(); ++i) {
        // The bytes are those that steer a JSON reader: quote, backslash, braces, colon and comma.
        // A digit, a zero byte and 0xff, which is not valid in UTF-8, are added to them.
        for (const char c : {'\0', '"', '\\', '{', '}', ':', ',', '9', '\xff'}) {
            std::string text = good;
            text[i] = c;
            mutated.push_back(text);
        }
        // For the first position this is the empty text, and the next line then gives the
        // unchanged reply.
        mutated.push_back(good.substr(0, i));
        mutated.push_back(good.substr(0, i) + good);
    }
    for (const std::string& text : mutated) {
        for (const eReplyForm form : {eReplyForm::AsReceived, eReplyForm::NoEscapedBreaks}) {
            const Json read = ServerReply::Read(text, form);
            EXPECT_TRUE(read.is_object());
            // The decoded text is thrown away; what counts is that Unescape comes back for
            // whatever a damaged reply leaves in its fields.
            for (const auto& [key, value] : read.fields()) (void)ServerReply::Unescape(value.AsString());
        }
    }
}

struct LocalServer : testing::Test {
    TempFolder folder;
    // Built after the folder whose path it gets, and destroyed before it, so the folder is still
    // there while the process ends.
    ServerProcess server{folder.path()};
};

TEST_F(LocalServer, MutatedRequestsAreAnsweredAndLeaveItServing) {
    ASSERT_GT(server.port(), 0);
    httplib::Client client(server.host());
    // A server that stopped answering shows up as a missing reply after five seconds, and the
    // ASSERT in the loop reports it.
    client.set_read_timeout(5);
    const std::string base = "/rpgServer/public/index.php/index/";
    const std::string body = SignedFormPost().Add("uuid", "u").Add("receipt", "r").Body();
    const std::string verify = CloudSave::Verify(body, ServerProcess::kKey);
    // Only the first row is right in both parts. The next five send other bodies under the first
    // body's signature, and the last four send the good body under a damaged, made-up or empty
    // one. The body with a zero byte gives its length of 7, because a plain literal would end at
    // that byte.
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {body, verify},
        {"%", verify},
        {"%G1=%4", verify},
        {"&&&==&=", verify},
        {std::string(300000, 'a'), verify},
        {std::string("uuid=\0\xff", 7), verify},
        {body, verify.substr(1)},
        {body, std::string(56, '=')},
        {body, "not base64 at all"},
        {body, ""},
    };
    for (const std::string name : {"usergameinfo/AddReceipt", "usergameinfodev/AddReceiptData", "sfzauth/dataUpload_u8",
                                   "gettime/curTime", "getstatic/GetFAQ", "nothing/Here"}) {
        for (const auto& [text, signature] : bodies) {
            const auto reply =
                client.Post(base + name, {{"verify", signature}}, text, "application/x-www-form-urlencoded");
            ASSERT_TRUE(reply) << name;
            // Decides which names must enforce the signature. For the others the test asks only
            // for a reply, since they answer plain requests or do not exist.
            const bool signed_name =
                name.find("Receipt") != std::string::npos || name.find("sfzauth") != std::string::npos;
            if (signed_name && signature != verify) {
                EXPECT_EQ(reply->status, 403) << name;
            }
            // The header is well formed here but belongs to another body, so the request may not
            // be accepted.
            if (signed_name && text != body) {
                EXPECT_NE(reply->status, 200) << name;
            }
        }
    }
    const auto time = client.Post(base + "gettime/curTime", "uuid=u", "application/x-www-form-urlencoded");
    ASSERT_TRUE(time);
    EXPECT_TRUE(Utils::IsValidTimeString(time->body));
    // Only POST is served at these names; a GET finds nothing.
    EXPECT_EQ(client.Get(base + "gettime/curTime")->status, 404);
}

}  // namespace

namespace {

// The form signed by the openssl command and sent by the curl command: the server takes it, and refuses it signed
// under another key.
TEST_F(LocalServer, TakesAFormSignedAndSentByTheCommonTools) {
    ASSERT_GT(server.port(), 0);
    const std::string body = SignedFormPost().Add("uuid", "c-1").Add("receipt", "x y").Body();
    // The shell gets the body as $1, the key as $2 and the address as $3. The -w0 keeps a line
    // break out of the header's value, --noproxy keeps curl from handing a loopback address to a
    // proxy set in the environment, and --data-binary sends the body byte for byte, as it was
    // signed.
    const auto post = [&](const std::string& key) {
        return RunProcess({"sh", "-c",
                           "v=$(printf %s \"$(printf %s \"$1\" | md5sum | cut -c1-32)\" | openssl enc -des-ecb -K "
                           "\"$(printf %s \"$2\" | od -An -tx1 | tr -d ' \\n')\" -provider legacy -provider default | "
                           "base64 -w0) && curl -s --noproxy '*' -H \"verify: $v\" --data-binary \"$1\" \"$3\"",
                           "post", body, key, server.Url("usergameinfo/AddReceipt")});
    };
    const ProcessResult taken = post(ServerProcess::kKey);
    if (taken.exit_code != 0) GTEST_SKIP() << "no openssl or curl command: " << taken.output;
    EXPECT_EQ(taken.output, R"({"code":0})");
    // curl ends normally on an HTTP error unless it is told otherwise, so the text of the refusal
    // can be read from its output.
    EXPECT_THAT(post("wrongkey").output, HasSubstr("bad signature"));
}

}  // namespace

namespace {

// The "verify" value of a body under a key, worked out by the md5sum, openssl and base64 commands; "" without them.
std::string VerifyByTools(const std::string& body, const std::string& key) {
    const ProcessResult made = RunProcess(
        {"sh", "-c",
         "printf %s \"$(printf %s \"$1\" | md5sum | cut -c1-32)\" | openssl enc -des-ecb -K \"$(printf %s \"$2\" | "
         "od -An -tx1 | tr -d ' \\n')\" -provider legacy -provider default | base64 -w0",
         "sign", body, key});
    return made.exit_code == 0 ? made.output : std::string();
}

// The reply of the curl command to a form post with that "verify" header.
ProcessResult PostByCurl(const std::string& url, const std::string& body, const std::string& verify) {
    // The body comes through standard input, where its first character has no meaning for curl.
    // Given directly to --data-binary, a body that begins with "@" would be taken for the name of
    // a file.
    return RunProcess({"sh", "-c",
                       "printf %s \"$1\" | curl -s --noproxy '*' -H \"verify: $2\" -H 'v: 1.70' "
                       "-H 'Content-Type: application/x-www-form-urlencoded' --data-binary @- \"$3\"",
                       "post", body, verify, url});
}

int CodeOf(const ProcessResult& reply) {
    const std::optional<Json> json = Json::Parse(reply.output);
    // Output that is no JSON and a reply without a code both give -1, so a 0 appears only when the
    // server has really said it.
    return json && json->Has("code") ? (*json)["code"].AsInt(-1) : -1;
}

// What the game sent, as a server on loopback received it.
struct Captured {
    std::string path, body, verify, version, content_type;
};

struct CapturingServer : CloudFrame {
    // Sets the address but does not restart the scene, so a test has to call Restart itself before
    // it sends anything.
    CapturingServer() {
        http_server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            // A header that did not come is recorded as "", which is how the tests recognise an
            // unsigned request.
            captured.push_back({request.path, request.body, request.get_header_value("verify"),
                                request.get_header_value("v"), request.get_header_value("Content-Type")});
            response.set_content(R"({"code":0,"uid":1})", "application/json");
        });
        serving.emplace(http_server);
        settings::Set("game_server", serving->Url(""));
        settings::Set("platform", "IPhone");
    }
    Captured Last() {
        const std::lock_guard lock(mutex);
        // With no request so far this is a record of empty texts, so "nothing was sent" can be
        // checked as an empty body.
        return captured.empty() ? Captured{} : captured.back();
    }

    std::mutex mutex;
    std::vector<Captured> captured;
    httplib::Server http_server;
    std::optional<Serving> serving;
};

// The bind that the account dialog sends: its body and signature as the game puts them on the line, checked with the
// common tools, and then sent by curl to the local server, which takes it; changed, under a wrong password, or
// signed under another key, it is refused.
TEST_F(CapturingServer, TheCommonToolsAgreeWithTheRequestOnTheLineAndTheServerRefusesWhatIsWrong) {
    Restart();
    data()._game_version = 1.7f;
    DataControl::SetUUID("dev-7f3a");
    Run(AccountManager::Instance()->Bind("zhang.he+1@wei.example", "Junyi9Ab"));
    const Captured bind = Last();
    ASSERT_FALSE(bind.body.empty());
    EXPECT_EQ(bind.path, "/rpgServer/public/index.php/index/usergameinfo/Bind");
    // The "+" in the address has to travel as %2B, because a bare one would be read as a space and
    // bind another address.
    EXPECT_EQ(bind.body, "uuid=dev-7f3a&email=zhang.he%2B1%40wei.example&password=Junyi9Ab");
    EXPECT_EQ(bind.version, "1.70");
    EXPECT_EQ(bind.content_type, "application/x-www-form-urlencoded");
    const std::string by_tools = VerifyByTools(bind.body, ServerProcess::kKey);
    if (by_tools.empty()) GTEST_SKIP() << "no openssl command";
    EXPECT_EQ(bind.verify, by_tools);
    EXPECT_EQ(bind.verify.size(), 56u);

    // An unsigned request carries neither header, and a field with an empty value and a negative number keep
    // their form.
    Exchange(cloud().Post(cloud().ServiceUrl("gettime/curTime"), SignedFormPost().Add("uuid", ""), eSigning::Unsigned));
    EXPECT_EQ(Last().body, "uuid=");
    EXPECT_EQ(Last().verify, "");
    EXPECT_EQ(Last().version, "");
    Exchange(cloud().Post(cloud().AccountUrl("SaveDayInfo"), SignedFormPost().Add("uid", -3).Add("x", ""),
                          eSigning::Signed));
    EXPECT_EQ(Last().body, "uid=-3&x=");
    EXPECT_EQ(Last().verify, VerifyByTools("uid=-3&x=", ServerProcess::kKey));

    // The captured bind, sent again by curl, binds the account on the local server.
    const ServerProcess server(_folder.path());
    ASSERT_GT(server.port(), 0);
    // The local server receives the captured body and signature unchanged, so its acceptance
    // covers what the game really sent, not a form rebuilt for the test.
    const ProcessResult bound = PostByCurl(server.Url("usergameinfo/Bind"), bind.body, bind.verify);
    if (bound.exit_code != 0) GTEST_SKIP() << "no curl command: " << bound.output;
    EXPECT_EQ(CodeOf(bound), 0) << bound.output;

    const auto login = [&](const std::string& password) {
        const std::string body =
            SignedFormPost().Add("email", "zhang.he+1@wei.example").Add("password", password).Body();
        return PostByCurl(server.Url("usergameinfo/Login"), body, VerifyByTools(body, ServerProcess::kKey));
    };
    const ProcessResult in = login("Junyi9Ab");
    EXPECT_EQ(CodeOf(in), 0) << in.output;
    // The device id comes back only with a successful login, so the refusals below check that it
    // is absent from their replies.
    EXPECT_THAT(in.output, HasSubstr("dev-7f3a"));
    // A wrong password, one differing in case, and none at all.
    for (const char* wrong : {"Junyi9A", "junyi9Ab", ""}) {
        const ProcessResult refused = login(wrong);
        EXPECT_NE(CodeOf(refused), 0) << wrong << ": " << refused.output;
        EXPECT_THAT(refused.output, Not(HasSubstr("dev-7f3a"))) << wrong;
    }

    // A bad signature: the body changed after signing, a signature cut short, one under another key.
    const std::string body = SignedFormPost().Add("email", "zhang.he+1@wei.example").Add("password", "Junyi9Ab").Body();
    const std::string good = VerifyByTools(body, ServerProcess::kKey);
    // In the first case the body no longer fits the signature, in the second one character of the
    // 56 is gone, and in the third the signature is well formed but made with another key.
    for (const auto& [sent, verify] : std::vector<std::pair<std::string, std::string>>{
             {body + "&x=1", good}, {body, good.substr(0, 55)}, {body, VerifyByTools(body, "otherkey")}}) {
        const ProcessResult refused = PostByCurl(server.Url("usergameinfo/Login"), sent, verify);
        EXPECT_THAT(refused.output, HasSubstr("bad signature")) << sent << " " << verify;
        EXPECT_THAT(refused.output, Not(HasSubstr("dev-7f3a")));
    }
    EXPECT_THAT(server.Log(), HasSubstr("usergameinfo/Login 403"));
    // Searching for just the beginning of the password would also find one that was logged
    // shortened.
    EXPECT_THAT(server.Log(), Not(HasSubstr("Jun")));
}

// The signing key is a setting: without one of 8 characters a signed request is not sent, and fails as a transfer
// error; an unsigned one still goes.
TEST_F(CapturingServer, WithoutAKeyOfEightCharactersNothingSignedIsSent) {
    // One key is empty, one too short at 5 characters and one too long at 9. DES takes a key of
    // exactly 8 bytes, and a longer one is refused, not cut.
    for (const char* key : {"", "short", "ninechars"}) {
        settings::Set("game_server_sign_key", key);
        Restart();
        const ServerReply reply = Exchange(
            cloud().Post(cloud().AccountUrl("Login"), SignedFormPost().Add("password", "p"), eSigning::Signed));
        EXPECT_FALSE(reply.ok()) << key;
        // The error names the setting, so whoever reads it knows what to set.
        EXPECT_THAT(reply.error, HasSubstr("game_server_sign_key")) << key;
        EXPECT_TRUE(Last().body.empty()) << key;
    }
    // The key of nine characters is still set here, which shows that only signed requests depend
    // on it.
    EXPECT_TRUE(Exchange(cloud().Post(cloud().ServiceUrl("gettime/curTime"), {}, eSigning::Unsigned)).ok());
}

// An https address must show a certificate that the system trusts: a self-made one, even on loopback, is a transfer
// error, and the handler never sees the request.
TEST_F(CloudFrame, AnHttpsServerWithACertificateNobodyVouchesForIsNotTalkedTo) {
    const std::string cert = _folder.path() + "/cert.pem", key = _folder.path() + "/key.pem";
    // The certificate names the loopback host among its alternative names, so the host matches and
    // only the lack of a trusted issuer can cause the refusal. The -nodes option leaves the key
    // without a passphrase, as the server has to load it unattended.
    const ProcessResult made =
        RunProcess({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                    "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    if (made.exit_code != 0) GTEST_SKIP() << "no openssl command: " << made.output;
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    std::atomic<int> reached = 0;
    tls.Post(".*", [&reached](const httplib::Request&, httplib::Response& response) {
        ++reached;
        response.set_content(R"({"code":0})", "application/json");
    });
    const Serving serving(tls);
    settings::Set("game_server", serving.Url("", "https"));
    Restart();
    const ServerReply reply = Exchange(
        cloud().Post(cloud().AccountUrl("Login"), SignedFormPost().Add("password", "secret"), eSigning::Signed));
    EXPECT_FALSE(reply.ok());
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_THAT(reply.error, HasSubstr("certificate"));
    // The connection ends during the handshake, before any HTTP is sent, so the password in the
    // form has not left the game.
    EXPECT_EQ(reached, 0);
}

}  // namespace

namespace {

// Two bound accounts whose cloud saves were made in another order than their accounts: neither account's e-mail and
// password open the other's save, for writing or for reading, by its device id or by its number.
TEST_F(LocalServer, OneAccountNeverReachesAnothersSave) {
    ASSERT_GT(server.port(), 0);
    httplib::Client client(server.host());
    // Signs each form properly, so a refusal is about the account and not the signature. A status
    // other than 200, or a body that is no JSON, becomes an empty object, for which the helper
    // below gives -1; "not 0" thus covers each kind of refusal.
    const auto post = [&](const std::string& name, const SignedFormPost& form) {
        const auto reply = client.Post("/rpgServer/public/index.php/index/usergameinfo/" + name,
                                       {{"verify", CloudSave::Verify(form.Body(), ServerProcess::kKey)}}, form.Body(),
                                       "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? Json::Parse(reply->body).value_or(Json::MakeObject())
                                             : Json::MakeObject();
    };
    const auto code = [](const Json& reply) { return reply.Has("code") ? reply["code"].AsInt(-1) : -1; };
    struct Player {
        std::string uuid, email, password;
        int uid = 0;  // the save's number, as the user record's upload gives it
    };
    Player guan{"dev-guan", "guan@shu.cn", "Yunchang1"}, zhang{"dev-zhang", "zhang@shu.cn", "Yide22"};
    // Takes the form by value, so the e-mail and password are added to a copy and the caller's
    // form stays as it was.
    const auto with = [](const Player& who, SignedFormPost form) {
        return form.Add("email", who.email).Add("password", who.password);
    };

    // Zhang's save is made before either account, so its number and the account numbers differ.
    zhang.uid =
        post("SaveUserInfo",
             SignedFormPost().Add("uuid", zhang.uuid).Add("save_type", 0).Add("save_v", 3).Add("gold", "777"))["uid"]
            .AsInt();
    ASSERT_GT(zhang.uid, 0);
    // The accounts are bound in the opposite order to the saves: zhang has the earlier save and
    // the later account. A server that took an account's number for a save's number would hand
    // each player the other's data in the checks below.
    for (const Player* who : {&guan, &zhang}) {
        ASSERT_EQ(
            code(post("Bind",
                      SignedFormPost().Add("uuid", who->uuid).Add("email", who->email).Add("password", who->password))),
            0);
    }
    const Json guan_user = post(
        "SaveUserInfo",
        with(guan, SignedFormPost().Add("uuid", guan.uuid).Add("save_type", 0).Add("save_v", 5).Add("gold", "555")));
    ASSERT_EQ(code(guan_user), 0);
    // The number of the first player's save is known only now, because that save is made after
    // both accounts.
    guan.uid = guan_user["uid"].AsInt();
    for (const Player* who : {&guan, &zhang}) {
        ASSERT_EQ(
            code(post(
                "SaveHero",
                with(*who,
                     SignedFormPost().Add("uid", who->uid).Add("heroindex", 0).Add("lv", who == &guan ? "40" : "30")))),
            0);
    }

    // Each with the other's save: its user record, a hero, the day record, by device id and by number.
    for (const auto& [who, other] : {std::pair{&guan, &zhang}, std::pair{&zhang, &guan}}) {
        SCOPED_TRACE(who->email);
        // The save_v of 99 is above the 3 and 5 already stored, so a refusal cannot be put down to
        // an outdated save.
        EXPECT_NE(
            code(post(
                "SaveUserInfo",
                with(
                    *who,
                    SignedFormPost().Add("uuid", other->uuid).Add("save_type", 0).Add("save_v", 99).Add("gold", "1")))),
            0);
        EXPECT_NE(code(post("SaveHero",
                            with(*who, SignedFormPost().Add("uid", other->uid).Add("heroindex", 0).Add("lv", "1")))),
                  0);
        EXPECT_NE(code(post("SaveDayInfo", with(*who, SignedFormPost().Add("uid", other->uid).Add("day", "1")))), 0);
        const Json user = post("LoadUserInfo", with(*who, SignedFormPost().Add("uuid", other->uuid)));
        EXPECT_NE(code(user), 0);
        // A failing code is not enough; the reply may not carry the other player's data beside it.
        EXPECT_FALSE(user.Has("gold"));
        const Json hero =
            post("LoadHeroInfo", with(*who, SignedFormPost().Add("uuid", other->uuid).Add("heroindex", 0)));
        EXPECT_NE(code(hero), 0);
        EXPECT_FALSE(hero.Has("lv"));
        EXPECT_NE(code(post("LoadDayInfo", with(*who, SignedFormPost().Add("uid", other->uid)))), 0);
        // Its own e-mail with the other's password, too.
        EXPECT_NE(
            code(post(
                "LoadUserInfo",
                SignedFormPost().Add("uuid", who->uuid).Add("email", who->email).Add("password", other->password))),
            0);
    }

    // Each still has its own save as it left it.
    for (const Player* who : {&guan, &zhang}) {
        const Json user = post("LoadUserInfo", with(*who, SignedFormPost().Add("uuid", who->uuid)));
        EXPECT_EQ(code(user), 0) << who->email;
        EXPECT_EQ(user["gold"].AsLong(), who == &guan ? 555 : 777) << who->email;
        const Json hero = post("LoadHeroInfo", with(*who, SignedFormPost().Add("uuid", who->uuid).Add("heroindex", 0)));
        EXPECT_EQ(hero["lv"].AsInt(), who == &guan ? 40 : 30) << who->email;
    }
}

}  // namespace
