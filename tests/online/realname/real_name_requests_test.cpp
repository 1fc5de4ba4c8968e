/*
 * Drives the real-name dialog and the session reports against a loopback server that records what
 * it receives and answers as told. A check runs from the typed fields through ChenMiUI to
 * RealNameRequests and the server; an accepted pair is then stored in ChenMiDataManager and a tip
 * is shown. The session reports start from an event of CloudSave or a direct call and go to the
 * second address. The fixture also gathers the log, so the tests can see that names, numbers and
 * session ids stay out of it.
 */
#include "online/realname/real_name_requests.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "core/test_bed.h"
#include "online/frame/cloud_save.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/told_server.h"
#include "platform/base/log.h"
#include "platform/store/store.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/input_field.h"
#include "support/game_test.h"
#include "support/loopback.h"

namespace {

constexpr char kBase[] = "/rpgServer/public/index.php/index/";
constexpr char kAdult[] = "990000198001010012";

// The real-name dialog against a game server on loopback that answers its two addresses as told.
class RealNameRequestsTest : public GameTest {
protected:
    using Received = ToldServer::Received;

    RealNameRequestsTest() {
        settings::Set("game_server", _server.Url());
        // The environment outlives the fixture, so the destructor takes this back before other
        // tests of the process run.
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        settings::Set("language", "zh");
        // Connected before any request is made, so a name or number written at any point of a test
        // is caught.
        logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { _log += line + "\n"; });
    }
    ~RealNameRequestsTest() override { unsetenv("LC_ALL"); }

    static RealNameRequests& requests() { return *RealNameRequests::Instance(); }
    static ChenMiUI& entry() { return *ChenMiUI::Instance(); }

    // Tests that never call this rely on the server's first answer, which the game takes as an
    // acceptance.
    void Answer(int status, std::string body) { _server.Tell(status, std::move(body)); }
    // Taking also empties the record, so a test that loops can count the requests of each round
    // alone.
    std::vector<Received> TakeReceived() { return _server.TakeReceived(); }
    void Settle() {
        // The answer must arrive before the frames run, as they give the dialog, the tips and the
        // waiting panel time to follow it.
        AwaitNetwork(*_engine);
        Step(3);
    }

    // Types into the entry dialog and confirms, as the player does.
    void Confirm(const std::string& name, const std::string& sfz) {
        entry().ShowEditInfo();
        Step();
        entry()._realname->SetText(name);
        entry()._shenfenzheng->SetText(sfz);
        entry().OnClickConfirmEditInfo();
        Settle();
    }

    ToldServer _server{std::string(kBase) + "sfzauth/checksfz_u8", std::string(kBase) + "sfzauth/dataUpload_u8"};
    std::string _log;
};

TEST_F(RealNameRequestsTest, TheCheckSendsTheTypedPairSignedAndAnAcceptanceRegisters) {
    Confirm("张三", kAdult);
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, std::string(kBase) + "sfzauth/checksfz_u8");
    // The name travels as percent-encoded UTF-8, three bytes for each of its two characters.
    EXPECT_EQ(received[0].body, "uuid=" + DataControl::GetUUID() + "&realname=%E5%BC%A0%E4%B8%89&sfz=" + kAdult);
    // The signature covers the body exactly as sent, encoding and field order included, so a
    // change to either changes it too.
    EXPECT_EQ(received[0].verify, CloudSave::Verify(received[0].body, settings::Get("game_server_sign_key")));

    EXPECT_EQ(ChenMiDataManager::GetShenFenZheng(), kAdult);
    EXPECT_EQ(ChenMiDataManager::GetRealName(), "张三");
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_realname_done")});
    EXPECT_FALSE(entry().showing());
    EXPECT_EQ(_log.find(kAdult), std::string::npos) << _log;
    EXPECT_EQ(_log.find("张三"), std::string::npos) << _log;
}

TEST_F(RealNameRequestsTest, AnyOtherAnswerIsARefusalAndATransferErrorAnswersNothing) {
    const struct {
        int status;
        const char* body;
        bool tip;  // the refusal's
    } cases[] = {
        {200, R"({"code":1})", true}, {200, R"({"code":"0"})", true}, {200, R"({"info":"ok"})", true},
        {200, "<html>garbage", true}, {500, R"({"code":0})", false},
    };
    // The code must be the number 0: the text "0", a missing code and a body that is no JSON are
    // all refusals with a tip. The last case does carry 0, but under status 500 it counts as no
    // answer, so there is neither tip nor acceptance.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Answer(c.status, c.body);
        Confirm("张三", kAdult);
        EXPECT_EQ(TakeReceived().size(), 1u);
        EXPECT_EQ(TakeTips(),
                  c.tip ? std::vector<std::string>{text::Get("tip_realname_failed")} : std::vector<std::string>{});
        EXPECT_TRUE(ChenMiDataManager::GetShenFenZheng().empty());
        EXPECT_FALSE(ChenMiDataManager::HasBirthDay());
        EXPECT_TRUE(entry().showing()) << "the player may try again";
        EXPECT_FALSE(Utils::Instance()->_wait_dlg->active());
        // The dialog stays open after a refusal, so it is closed here for the next round to open
        // it afresh.
        entry().CloseEditInfo();
    }
    EXPECT_EQ(_log.find(kAdult), std::string::npos) << _log;
}

TEST_F(RealNameRequestsTest, TheTextsGoAsTypedUnderTheWaitingPanelOnEveryBuild) {
    // The caller checks the name and number; the request sends even empty or padded texts, channel build or not.
    settings::Set("platform", "Android");
    for (const eAndroidPlatform channel : {eAndroidPlatform::Tap, eAndroidPlatform::XiaoMi}) {
        SCOPED_TRACE(static_cast<int>(channel));
        TestBed::Instance()->_android_platform = channel;
        // Called directly, because the dialog would stand between these texts and the request.
        requests().CheckSFZ("", " 123 ");
        Step();  // the panel pops up at the end of the frame
        EXPECT_TRUE(Utils::Instance()->_wait_dlg->active()) << "while the check runs";
        Settle();
        EXPECT_FALSE(Utils::Instance()->_wait_dlg->active());
        const auto received = TakeReceived();
        ASSERT_EQ(received.size(), 1u);
        const std::string head = "uuid=" + DataControl::GetUUID() + "&realname=&sfz=";
        ASSERT_EQ(received[0].body.substr(0, head.size()), head);
        const std::string sfz = received[0].body.substr(head.size());
        // Both usual form encodings of a space are accepted; what matters is that neither space
        // was trimmed.
        EXPECT_TRUE(sfz == "%20123%20" || sfz == "+123+") << sfz;
    }
}

TEST_F(RealNameRequestsTest, TwoChecksAtOnceSendTwiceAndEachAnswersWithItsOwnTexts) {
    std::vector<std::tuple<bool, std::string, std::string>> answers;
    requests()._checked.Connect(*this, [&answers](bool suc, const std::string& name, const std::string& sfz) {
        answers.emplace_back(suc, name, sfz);
    });
    // The second check starts before the first is answered, so texts kept in one shared place
    // would give both answers the pair "B", "222".
    requests().CheckSFZ("A", "111");
    requests().CheckSFZ("B", "222");
    Settle();
    EXPECT_EQ(TakeReceived().size(), 2u);
    // The two replies may arrive in either order, so the answers are sorted before they are
    // compared.
    std::ranges::sort(answers);
    EXPECT_EQ(answers,
              (std::vector<std::tuple<bool, std::string, std::string>>{{true, "A", "111"}, {true, "B", "222"}}));
}

TEST_F(RealNameRequestsTest, SessionReportsCarryOneIdForTheRun) {
    CloudSave& cloud = *CloudSave::Instance();
    // Each report is its own request, and two sent at once may arrive either way round: one at a time.
    for (const bool start : {true, true, false}) {
        // The report is set off by the event, as in the game, and not by calling the upload
        // itself.
        cloud._session_report_due.Emit(start);
        Settle();
        EXPECT_FALSE(Utils::Instance()->_wait_dlg->active()) << "a report goes without the waiting panel";
    }
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 3u);
    const std::string id = requests().GetSessionId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(std::ranges::all_of(id, [](char c) { return std::isdigit(c) || std::isupper(c); })) << id;
    const std::string prefix = "uuid=" + DataControl::GetUUID() + "&sessionID=" + id + "&actionType=";
    // A start is sent as 0 and an end as 1, the reverse of what the flag's own value suggests.
    EXPECT_EQ(received[0].body, prefix + "0");
    EXPECT_EQ(received[1].body, prefix + "0");
    EXPECT_EQ(received[2].body, prefix + "1");
    EXPECT_EQ(_log.find(id), std::string::npos) << "the session id is not logged";

    Restart();
    EXPECT_NE(requests().GetSessionId(), id) << "a new run, a new id";
}

TEST_F(RealNameRequestsTest, OnlyThePlainAndroidBuildAndIOSReport) {
    const struct {
        const char* platform;
        eAndroidPlatform channel;
        bool sends;
    } cases[] = {
        {"Android", eAndroidPlatform::Tap, true},
        {"Android", eAndroidPlatform::XiaoMi, false},
        {"IPhone", eAndroidPlatform::Tap, true},
        {"Editor", eAndroidPlatform::Tap, false},
    };
    // The channel decides only on Android, where XiaoMi sends nothing; the Editor sends nothing
    // even with the channel that reports on Android.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        settings::Set("platform", c.platform);
        TestBed::Instance()->_android_platform = c.channel;
        requests().UploadDataU8(true);
        Settle();
        EXPECT_EQ(TakeReceived().size(), c.sends ? 1u : 0u);
    }
}

TEST_F(RealNameRequestsTest, RandomTextsAreDigitsAndCapitals) {
    EXPECT_EQ(RealNameRequests::getRandomString(0), "");
    // A negative length counts as zero and must not reach a string size, where it would turn into
    // a huge unsigned number.
    EXPECT_EQ(RealNameRequests::getRandomString(-3), "");
    const std::string a = RealNameRequests::getRandomString(32), b = RealNameRequests::getRandomString(32);
    // With 36 possible signs in 32 places, two equal texts by chance are no practical concern.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
}

}  // namespace
