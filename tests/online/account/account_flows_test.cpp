// The account dialogs as the player fills them, against a game server on loopback that answers as told and keeps
// what it was sent; and once through the local server itself.
#include "online/account/account_manager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "core/sound_manager.h"
#include "core/test_bed.h"
#include "online/checkin/check_in_call.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/told_server.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/input_field.h"
#include "story/title_control.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"
#include "support/taps.h"
#include "support/title_setup.h"
#include "ui/theme/parts.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kAccountPath[] = "/rpgServer/public/index.php/index/usergameinfo";

// What both account fixtures need: the cloud save's upload and download that the dialogs ask for are tested with
// it; here only the asking is seen.
class AccountTest : public GameTest {
protected:
    // The instance is looked up on each call, so after Restart it is the one of the newly built
    // scene.
    static AccountManager& accounts() { return *AccountManager::Instance(); }

    void SetUp() override {
        GameTest::SetUp();
        Isolate();
    }
    static void Isolate() {
        // Assigning empty signals drops the handlers the scene has connected, so a bind or login
        // asks for a transfer without starting one. Tests that call Restart and then watch these
        // requests call Isolate again, because the new scene connects its handlers anew.
        accounts()._download_asked = {};
        accounts()._upload_asked = {};
    }
    void Settle() {
        // The network work has to end first; the three frames after it let the waiting coroutine
        // take up the answer and change the dialogs, the tips and the store before a test looks at
        // them.
        AwaitNetwork(*_engine);
        Step(3);
    }
};

// Runs the account dialogs against a ToldServer. A test tells the answer with Answer, drives a
// dialog through its handlers, lets Settle carry the exchange through, and then compares the tips,
// the dialogs, the stored account and the requests from TakeReceived. The fixture also gathers the
// log, so that tests can look for passwords and device ids in it.
class AccountFlows : public AccountTest {
protected:
    using Received = ToldServer::Received;

    AccountFlows() {
        // Set in the constructor, which GoogleTest runs before SetUp, so the scene is already
        // built with the address of this server.
        settings::Set("game_server", _server.Url());
        logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { _log += line + "\n"; });
    }

    // The told answer serves each request until another is told; tests that send the same form
    // twice or try several requests in a row rely on it.
    void Answer(std::string body, int status = 200) { _server.Tell(status, std::move(body)); }
    // Taking also empties the list, so a count covers the requests since the last call. Some tests
    // call it just to drop the requests of an earlier part.
    std::vector<Received> TakeReceived() { return _server.TakeReceived(); }

    // Fills the inputs as typed and taps the confirm button.
    static void Fill(std::initializer_list<std::pair<Ref<InputField> AccountManager::*, const char*>> inputs) {
        // The inputs are named by member pointers and not by references, so the field is read from
        // the manager that is current at the time of the call.
        for (const auto& [field, text] : inputs) (accounts().*field)->SetText(text);
    }
    void BindFilled(const char* email, const char* password1, const char* password2) {
        Fill({{&AccountManager::_input_regist_email, email},
              {&AccountManager::_input_regist_password1, password1},
              {&AccountManager::_input_regist_password2, password2}});
        // The handler is called directly. Settle follows even when the form is refused, so a
        // request sent by mistake would have arrived before the test counts.
        accounts().OnClickRegistBindAcount();
        Settle();
    }
    void LoginFilled(const char* email, const char* password) {
        Fill({{&AccountManager::_input_login_email, email}, {&AccountManager::_input_login_password, password}});
        accounts().OnClickLogin();
        Settle();
    }
    static bool Waiting() { return Utils::Instance()->_wait_dlg->active(); }
    static void StoreAccount(const std::string& email, const std::string& password, int uid) {
        // Reading the device id makes one if the store has none. The gate looks for it as well as
        // for the e-mail and the password, so an account stored without it would not count as
        // bound.
        DataControl::GetUUID();
        DataControl::SetEmail(email);
        DataControl::SetPassword(password);
        DataControl::SetUID(uid);
    }

    // The title tapped and held by a gate that does nothing, as while a dialog of the gate is open.
    static void TitleWaits() {
        TitleControl& title = *TitleControl::Instance();
        // The title's own account check is replaced before the tap, so the tap stops at the
        // waiting state and the test can call the gate itself at the moment it chooses.
        title._check_account = [] {};
        BringBackTitle();
        title.OnClickTitle();
        // A fatal assertion in a helper leaves just the helper; the calling test goes on.
        ASSERT_TRUE(title.WaitingRealPlayGame());
    }
    // How often play begins from now on, in this scene.
    std::shared_ptr<int> CountPlays() {
        // The handler shares ownership of the counter, so the count outlives whichever of the two,
        // test variable or handler, goes first. The signal belongs to the current title, so this
        // has to be called after Restart and not before it.
        auto plays = std::make_shared<int>(0);
        TitleControl::Instance()->_play_began.Connect(*this, [plays] { ++*plays; });
        return plays;
    }

    // The pattern takes the last part of the path as the request's name: a post to the account
    // path followed by /Bind is received under the name "Bind". The \w* lets the controller's name
    // carry a suffix before the slash.
    ToldServer _server{std::string(kAccountPath) + R"(\w*/(\w+))"};
    std::string _log;
};

TEST_F(AccountFlows, TheFormRulesTestInTheirOrderAndShowTheFirstFailure) {
    // The e-mail rule looks at single characters and not at the shape of an address: "abc" and
    // "@@@" pass, made of letters and signs the rule admits, while a space, a plus sign or a
    // Chinese character fails.
    const struct {
        const char* email;
        bool passes;
        const char* tip;
    } emails[] = {
        {"abc", true, nullptr},
        {"zhao.yun-1_x@shu.cn", true, nullptr},
        {"A-z_0.9@X", true, nullptr},
        {"@@@", true, nullptr},
        {"", false, "tip_email_password_not_empty"},
        {"zhao yun@shu.cn", false, "tip_email_only_zifu_shuzi"},
        {"赵云@shu.cn", false, "tip_email_only_zifu_shuzi"},
        {"zhao+1@shu.cn", false, "tip_email_only_zifu_shuzi"},
        // Only the first bad character is told.
        {"ab!c#d", false, "tip_email_only_zifu_shuzi"},
    };
    for (const auto& c : emails) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(AccountManager::CheckEmailValid(c.email), c.passes);
        // Taking the tips empties them, so each row sees its own tip alone, and a row that passes
        // must have raised none.
        EXPECT_EQ(TakeTips(), c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>{});
    }
    // The rules run in this order: not empty, equal to the repeat, 6 to 20 characters long,
    // letters and digits only. The length counts UTF-16 units: "abcd" with the rare character is 4
    // + 2 = 6 units, long enough, and fails on the character itself, while the 19 characters
    // before it in the last row make 19 + 2 = 21 and fail on the length.
    const struct {
        const char *first, *second;
        bool check_2, passes;
        const char* tip;
    } passwords[] = {
        {"", "", false, false, "tip_email_password_not_empty"},
        // An empty password is told before the two differ.
        {"", "abc", true, false, "tip_email_password_not_empty"},
        // The comparison comes before the length.
        {"abc", "abd", true, false, "tip_2password_not_equal"},
        {"abc", "abd", false, false, "tip_password_length_error"},
        {"abcdef", "", false, true, nullptr},
        {"abcde", "abcde", true, false, "tip_password_length_error"},
        {"abcdefghij0123456789", "", false, true, nullptr},
        {"abcdefghij0123456789x", "", false, false, "tip_password_length_error"},
        {"abc!def", "abc!def", true, false, "tip_password_only_zifu_shuzi"},
        {"abc def", "", false, false, "tip_password_only_zifu_shuzi"},
        {"Yunzi123", "yunzi123", true, false, "tip_2password_not_equal"},
        // Lengths are counted in characters, and a character beyond the first 65,536 counts twice.
        {"赵云子龙", "赵云子龙", true, false, "tip_password_length_error"},
        {"赵云子龙常山人", "", false, false, "tip_password_only_zifu_shuzi"},
        {"abcd𠀀", "", false, false, "tip_password_only_zifu_shuzi"},
        {"abcdefghij012345678𠀀", "", false, false, "tip_password_length_error"},
    };
    for (const auto& c : passwords) {
        SCOPED_TRACE(c.first);
        // The repeat counts just when check_2 is set: "abcdef" with an empty second text passes
        // without it.
        EXPECT_EQ(AccountManager::CheckPasswordValid(c.first, c.second, c.check_2), c.passes);
        EXPECT_EQ(TakeTips(), c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>{});
    }
}

TEST_F(AccountFlows, TheGateOpensTheBindDialogByTheAccountsState) {
    AccountManager& a = accounts();
    // No device id (the first request of a run makes one): the bind dialog, with the button that plays on without
    // an account.
    store::Delete("uuid");
    a.CheckAcountInfo();
    Step();
    EXPECT_TRUE(a._regist_bind_dlg->active());
    EXPECT_TRUE(a._regist_quickgame_btn->active());
    EXPECT_FALSE(a._regist_cancel_btn->active());
    EXPECT_FALSE(DataControl::HaveUUID()) << "the gate makes no device id";
    // Closed by hand, so that an active dialog after the next check can come from that check
    // alone.
    a._regist_bind_dlg->SetActive(false);

    // A device id without an account: the bind dialog can be cancelled.
    DataControl::GetUUID();
    a.CheckAcountInfo();
    Step();
    // The two ways out exclude each other: with a device id the dialog shows the cancel button,
    // without one the button that plays on.
    EXPECT_TRUE(a._regist_bind_dlg->active());
    EXPECT_TRUE(a._regist_cancel_btn->active());
    EXPECT_FALSE(a._regist_quickgame_btn->active());
    a._regist_bind_dlg->SetActive(false);

    // Bound: no dialog.
    StoreAccount("zhao@shu.cn", "Yunzi123", 3);
    a.CheckAcountInfo();
    Step();
    EXPECT_FALSE(a._regist_bind_dlg->active());
    // Covers all three states: the gate decides from the store and asks the server nothing.
    EXPECT_THAT(TakeReceived(), IsEmpty());
}

TEST_F(AccountFlows, ACutOffDownloadFoundAtTheGateIsWipedAndTheTitleComesBack) {
    StoreAccount("zhao@shu.cn", "Yunzi123", 3);
    store::Set("gold", 123456);
    // The flag stands in the store while a download runs. Found set at the gate, it means the
    // download never came to its end, so the store may hold part of one save and part of another.
    DataControl::SetLogining(true);
    TitleControl::_skip_title = true;
    // A Ref turns false once its object is destroyed, which shows below that the scene was
    // rebuilt. The manager behind it is gone by then, so the later calls go through accounts().
    Ref<AccountManager> before = &accounts();
    before->CheckAcountInfo();
    Step(3);
    // Nothing of the partial store lives on, in the store or in memory: the scene was built again.
    EXPECT_TRUE(DataControl::GetEmail().empty());
    EXPECT_TRUE(DataControl::GetPassword().empty());
    EXPECT_FALSE(store::Has("gold"));
    EXPECT_FALSE(DataControl::IsLogining());
    EXPECT_FALSE(TitleControl::_skip_title);
    EXPECT_FALSE(before) << "the scene was not reloaded";
    // The next tap at the gate opens the bind dialog.
    accounts().CheckAcountInfo();
    Step();
    EXPECT_TRUE(accounts()._regist_bind_dlg->active());
}

TEST_F(AccountFlows, ABindSendsItsFormOnlyWithConsentAndActsOnEachCode) {
    AccountManager& a = accounts();
    a.ShowBind(true);
    Step();
    // Without the consent tick nothing goes.
    BindFilled("zhao@shu.cn", "Yunzi123", "Yunzi123");
    EXPECT_THAT(TakeReceived(), IsEmpty());
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_agree_to_play")});
    // One tap is enough for all the binds below, because the tick stays when the dialog is closed
    // or opened again.
    a.OnClickCheckYinSi();

    // Code 1 shows a tip and code 2 the prompt that leads to the login. An unknown code, an answer
    // without a code, a text that is no JSON and an HTTP error end quietly, and the status counts
    // before the body: a 500 with code 0 stores nothing.
    const struct {
        int status;
        const char* answer;
        const char* tip;
        bool prompt;
    } refusals[] = {
        {200, R"({"code":1})", "tip_invalid_information", false},
        {200, R"({"code":2})", nullptr, true},
        {200, R"({"code":5})", nullptr, false},
        {200, R"({"info":"x"})", nullptr, false},
        {200, "<html>", nullptr, false},
        {500, R"({"code":0})", nullptr, false},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.answer);
        Answer(c.answer, c.status);
        BindFilled("zhao@shu.cn", "Yunzi123", "Yunzi123");
        ASSERT_EQ(TakeReceived().size(), 1u);
        EXPECT_EQ(TakeTips(), c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>{});
        EXPECT_EQ(a._tip_login_dlg->active(), c.prompt);
        EXPECT_TRUE(a._regist_bind_dlg->active()) << "the player may try again";
        EXPECT_FALSE(Waiting());
        EXPECT_TRUE(DataControl::GetEmail().empty());
        EXPECT_TRUE(DataControl::GetPassword().empty());
        // The prompt would otherwise still be open for the next row, whose check expects it
        // closed.
        a._tip_login_dlg->SetActive(false);
    }

    int uploads = 0, changes = 0;
    // Counts requests of type 0 alone, so an upload asked with another type would leave the count
    // at 0 and fail the test.
    a._upload_asked.Connect(*this, [&](int type) { uploads += type == 0; });
    a._account_changed.Connect(*this, [&] { ++changes; });
    Answer(R"({"code":0,"uid":17})");
    BindFilled("zhao@shu.cn", "Yunzi123", "Yunzi123");
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, "Bind");
    // The body is form-encoded, hence %40 for the at sign, and its fields stand in a fixed order:
    // device id, e-mail, password.
    EXPECT_EQ(received[0].body, "uuid=" + DataControl::GetUUID() + "&email=zhao%40shu.cn&password=Yunzi123");
    EXPECT_EQ(DataControl::GetEmail(), "zhao@shu.cn");
    EXPECT_EQ(DataControl::GetPassword(), "Yunzi123");
    EXPECT_EQ(DataControl::GetUID(), 17);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(changes, 1) << "outside the title the options screen is told";
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_bind_success")});
    EXPECT_FALSE(a._regist_bind_dlg->active());

    // A bind answered with uid 0 keeps the stored account number.
    a.ShowBind(true);
    Answer(R"({"code":0,"uid":0})");
    BindFilled("zhao@shu.cn", "Yunzi123", "Yunzi123");
    EXPECT_EQ(DataControl::GetUID(), 17);
    // The log has been gathered since the fixture was made, so this covers the refused binds as
    // well as the accepted ones.
    EXPECT_THAT(_log, Not(HasSubstr("Yunzi123")));
}

// Unticked, the form is still tested first, and its first failure is all that is told.
TEST_F(AccountFlows, TheBindFormIsTestedBeforeTheConsentTick) {
    AccountManager& a = accounts();
    a.ShowBind(true);
    Step();
    // The passwords differ in both rows, so the first row shows that the e-mail is tested before
    // them. The second shows that a refused password ends the tap before the consent tip could be
    // added.
    const struct {
        const char *email, *password1, *password2, *tip;
    } cases[] = {
        {"a b", "abc", "abd", "tip_email_only_zifu_shuzi"},
        {"a@b.c", "abc", "abd", "tip_2password_not_equal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        BindFilled(c.email, c.password1, c.password2);
        EXPECT_EQ(TakeTips(), std::vector{text::Get(c.tip)});
    }
    EXPECT_THAT(TakeReceived(), IsEmpty());
}

// The consent tick flips with each tap and outlives the form's clearing when the dialog opens again.
TEST_F(AccountFlows, TheConsentTickFlipsWithEachTapAndStaysWhenTheFormOpensAgain) {
    AccountManager& a = accounts();
    a.ShowBind(true);
    Step();
    // Reads the mark the player sees. The manager keeps its own flag beside it, so the test
    // compares both after each step to catch one changing without the other.
    const auto ticked = [&a] { return a._yinsi_check->Get<theme::Selectable>()->selected(); };
    ASSERT_FALSE(a._is_yinsi_checked);
    // Taps the control by its name through the interface, so the connection from button to handler
    // is tested too.
    ASSERT_TRUE(Click("regist_yinsi"));
    EXPECT_TRUE(a._is_yinsi_checked);
    EXPECT_TRUE(ticked());
    Fill({{&AccountManager::_input_regist_email, "zhao@shu.cn"},
          {&AccountManager::_input_regist_password1, "Yunzi123"},
          {&AccountManager::_input_regist_password2, "Yunzi123"}});
    // The inputs were filled before this call, so their empty texts afterwards show that opening
    // the dialog clears them.
    a.ShowBind(false);
    Step();
    EXPECT_EQ(a._input_regist_email->text(), "");
    EXPECT_EQ(a._input_regist_password1->text(), "");
    EXPECT_EQ(a._input_regist_password2->text(), "");
    EXPECT_TRUE(a._is_yinsi_checked);
    EXPECT_TRUE(ticked());
    ASSERT_TRUE(Click("regist_yinsi"));
    EXPECT_FALSE(a._is_yinsi_checked);
    EXPECT_FALSE(ticked());
}

TEST_F(AccountFlows, TheTakenAddressPromptLeadsToALoginThatOnlyGoesBackToRegistering) {
    AccountManager& a = accounts();
    a.ShowBind(false);
    a.OnClickCheckYinSi();
    // One answer for both binds below: the taken address brings up the prompt each time, first to
    // be left and then to be followed.
    Answer(R"({"code":2})");
    BindFilled("zhao@shu.cn", "Yunzi123", "Yunzi123");
    ASSERT_TRUE(a._tip_login_dlg->active());
    // Leaving the prompt leaves the bind dialog open.
    a.TipLogin_Cancel();
    EXPECT_FALSE(a._tip_login_dlg->active());
    EXPECT_TRUE(a._regist_bind_dlg->active());
    BindFilled("zhao@shu.cn", "Yunzi123", "Yunzi123");
    ASSERT_TRUE(a._tip_login_dlg->active());
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_TRUE(DataControl::GetEmail().empty());

    // Old texts are put in before the login opens, so that the empty inputs below prove the
    // clearing and not just a fresh dialog.
    Fill({{&AccountManager::_input_login_email, "old@x.y"}, {&AccountManager::_input_login_password, "oldpw1"}});
    std::vector<std::string>& sounds = Sounds();
    a.TipLogin_GoToLogin();
    Step();
    EXPECT_THAT(sounds, ElementsAre("PopWindow"));
    EXPECT_EQ(a._input_login_email->text(), "");
    EXPECT_EQ(a._input_login_password->text(), "");
    EXPECT_FALSE(a._tip_login_dlg->active());
    EXPECT_FALSE(a._regist_bind_dlg->active());
    EXPECT_TRUE(a._login_dlg->active());
    // A login reached from the prompt has one way out, back to registering; the cancel button
    // stays hidden.
    EXPECT_TRUE(a._login_goto_regist_btn->active());
    EXPECT_FALSE(a._login_cancel_btn->active());
    a.OnClickLoginGoToRegist();
    Step();
    EXPECT_FALSE(a._login_dlg->active());
    EXPECT_TRUE(a._regist_bind_dlg->active());
    EXPECT_TRUE(a._input_regist_email->text().empty());
}

TEST_F(AccountFlows, ALoginStoresTheAccountAndDownloadsOrWaitsForTheNotice) {
    AccountManager& a = accounts();
    std::vector<std::pair<bool, bool>> downloads;
    // Records both flags of each download request in order, so a test can check how often one was
    // asked and with which flags.
    a._download_asked.Connect(*this, [&](bool password, bool skip) { downloads.emplace_back(password, skip); });

    // A login always tells its failure: an answer without a code or one that is no JSON gets the
    // same tip as code 1. A bind with such an answer stays silent.
    const struct {
        const char* answer;
        const char* tip;
    } refusals[] = {
        {R"({"code":1})", "tip_login_error"},
        {R"({"code":10})", "tip_login_toomuch"},
        {R"({"uid":4})", "tip_login_error"},
        {"garbage", "tip_login_error"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.answer);
        a.ShowLogin(true);
        Answer(c.answer);
        LoginFilled("zhao@shu.cn", "Yunzi123");
        EXPECT_EQ(TakeReceived().size(), 1u);
        EXPECT_EQ(TakeTips(), std::vector{text::Get(c.tip)});
        EXPECT_TRUE(DataControl::GetEmail().empty());
        EXPECT_TRUE(a._login_dlg->active());
        // The flag blocks further taps while a login runs, so it has to be cleared after a refusal
        // too, or the button would stay dead.
        EXPECT_FALSE(a._login_ing);
    }
    // An old version: the update dialog, or where there is none, the same tip.
    Answer(R"({"code":9,"uid":4})");
    a.ShowLogin(true);
    LoginFilled("zhao@shu.cn", "Yunzi123");
    EXPECT_THAT(TakeTips(), IsEmpty());
    ASSERT_TRUE(a._tip_update_dlg);
    EXPECT_TRUE(a._tip_update_dlg->active());
    a._tip_update_dlg->SetActive(false);
    // The reference is taken out to stand for a scene without an update dialog; the object itself
    // stays, and the reference is put back below.
    const Ref<Object> update = std::exchange(a._tip_update_dlg, nullptr);
    LoginFilled("zhao@shu.cn", "Yunzi123");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_login_error")});
    a._tip_update_dlg = update;
    EXPECT_EQ(DataControl::GetUID(), 0) << "nothing is stored";
    // Drops the six requests of the refused logins, four from the table and two with code 9, so
    // that the next count is about the double tap alone.
    TakeReceived();

    // A second tap while one runs sends nothing more.
    Answer(R"({"code":0,"uuid":"dev-elsewhere","uid":0,"tip_toomuch":1})");
    // LoginFilled would settle after its tap and let the first login finish. Here both taps must
    // fall before any frame runs.
    Fill({{&AccountManager::_input_login_email, "zhao@shu.cn"}, {&AccountManager::_input_login_password, "Yunzi123"}});
    a.OnClickLogin();
    a.OnClickLogin();
    Settle();
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, "Login");
    EXPECT_EQ(received[0].body, "email=zhao%40shu.cn&password=Yunzi123&platform=0");
    // The device id of the answer replaces this device's own, and the account is stored at once.
    // Just the download waits for the notice.
    EXPECT_EQ(DataControl::GetUUID(), "dev-elsewhere");
    EXPECT_EQ(DataControl::GetUID(), 0);
    EXPECT_EQ(DataControl::GetEmail(), "zhao@shu.cn");
    EXPECT_EQ(DataControl::GetPassword(), "Yunzi123");
    EXPECT_TRUE(a._tip_logintoomuch_dlg->active());
    EXPECT_THAT(downloads, IsEmpty()) << "nothing comes down before the notice is confirmed";
    a.OnClickConfirmLoadAll();
    // The confirm asks for the download with the same two flags as a login that brings no notice.
    EXPECT_THAT(downloads, ElementsAre(std::pair{true, true}));
    EXPECT_FALSE(a._tip_logintoomuch_dlg->active());
    // Neither the password nor the device id that came back is logged.
    EXPECT_THAT(_log, Not(HasSubstr("Yunzi123")));
    EXPECT_THAT(_log, Not(HasSubstr("dev-elsewhere")));
}

TEST_F(AccountFlows, TheChannelsLoginOrBindDownloadsUnlessJustBoundOrTooMany) {
    AccountManager& a = accounts();
    std::vector<std::pair<bool, bool>> downloads;
    a._download_asked.Connect(*this, [&](bool password, bool skip) { downloads.emplace_back(password, skip); });
    // Two flags of the answer decide what follows an accepted login. tip_toomuch shows the notice
    // and holds the download back, just_bind means there is nothing to fetch, and with both set
    // the notice still shows. Code 9 gets the plain login tip here, where the e-mail login opens
    // the update dialog.
    const struct {
        const char* answer;
        const char* tip;
        bool stored, download, notice;
    } cases[] = {
        {R"({"code":0,"uuid":"dev-9","uid":3})", nullptr, true, true, false},
        {R"({"code":0,"uid":3,"just_bind":1})", nullptr, true, false, false},
        {R"({"code":0,"uid":3,"tip_toomuch":1})", nullptr, true, false, true},
        {R"({"code":0,"uid":3,"tip_toomuch":1,"just_bind":1})", nullptr, true, false, true},
        {R"({"code":10})", "tip_login_toomuch", false, false, false},
        {R"({"code":9})", "tip_login_error", false, false, false},
        {R"({"just_bind":1})", "tip_login_error", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Emptied for each row, so that a refused answer can be told from one that stored the
        // account again.
        DataControl::SetEmail("");
        DataControl::SetPassword("");
        Answer(c.answer);
        // Start runs the coroutine on the manager as the game does. ChannelPassword gives the
        // shared password of the settings, which is then stored like a typed one.
        a.Start(a.LoginOrBindAsyc("tap-778", AccountManager::ChannelPassword()));
        Settle();
        EXPECT_EQ(TakeReceived().size(), 1u);
        EXPECT_EQ(TakeTips(), c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>{});
        EXPECT_EQ(DataControl::GetEmail(), c.stored ? "tap-778" : "");
        EXPECT_EQ(DataControl::GetPassword(), c.stored ? settings::Get("channel_account_password") : "");
        // The second flag is false here and true after the e-mail login, so the two downloads can
        // be told apart.
        const std::vector<std::pair<bool, bool>> wanted =
            c.download ? std::vector{std::pair{true, false}} : std::vector<std::pair<bool, bool>>{};
        // The exchange hands over the list and leaves an empty one, so each row starts without the
        // requests of the row before.
        EXPECT_EQ(std::exchange(downloads, {}), wanted);
        EXPECT_EQ(a._tip_logintoomuch_dlg->active(), c.notice);
        EXPECT_FALSE(a._tip_update_dlg->active()) << "no update case here";
        a._tip_logintoomuch_dlg->SetActive(false);
    }
    EXPECT_THAT(_log, Not(HasSubstr(settings::Get("channel_account_password"))));
}

TEST_F(AccountFlows, APasswordChangeChecksBothFormsAndStoresTheNewOneOnlyWhenAccepted) {
    AccountManager& a = accounts();
    StoreAccount("zhao@shu.cn", "Yunzi123", 5);
    // The dialog is opened anew for each try, which empties its three inputs, and then filled.
    // Filling before opening would send empty texts.
    const auto change = [&](const char* old_password, const char* new1, const char* new2) {
        a.ShowChangePasswordDlg();
        Fill({{&AccountManager::_input_modify_pass, old_password},
              {&AccountManager::_input_modify_newpass1, new1},
              {&AccountManager::_input_modify_newpass2, new2}});
        a.OnClickConfirmModifyPassword();
        Settle();
    };
    // The form itself is in order here: six or more letters and digits and a matching repeat. What
    // fails is the new password being the same as the old one.
    change("Yunzi123", "Yunzi123", "Yunzi123");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_modify_cannot_equal")});
    // The old password has five characters, while the new one is too short and differs from its
    // repeat. The length tip shows that the old one came first, since the new pair would have
    // given the tip about differing passwords.
    change("Yunzi", "bad", "worse");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_password_length_error")}) << "the old one is tested first";
    EXPECT_THAT(TakeReceived(), IsEmpty());

    Answer(R"({"code":3})");
    change("Yunzi124", "Zilong456", "Zilong456");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_orig_password_wrong")});
    EXPECT_TRUE(a._modify_pass_dlg->active());
    EXPECT_EQ(DataControl::GetPassword(), "Yunzi123");
    // The body says code 0, but the HTTP status is an error, so the stored password stays and the
    // dialog remains open without a tip.
    Answer(R"({"code":0})", 500);
    change("Yunzi123", "Zilong456", "Zilong456");
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_TRUE(a._modify_pass_dlg->active());
    EXPECT_EQ(DataControl::GetPassword(), "Yunzi123");
    TakeReceived();

    Answer(R"({"code":0})");
    change("Yunzi123", "Zilong456", "Zilong456");
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    // The request carries both passwords, the stored account number and the e-mail. The new
    // password goes into the store after the server has accepted it.
    EXPECT_EQ(received[0].body, "uid=5&email=zhao%40shu.cn&password=Yunzi123&newpassword=Zilong456");
    EXPECT_EQ(DataControl::GetPassword(), "Zilong456");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_modify_success")});
    EXPECT_FALSE(a._modify_pass_dlg->active());
}

TEST_F(AccountFlows, TheChangeDialogOpensEmptyAndTestsTheNewPasswordWithItsRepeat) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    // Typed in before the dialog opens, so the empty texts below are the work of
    // ShowChangePasswordDlg.
    Fill({{&AccountManager::_input_modify_pass, "old111"},
          {&AccountManager::_input_modify_newpass1, "new222"},
          {&AccountManager::_input_modify_newpass2, "new222"}});
    a.ShowChangePasswordDlg();
    Step();
    EXPECT_EQ(a._input_modify_pass->text(), "");
    EXPECT_EQ(a._input_modify_newpass1->text(), "");
    EXPECT_EQ(a._input_modify_newpass2->text(), "");
    EXPECT_TRUE(a._modify_pass_dlg->active());

    // The middle row turns on the underscore, which an e-mail may have and a password may not; the
    // last is longer than twenty characters.
    const struct {
        const char *new1, *new2, *tip;
    } refusals[] = {
        // The repeat is compared before the length is looked at.
        {"abc", "abd", "tip_2password_not_equal"},
        {"new_pass1", "new_pass1", "tip_password_only_zifu_shuzi"},
        {"aaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaa", "tip_password_length_error"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.new1);
        Fill({{&AccountManager::_input_modify_pass, "abc123"},
              {&AccountManager::_input_modify_newpass1, c.new1},
              {&AccountManager::_input_modify_newpass2, c.new2}});
        a.OnClickConfirmModifyPassword();
        Settle();
        EXPECT_EQ(TakeTips(), std::vector{text::Get(c.tip)});
        // Refused by the form, so the waiting panel must not have been left on.
        EXPECT_FALSE(Waiting());
    }
    EXPECT_THAT(TakeReceived(), IsEmpty());

    // An answer without a code changes nothing.
    Answer(R"({"info":"x"})");
    Fill({{&AccountManager::_input_modify_pass, "abc123"},
          {&AccountManager::_input_modify_newpass1, "newPass2"},
          {&AccountManager::_input_modify_newpass2, "newPass2"}});
    a.OnClickConfirmModifyPassword();
    Settle();
    EXPECT_EQ(TakeReceived().size(), 1u);
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(DataControl::GetPassword(), "abc123");
    EXPECT_TRUE(a._modify_pass_dlg->active());
}

TEST_F(AccountFlows, AResetStoresThePasswordOnlyForThisDevicesOwnAccount) {
    AccountManager& a = accounts();
    StoreAccount("zhao@shu.cn", "Yunzi123", 5);
    a.ShowLogin(true);
    // Opening the reset dialog copies this text, so the player need not type the e-mail twice.
    a._input_login_email->SetText("guan@shu.cn");
    const auto reset = [&](const char* sfz, const char* new1, const char* new2) {
        a._reset_password_sfz->SetText(sfz);
        a._reset_password_newpassword->SetText(new1);
        a._reset_password_newpassword_confirm->SetText(new2);
        a.OnClickConfirmResetPassword();
        Settle();
    };
    a.ShowResetPassword();
    EXPECT_EQ(a._reset_password_email->text(), "guan@shu.cn") << "taken from the login dialog";
    // Seven characters, one short of the eight the field needs, so nothing is sent.
    reset("1231002", "Fresh111", "Fresh111");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_resetpassword_sfz8")});
    EXPECT_THAT(TakeReceived(), IsEmpty());

    // Codes 1 and 2 have tips of their own; any other refusal in the table shows its number after
    // a common text. The number is cut to a whole one, so 7.9 is told as 7.
    const struct {
        const char* answer;
        std::string tip;
    } refusals[] = {
        {R"({"code":1})", text::Get("tip_resetpassword_no_email")},
        {R"({"code":2})", text::Get("tip_resetpassword_sfz_wrong")},
        {R"({"code":7})", text::Get("tip_resetpassword_failed") + "7"},
        {R"({"code":7.9})", text::Get("tip_resetpassword_failed") + "7"},
        {R"({"code":12})", text::Get("tip_resetpassword_failed") + "12"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.answer);
        Answer(c.answer);
        reset("1231002X", "Fresh111", "Fresh111");
        EXPECT_EQ(TakeTips(), std::vector{c.tip});
        EXPECT_TRUE(a._reset_password_dlg->active());
    }
    TakeReceived();

    // Another account's reset leaves this device's password alone.
    Answer(R"({"code":0})");
    reset("1231002X", "Fresh111", "Fresh111");
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    // The reset sends no account number and no old password: the e-mail and the eight characters
    // of the ID number stand in for them.
    EXPECT_EQ(received[0].body, "email=guan%40shu.cn&sfz=1231002X&newpassword=Fresh111");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_modify_success")});
    EXPECT_FALSE(a._reset_password_dlg->active());
    EXPECT_EQ(DataControl::GetPassword(), "Yunzi123");

    // This device's own account takes the new password.
    a.ShowResetPassword();
    // Typed after opening, because opening writes the login dialog's e-mail over this field. The
    // stored password changes just when this e-mail equals the stored one.
    a._reset_password_email->SetText("zhao@shu.cn");
    reset("1231002X", "Fresh222", "Fresh222");
    EXPECT_EQ(DataControl::GetPassword(), "Fresh222");
    EXPECT_EQ(DataControl::GetEmail(), "zhao@shu.cn");
}

TEST_F(AccountFlows, AResetTestsTheEmailThenThePasswordThenTheIdFieldAndSendsTheTextsAsTyped) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    // These two are filled before the dialog opens, to show that it keeps them and replaces the
    // e-mail alone.
    a._reset_password_sfz->SetText("1231002X");
    a._reset_password_newpassword->SetText("pass123");
    a._input_login_email->SetText("me@x.cn");
    a.ShowResetPassword();
    Step();
    EXPECT_TRUE(a._reset_password_dlg->active());
    EXPECT_EQ(a._reset_password_sfz->text(), "1231002X") << "only the e-mail is refreshed";
    EXPECT_EQ(a._reset_password_newpassword->text(), "pass123");

    const auto reset = [&](const char* email, const char* new1, const char* new2, const char* sfz) {
        Fill({{&AccountManager::_reset_password_email, email},
              {&AccountManager::_reset_password_newpassword, new1},
              {&AccountManager::_reset_password_newpassword_confirm, new2},
              {&AccountManager::_reset_password_sfz, sfz}});
        a.OnClickConfirmResetPassword();
        Settle();
    };
    // The rows break several rules at once to fix the order. In the first the e-mail and the
    // seven-character ID field are both wrong and the e-mail is told; in the second the
    // five-character password comes before the same ID field. The third has nine characters, so
    // the field wants exactly eight.
    const struct {
        const char *email, *password, *sfz, *tip;
    } refusals[] = {
        {"me @x.cn", "pass123", "1234567", "tip_email_only_zifu_shuzi"},
        {"me@x.cn", "pass1", "1234567", "tip_password_length_error"},
        {"me@x.cn", "pass123", "123456789", "tip_resetpassword_sfz8"},
        {"", "pass123", "12345678", "tip_email_password_not_empty"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.email + std::string(" ") + c.sfz);
        reset(c.email, c.password, c.password, c.sfz);
        EXPECT_EQ(TakeTips(), std::vector{text::Get(c.tip)});
    }
    EXPECT_THAT(TakeReceived(), IsEmpty());

    Answer(R"({"code":1})");
    reset("me@x.cn", "pass123", "pass123", " 231002X");
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    // The fields are decoded before the comparison, so the check does not depend on how the body
    // writes a space.
    httplib::Params fields;
    httplib::detail::parse_query_text(received[0].body, fields);
    EXPECT_EQ(fields.find("sfz")->second, " 231002X") << "eight characters, the space among them";
    TakeTips();

    // An answer without a code, one that is no JSON and a transfer error only end the waiting.
    for (auto [status, answer] : {std::pair{200, "{}"}, {200, "not json"}, {500, R"({"code":0})"}}) {
        SCOPED_TRACE(answer);
        Answer(answer, status);
        reset("me@x.cn", "pass123", "pass123", "1231002X");
        EXPECT_EQ(TakeReceived().size(), 1u);
        EXPECT_THAT(TakeTips(), IsEmpty());
        EXPECT_FALSE(Waiting());
        EXPECT_TRUE(a._reset_password_dlg->active());
        // After each of the three answers the stored password is still the old one, although the
        // last body says code 0.
        EXPECT_EQ(DataControl::GetPassword(), "abc123");
    }
}

TEST_F(AccountFlows, TheEmailLookupTestsTheIdFieldFirstAndShowsTheServersAnswer) {
    AccountManager& a = accounts();
    a.ShowCheckEmail();
    // Seven characters, then nine units, since the rare character counts as two (7 + 2), then nine
    // Chinese characters. No frame is needed between tap and check, because the form is refused
    // within the tap itself.
    for (const char* sfz : {"1231002", "1231002𠀀", "一二三四五六七八九"}) {
        a._check_email_sfz->SetText(sfz);
        a.OnClickConfirmeCheckEmail();
        EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_resetpassword_sfz8")}) << sfz;
    }
    // With the ID field accepted, the tip about the empty order number shows that the next rule
    // has been reached.
    a._check_email_sfz->SetText("一二三四五六七八");
    a.OnClickConfirmeCheckEmail();
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_checkemail_order")}) << "eight characters, though more bytes";
    a._check_email_sfz->SetText("1231002X");
    a.OnClickConfirmeCheckEmail();
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_checkemail_order")});
    EXPECT_THAT(TakeReceived(), IsEmpty());

    a._check_email_order->SetText("order-42");
    Answer(R"({"code":0,"email":"zhao@shu.cn"})");
    a.OnClickConfirmeCheckEmail();
    Settle();
    // The answer goes into the dialog's own result text and not into a tip, so the dialog stays
    // open for another try.
    EXPECT_EQ(a._check_email_result->text(), text::Format("ui_found_email_success", "zhao@shu.cn"));
    Answer(R"({"code":1,"info":"no such order"})");
    a.OnClickConfirmeCheckEmail();
    Settle();
    EXPECT_EQ(a._check_email_result->text(), text::Format("ui_found_email_failed", "no such order"));
    EXPECT_TRUE(a._check_email_dlg->active());
    const auto received = TakeReceived();
    // Two lookups reached the server; the five refused taps before them left no request.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, "order=order-42&sfz=1231002X");
}

TEST_F(AccountFlows, ALookupAnswerWithoutItsTextShowsItEmptyAndOneWithoutACodeLeavesTheResult) {
    AccountManager& a = accounts();
    a.ShowCheckEmail();
    a._check_email_order->SetText("20260101ABC");
    a._check_email_sfz->SetText("1231002X");
    // The code picks which field is shown, whatever else the answer holds: 0 takes the e-mail,
    // another code takes the info. A field that is missing shows as an empty text in the same
    // sentence.
    const struct {
        const char* answer;
        std::string result;
    } answers[] = {
        {R"({"code":0,"email":"hero@mail.com","info":"ok"})", text::Format("ui_found_email_success", "hero@mail.com")},
        {R"({"code":3,"email":"hero@mail.com","info":"no order"})", text::Format("ui_found_email_failed", "no order")},
        {R"({"code":3})", text::Format("ui_found_email_failed", "")},
        {R"({"code":0})", text::Format("ui_found_email_success", "")},
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(c.answer);
        Answer(c.answer);
        a.OnClickConfirmeCheckEmail();
        Settle();
        EXPECT_EQ(a._check_email_result->text(), c.result);
        EXPECT_FALSE(Waiting());
        EXPECT_TRUE(a._check_email_dlg->active());
    }
    for (auto [status, answer] : {std::pair{200, R"({"email":"a@b.c"})"}, {500, R"({"code":0})"}}) {
        SCOPED_TRACE(answer);
        // A marker text: if the answer wrote anything at all, even an empty result, it would be
        // gone.
        a._check_email_result->SetText("previous");
        Answer(answer, status);
        a.OnClickConfirmeCheckEmail();
        Settle();
        EXPECT_EQ(a._check_email_result->text(), "previous");
        EXPECT_THAT(TakeTips(), IsEmpty());
        EXPECT_FALSE(Waiting());
    }
}

TEST_F(AccountFlows, EachAccountRequestShowsTheWaitingPanelUntilItsAnswer) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    // The deletion compares the typed characters with this number before it sends anything, so
    // without it the last of the four requests would never go out.
    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    // An unimportant refusal for all four requests; the test looks at the panel alone, and code 5
    // neither changes the password nor starts the deletion's wipe.
    Answer(R"({"code":5})");
    const std::function<void()> requests[] = {
        [&] {
            Fill({{&AccountManager::_input_modify_pass, "oldPass1"},
                  {&AccountManager::_input_modify_newpass1, "newPass2"},
                  {&AccountManager::_input_modify_newpass2, "newPass2"}});
            a.OnClickConfirmModifyPassword();
        },
        [&] {
            Fill({{&AccountManager::_reset_password_email, "me@x.cn"},
                  {&AccountManager::_reset_password_newpassword, "pass123"},
                  {&AccountManager::_reset_password_newpassword_confirm, "pass123"},
                  {&AccountManager::_reset_password_sfz, "1231002X"}});
            a.OnClickConfirmResetPassword();
        },
        [&] {
            Fill({{&AccountManager::_check_email_order, "20260101ABC"},
                  {&AccountManager::_check_email_sfz, "1231002X"}});
            a.OnClickConfirmeCheckEmail();
        },
        [&] { a.Start(a.UnregAccount("1231002X")); },
    };
    for (const auto& request : requests) {
        request();
        // One frame is enough for the panel to show, while Settle, which takes in the answer,
        // comes after the check.
        Step();
        EXPECT_TRUE(Waiting());
        Settle();
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(TakeReceived().size(), 1u);
        TakeTips();
    }
}

TEST_F(AccountFlows, DeletionSendsTheWholeNumberOnlyOnAMatchAndEndsWithAnEmptyStore) {
    AccountManager& a = accounts();
    StoreAccount("zhao@shu.cn", "Yunzi123", 5);
    ChenMiDataManager::SetShenFenZheng("1002X");
    a.Start(a.UnregAccount("1002X"));
    Settle();
    EXPECT_THAT(TakeReceived(), IsEmpty()) << "a stored number under eight characters matches nothing";
    EXPECT_FALSE(Waiting());

    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    // The comparison is exact, so a small x does not match the stored X and nothing is sent.
    a.Start(a.UnregAccount("1231002x"));
    Settle();
    EXPECT_THAT(TakeReceived(), IsEmpty());
    EXPECT_FALSE(Waiting());

    Answer(R"({"code":1,"info":"no"})");
    a.Start(a.UnregAccount("1231002X"));
    Settle();
    EXPECT_EQ(TakeTips(), std::vector<std::string>{"no"});
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(DataControl::GetEmail(), "zhao@shu.cn");

    Answer(R"({"code":0})");
    a.Start(a.UnregAccount("1231002X"));
    Settle();
    const auto received = TakeReceived();
    ASSERT_EQ(received.size(), 2u);
    // The player typed eight characters, but the request carries the whole stored number, with the
    // account number, e-mail and password. It is the second request, since the refused one before
    // it was sent as well.
    EXPECT_EQ(received[1].body, "uid=5&email=zhao%40shu.cn&sfz=11010519491231002X&password=Yunzi123");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_unreg_success")});
    // At 1.2 seconds the success tip is up and the store is still whole. The second run brings the
    // time to about 2.4 seconds, past both the wipe and the quit.
    RunFor(1.2f);
    EXPECT_FALSE(application::Quitting());
    EXPECT_EQ(DataControl::GetEmail(), "zhao@shu.cn");
    RunFor(1.2f);
    EXPECT_TRUE(application::Quitting());
    EXPECT_FALSE(DataControl::HaveUUID());
    EXPECT_TRUE(DataControl::GetEmail().empty());
    EXPECT_TRUE(ChenMiDataManager::GetShenFenZheng().empty());
    EXPECT_THAT(_log, Not(HasSubstr("1231002X")));
    EXPECT_THAT(_log, Not(HasSubstr("Yunzi123")));
}

TEST_F(AccountFlows, DeletionMatchesTheTypedCharactersAgainstTheStoredNumbersLastEight) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    // The stored number ends in 1231002X. The first row types the eight characters that end one
    // place earlier, so a search anywhere in the number would wrongly match. An empty number
    // matches nothing, and a number of exactly eight characters is compared whole.
    const struct {
        const char *stored, *typed;
        bool sent;
    } cases[] = {
        {"11010519491231002X", "91231002", false},
        {"", "12345678", false},
        {"12345678", "12345678", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ChenMiDataManager::SetShenFenZheng(c.stored);
        a.Start(a.UnregAccount(c.typed));
        Settle();
        const auto received = TakeReceived();
        ASSERT_EQ(received.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            httplib::Params fields;
            httplib::detail::parse_query_text(received[0].body, fields);
            EXPECT_EQ(fields.find("sfz")->second, c.stored);
        }
        EXPECT_FALSE(Waiting());
        EXPECT_FALSE(application::Quitting());
        TakeTips();
    }
}

TEST_F(AccountFlows, ARefusedDeletionShowsOnlyTheServersInfoAndKeepsTheStore) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    // Set to true so that a change would show: an accepted deletion sets it back to false when it
    // quits.
    TitleControl::_skip_title = true;
    for (auto [status, answer] : {std::pair{200, R"({"code":4})"}, {200, "{}"}, {500, R"({"code":0})"}}) {
        SCOPED_TRACE(answer);
        Answer(answer, status);
        a.Start(a.UnregAccount("1231002X"));
        Settle();
        // Longer than the two seconds an accepted deletion takes to quit, so a wipe that was
        // wrongly started would have shown by now.
        RunFor(2.5f);
        const auto received = TakeReceived();
        // Counted by name, so a request of another kind within these seconds would not disturb the
        // count.
        EXPECT_EQ(std::ranges::count(received, "UnregAccount", &Received::name), 1);
        EXPECT_THAT(TakeTips(), IsEmpty());
        EXPECT_FALSE(Waiting());
        EXPECT_FALSE(application::Quitting());
        EXPECT_EQ(DataControl::GetEmail(), "hero@mail.com");
        EXPECT_TRUE(TitleControl::_skip_title);
    }
}

TEST_F(AccountFlows, ARefusedDeletionShowsTheServersInfoAsItCame) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    // The reply's texts are read raw: an escape stays as its characters, backslash and all.
    Answer(R"({"code":4,"info":"\u8d26"})");
    a.Start(a.UnregAccount("1231002X"));
    Settle();
    // The tip holds six characters, the backslash, the u and the four digits, and not the one
    // character they stand for in JSON.
    EXPECT_EQ(TakeTips(), std::vector<std::string>{R"(\u8d26)"});
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(DataControl::GetEmail(), "hero@mail.com");
}

TEST_F(AccountFlows, AnAcceptedDeletionWipesTheStoreAtOneAndAHalfSecondsAndQuitsHalfASecondLater) {
    AccountManager& a = accounts();
    StoreAccount("hero@mail.com", "abc123", 10086);
    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    TitleControl::_skip_title = true;
    Answer(R"({"code":0})");
    a.Start(a.UnregAccount("1231002X"));
    Settle();
    EXPECT_THAT(_log, HasSubstr("UnregAccount success"));
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_unreg_success")});
    // Falls between the two moments: the wipe comes at 1.5 seconds and the quit at 2.0, so the
    // store is empty while the application still runs.
    RunFor(1.6f);
    EXPECT_TRUE(DataControl::GetEmail().empty()) << "wiped before the quit";
    EXPECT_FALSE(application::Quitting());
    EXPECT_TRUE(TitleControl::_skip_title);
    // Brings the time to 2.1 seconds. The skip flag is cleared with the quit and not with the
    // wipe, which the check before this one shows.
    RunFor(0.5f);
    EXPECT_TRUE(application::Quitting());
    EXPECT_FALSE(TitleControl::_skip_title);
}

TEST_F(AccountFlows, TheOptionsScreensDeletionChecksThePasswordAndTheStoredIdNumberThenAsksTheServer) {
    StoreAccount("zhao@shu.cn", "Yunzi123", 5);
    ChenMiDataManager::SetShenFenZheng("11010519491231002X");
    OptionControl& options = *OptionControl::Instance();
    // The first row has the wrong password with the right ID characters, the second the reverse,
    // so each check is seen failing alone. The third passes both, and its tip is the server's own
    // text.
    const struct {
        const char *password, *sfz;
        const char* tip;
        bool sent;
    } cases[] = {
        {"Yunzi124", "1231002X", "tip_orig_password_wrong", false},
        {"Yunzi123", "1231002Y", "tip_resetpassword_sfz8", false},
        {"Yunzi123", "1231002X", nullptr, true},
    };
    // A refusal, so that the row that is sent does not delete the account and end the application.
    Answer(R"({"code":1,"info":"refused"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sfz);
        options.OnClickZhuXiao();
        Step();
        options._unreg_password->SetText(c.password);
        options._unreg_sfz8->SetText(c.sfz);
        options.OnClickConfirmZhuXiao();
        Settle();
        const auto received = TakeReceived();
        ASSERT_EQ(received.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(TakeTips(), std::vector<std::string>{c.tip ? text::Get(c.tip) : "refused"});
        if (c.sent) {
            EXPECT_EQ(received[0].name, "UnregAccount");
        }
    }
}

TEST_F(AccountFlows, EveryPasswordInputDrawsItsTextMasked) {
    // The dialogs of the accounts and of the options screen, each with a text typed in.
    constexpr std::string_view kPasswords[] = {"regist_password1", "regist_password2", "login_password",
                                               "modify_pass",      "modify_newpass1",  "modify_newpass2",
                                               "reset_newpass1",   "reset_newpass2",   "unreg_password"};
    constexpr char kTyped[] = "Secret77";
    size_t masked = 0;
    // The dialogs are closed here, and the search has to find the inputs inside them all the same;
    // the count at the end would notice if it did not.
    for (InputField* field : scene::Root().GetAllBelow<InputField>(true)) {
        const std::string& name = field->object().name;
        field->SetText(kTyped);
        bool shown = false;
        // An input draws its text through labels below it, so a label that holds the typed text
        // means it can be read on the screen.
        for (const Label* label : field->object().GetAllBelow<Label>(true)) {
            shown = shown || label->text().find(kTyped) != std::string::npos;
        }
        const bool password = std::ranges::find(kPasswords, name) != std::end(kPasswords);
        // Tested in both directions: a password input must hide the text, and any other input must
        // show it.
        EXPECT_EQ(shown, !password) << name;
        masked += password;
        // Emptied again so that the typed text does not stay behind in the input.
        field->SetText("");
    }
    EXPECT_EQ(masked, std::size(kPasswords)) << "a password input is missing or renamed";
}

TEST_F(AccountFlows, TheSyncDialogsLoginIsFilledAndCanBeLeft) {
    AccountManager& a = accounts();
    StoreAccount("tap-778", "chLocal2024", 5);
    for (const bool channel : {false, true}) {
        SCOPED_TRACE(channel);
        // The first pass stands for the Tap channel, where the player has to type the password,
        // and the second for XiaoMi, where the stored one is filled in.
        TestBed::Instance()->_android_platform = channel ? eAndroidPlatform::XiaoMi : eAndroidPlatform::Tap;
        CheckInCall::Instance()->OnClickConfirmSyncSave();
        Step();
        ASSERT_TRUE(a._login_dlg->active());
        EXPECT_EQ(a._input_login_email->text(), "tap-778");
        EXPECT_EQ(a._input_login_password->text(), channel ? "chLocal2024" : "");
        for (const Label* label : a._input_login_password->object().GetAllBelow<Label>(true)) {
            EXPECT_THAT(label->text(), Not(HasSubstr("chLocal"))) << "the shared channel password is drawn masked";
        }
        EXPECT_TRUE(a._login_cancel_btn->active());
        a.CancelLogin();
        EXPECT_FALSE(a._login_dlg->active());
    }
}

TEST_F(AccountFlows, TheOptionsScreensRealNameButtonsOpenTheEntry) {
    OptionControl& options = *OptionControl::Instance();
    ChenMiUI& entry = *ChenMiUI::Instance();
    // Emits the two signals directly, which stand for the options screen's two buttons; both must
    // lead to the same entry.
    for (Signal<>* button : {&options._real_name_asked, &options._edit_info_asked}) {
        button->Emit();
        Step(2);
        EXPECT_TRUE(entry.showing());
        // Closed again in each pass, so that the second signal has to open the entry by itself.
        entry.CloseEditInfo();
        Step();
        EXPECT_FALSE(entry.showing());
    }
}

TEST_F(AccountFlows, TheOrderLookupIsOfferedOnAndroidOnly) {
    const struct {
        const char* platform;
        bool shown;
    } cases[] = {
        {"Android", true},
        {"IPhone", false},
        {"Editor", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        settings::Set("platform", c.platform);
        // The platform is set before the scene is rebuilt, so the manager that shows the login has
        // started under it.
        Restart();
        accounts().ShowLogin(true);
        Step();
        EXPECT_EQ(accounts()._forget_email_btn->active(), c.shown);
    }
}

TEST_F(AccountFlows, TheDevelopmentHooksBindAsTypedAndLogInTheTestIdentityOfTheSettings) {
    AccountManager& a = accounts();
    a.ShowBind(true);
    // No form rules and no trimming.
    Fill({{&AccountManager::_input_regist_email, " a b"}, {&AccountManager::_input_regist_password1, "x"}});
    Answer(R"({"code":1})");
    // The e-mail has spaces, the password is one character long, the repeat is empty and the
    // consent is not ticked, yet the request goes out.
    a.TestBind();
    Settle();
    auto received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, "Bind");
    // Form encoding writes each space as a plus sign, so the leading one proves that nothing was
    // trimmed.
    EXPECT_EQ(received[0].body, "uuid=" + DataControl::GetUUID() + "&email=+a+b&password=x");

    settings::Set("account_test_user", "dev-user-9");
    settings::Set("account_test_password", "devPass99");
    // just_bind keeps the accepted login from asking for a download.
    Answer(R"({"code":0,"uid":12,"just_bind":1})");
    a.TestLoginOrBind();
    Settle();
    received = TakeReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, "LoginOrBind");
    EXPECT_EQ(received[0].body, "uuid=" + DataControl::GetUUID() + "&email=dev-user-9&password=devPass99&platform=0");
    EXPECT_EQ(DataControl::GetEmail(), "dev-user-9");
    EXPECT_EQ(DataControl::GetUID(), 12);

    // With no password in the settings there is no test identity, and the hook sends nothing.
    settings::Set("account_test_password", "");
    a.TestLoginOrBind();
    Settle();
    EXPECT_THAT(TakeReceived(), IsEmpty());
}

TEST_F(AccountFlows, TheGateWantsBothTheEmailAndThePasswordBeforePlayBegins) {
    AccountManager& a = accounts();
    const struct {
        const char *email, *password;
        bool plays;
    } cases[] = {
        {"a@b.c", "", false},
        {"", "abc123", false},
        {"a@b.c", "abc123", true},
    };
    std::vector<std::string>& sounds = Sounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + "/" + c.password);
        Restart();
        Isolate();
        TitleWaits();
        StoreAccount(c.email, c.password, 42);
        // Cleared after the title has been tapped, so that the count below holds the sounds of the
        // gate alone.
        sounds.clear();
        const auto plays = CountPlays();
        a.CheckAcountInfo();
        Step();
        EXPECT_EQ(*plays, c.plays ? 1 : 0);
        EXPECT_EQ(accounts()._regist_bind_dlg->active(), !c.plays);
        if (!c.plays) {
            EXPECT_TRUE(accounts()._regist_cancel_btn->active());
            EXPECT_FALSE(accounts()._regist_quickgame_btn->active());
        }
        EXPECT_EQ(std::ranges::count(sounds, "PopWindow"), c.plays ? 0 : 1);
        EXPECT_EQ(DataControl::GetEmail(), c.email);
        EXPECT_EQ(DataControl::GetUID(), 42);
    }
}

TEST_F(AccountFlows, LeavingTheBindDialogStartsPlayOnlyWhileTheTitleWaits) {
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting);
        Restart();
        Isolate();
        store::Delete("uuid");
        // Without this the bind dialog is open outside the waiting title, as from the options
        // screen, and leaving it must not begin play.
        if (waiting) TitleWaits();
        AccountManager& a = accounts();
        a.ShowBind(false);
        Step();
        const auto plays = CountPlays();
        a.CancelBind();
        Step();
        EXPECT_FALSE(a._regist_bind_dlg->active());
        EXPECT_EQ(*plays, waiting ? 1 : 0);
        EXPECT_TRUE(DataControl::GetEmail().empty()) << "play starts without an account";
    }
}

// At the title the bind ends in the real-name entry when no ID number is stored, or else in play; no word of
// success and no news for the options screen.
TEST_F(AccountFlows, ABindAtTheTitleMakesTheDeviceIdAndAsksTheIdNumberBeforePlay) {
    for (const char* id_number : {"", "110101199001011234"}) {
        SCOPED_TRACE(id_number);
        Restart();
        Isolate();
        // The one thing that differs between the two passes; it decides between the real-name
        // entry and play.
        ChenMiDataManager::SetShenFenZheng(id_number);
        store::Delete("uuid");
        TitleWaits();
        AccountManager& a = accounts();
        int uploads = 0, changes = 0;
        a._upload_asked.Connect(*this, [&](int type) { uploads += type == 0; });
        a._account_changed.Connect(*this, [&] { ++changes; });
        a.ShowBind(false);
        ASSERT_FALSE(DataControl::HaveUUID());
        Answer(R"({"code":0,"uid":1234})");
        // The coroutine is started directly, past the form and the consent tick. It runs at once
        // up to its first wait, so the device id exists before any frame has passed.
        a.Start(a.Bind("a@b.c", "abc123"));
        // Made and kept before any answer.
        ASSERT_TRUE(DataControl::HaveUUID());
        const std::string device = DataControl::GetUUID();
        // Thirty-two hex digits, or up to thirty-six characters with the hyphens of the usual UUID
        // form.
        EXPECT_THAT(device, testing::MatchesRegex("[0-9a-fA-F-]{32,36}"));
        const auto plays = CountPlays();
        Settle();
        const auto received = TakeReceived();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].name, "Bind");
        EXPECT_EQ(received[0].body, "uuid=" + device + "&email=a%40b.c&password=abc123");
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(DataControl::GetUID(), 1234);
        EXPECT_EQ(DataControl::GetEmail(), "a@b.c");
        EXPECT_EQ(DataControl::GetPassword(), "abc123");
        EXPECT_EQ(uploads, 1);
        EXPECT_FALSE(a._regist_bind_dlg->active());
        EXPECT_THAT(TakeTips(), IsEmpty());
        EXPECT_EQ(changes, 0);
        const bool known = *id_number != '\0';
        // One of the two happens and not both: play has to wait while the ID number is still being
        // asked for.
        EXPECT_EQ(ChenMiUI::Instance()->showing(), !known);
        EXPECT_EQ(*plays, known ? 1 : 0);
    }
}

// From the options screen: the account is stored, then the upload is asked, then the dialog closes, then the options
// screen is told; an answer without an account number keeps the stored one.
TEST_F(AccountFlows, ABindFromTheOptionsStoresUploadsClosesAndTellsInThatOrder) {
    AccountManager& a = accounts();
    // An account number without an e-mail or password, so that keeping it can be seen apart from
    // storing the new account.
    StoreAccount("", "", 42);
    const std::string device = DataControl::GetUUID();
    const auto plays = CountPlays();
    for (const char* answer : {R"({"code":0,"uid":0})", R"({"code":0})"}) {
        SCOPED_TRACE(answer);
        std::vector<std::string> steps;
        a._upload_asked.Connect(*this, [&](int type) {
            steps.push_back(fmt::format("upload {} {} {} {}", type, DataControl::GetEmail(), Waiting(),
                                        a._regist_bind_dlg->active()));
        });
        // "told false 0" reads: the dialog is closed and no tip has been raised yet, so the
        // success tip comes after the options screen is told.
        a._account_changed.Connect(*this, [&] {
            steps.push_back(fmt::format("told {} {}", a._regist_bind_dlg->active(), TakeTips().size()));
        });
        a.ShowBind(true);
        Step();
        Answer(answer);
        a.Start(a.Bind("a@b.c", "abc123"));
        Settle();
        EXPECT_THAT(steps, ElementsAre("upload 0 a@b.c false true", "told false 0"));
        EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_bind_success")});
        EXPECT_EQ(DataControl::GetPassword(), "abc123");
        EXPECT_EQ(DataControl::GetUID(), 42);
        EXPECT_EQ(DataControl::GetUUID(), device);
        EXPECT_EQ(*plays, 0);
        EXPECT_FALSE(ChenMiUI::Instance()->showing());
        // Both handlers hold a reference to this pass's list of steps, so they must be dropped
        // before the list goes out of scope. Isolate clears the upload signal, and the account
        // signal is cleared by hand.
        Isolate();
        a._account_changed = {};
    }
}

TEST_F(AccountFlows, ALoginTapWhileOneRunsIsIgnoredBeforeTheFormRules) {
    AccountManager& a = accounts();
    a.ShowLogin(true);
    Answer(R"({"code":3})");
    Fill({{&AccountManager::_input_login_email, "a@b.c"}, {&AccountManager::_input_login_password, "abc123"}});
    a.OnClickLogin();
    a.OnClickLogin();
    // Emptied while the first login still runs: had the form been tested first, the third tap
    // would have raised the tip about empty fields.
    Fill({{&AccountManager::_input_login_email, ""}, {&AccountManager::_input_login_password, ""}});
    a.OnClickLogin();
    EXPECT_THAT(TakeTips(), IsEmpty()) << "the guard comes before the form rules";
    Settle();
    EXPECT_EQ(TakeReceived().size(), 1u);
    EXPECT_FALSE(a._login_ing);
    TakeTips();
    // The same form again, now that the answer is in, must send one more request.
    LoginFilled("a@b.c", "abc123");
    EXPECT_EQ(TakeReceived().size(), 1u) << "the answer frees the button";
}

TEST_F(AccountFlows, TheLoginSendsNoDeviceIdAndTheChannelsIndexOnlyOnAndroid) {
    const struct {
        const char* platform;
        eAndroidPlatform channel;
        const char* body;
    } cases[] = {
        {"Android", eAndroidPlatform::HuaWei, "email=a%40b.c&password=abc123&platform=1"},
        {"Android", eAndroidPlatform::Bilibili, "email=a%40b.c&password=abc123&platform=5"},
        {"Android", eAndroidPlatform::Tap, "email=a%40b.c&password=abc123&platform=0"},
        {"Android", eAndroidPlatform::YingYongBao, "email=a%40b.c&password=abc123&platform=0"},
        {"IPhone", eAndroidPlatform::Tap, "email=a%40b.c&password=abc123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        settings::Set("platform", c.platform);
        Restart();
        Isolate();
        TestBed::Instance()->_android_platform = c.channel;
        // A known device id is stored, and the whole body is compared, so sending it along would
        // show.
        DataControl::SetUUID("U1");
        Answer(R"({"code":3})");
        accounts().Start(accounts().LoginAsyc("a@b.c", "abc123"));
        Settle();
        const auto received = TakeReceived();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].name, "Login");
        EXPECT_EQ(received[0].body, c.body);
    }
}

TEST_F(AccountFlows, ALoginTakesOverTheServersDeviceIdAndAccountNumberAsSent) {
    AccountManager& a = accounts();
    std::vector<std::pair<bool, bool>> downloads;
    a._download_asked.Connect(*this, [&](bool password, bool skip) { downloads.emplace_back(password, skip); });
    // A field that the answer carries replaces the stored one, even a uid of 0, which a bind would
    // ignore; a field that is missing leaves the old value. The second uid is 2 to the 24th plus
    // 1, which a 32-bit float rounds down to 16777216.
    const struct {
        const char* answer;
        const char* device;
        int uid;
    } cases[] = {
        {R"({"code":0,"uuid":"U2","uid":0})", "U2", 0},
        // Read as a 32-bit float, which has no 16777217.
        {R"({"code":0,"uuid":"U2","uid":16777217,"tip_toomuch":0})", "U2", 16777216},
        {R"({"code":0})", "U1", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        DataControl::SetUUID("U1");
        // Emptying the e-mail and password lets each row show that they were stored again. The
        // device id set just before is kept, since one already exists.
        StoreAccount("", "", 42);
        Answer(c.answer);
        a.Start(a.LoginAsyc("a@b.c", "abc123"));
        Settle();
        EXPECT_EQ(DataControl::GetUUID(), c.device);
        EXPECT_EQ(DataControl::GetUID(), c.uid);
        EXPECT_EQ(DataControl::GetEmail(), "a@b.c");
        EXPECT_EQ(DataControl::GetPassword(), "abc123");
        EXPECT_FALSE(a._login_ing);
        EXPECT_FALSE(Waiting());
        EXPECT_THAT(TakeTips(), IsEmpty());
        EXPECT_FALSE(a._tip_logintoomuch_dlg->active());
        // All three answers ask for the download, also the one whose tip_toomuch is 0, which
        // counts as no notice.
        EXPECT_THAT(std::exchange(downloads, {}), ElementsAre(std::pair{true, true}));
    }
}

// No answer at all: the login tells it, the bind keeps quiet; both only log it and store nothing.
TEST_F(AccountFlows, ATransferErrorFailsALoginWithItsTipAndABindSilently) {
    // Nothing listens there.
    settings::Set("game_server", "http://127.0.0.1:1");
    // The scene is rebuilt so that its requests go to the dead address set just before.
    Restart();
    Isolate();
    AccountManager& a = accounts();
    StoreAccount("old@x.y", "oldpw1", 42);
    int uploads = 0;
    a._upload_asked.Connect(*this, [&](int) { ++uploads; });
    a.ShowBind(true);
    a.Start(a.Bind("a@b.c", "abc123"));
    Settle();
    EXPECT_THAT(TakeTips(), IsEmpty());
    EXPECT_TRUE(a._regist_bind_dlg->active());
    EXPECT_FALSE(a._tip_login_dlg->active());
    EXPECT_THAT(_log, HasSubstr("Bind"));
    // Cleared so that the search for "Login" below looks at the lines of the login and not at
    // those of the bind.
    _log.clear();

    a.ShowLogin(true);
    LoginFilled("a@b.c", "abc123");
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_login_error")});
    EXPECT_THAT(_log, HasSubstr("Login"));
    EXPECT_FALSE(a._login_ing);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(DataControl::GetEmail(), "old@x.y");
    EXPECT_EQ(DataControl::GetPassword(), "oldpw1");
    EXPECT_EQ(DataControl::GetUID(), 42);
    EXPECT_EQ(uploads, 0);
}

// The channel's login sends this device's id; it leaves the waiting panel of the channel's title gate alone, but for
// a plain bind, which ends it.
TEST_F(AccountFlows, TheChannelsLoginOrBindSendsTheDeviceIdAndEndsTheWaitingOnlyOnABind) {
    AccountManager& a = accounts();
    TestBed::Instance()->_android_platform = eAndroidPlatform::XiaoMi;
    DataControl::SetUUID("U1");
    // The panel ends in the first row alone: a plain bind needs nothing more. With the notice on
    // top, with a download still to come or after a refusal it stays on for whoever put it there.
    const struct {
        const char* answer;
        const char* tip;
        bool waiting;
    } cases[] = {
        {R"({"code":0,"uid":88,"just_bind":1})", nullptr, false},
        {R"({"code":0,"just_bind":1,"tip_toomuch":1})", nullptr, true},
        {R"({"code":0,"uuid":"U2","just_bind":0})", nullptr, true},
        {R"({"code":9})", "tip_login_error", true},
        {R"({"code":10})", "tip_login_toomuch", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Put on by hand in place of the channel's title gate, which would have shown it before
        // asking for the login.
        Utils::ShowWaiting(true);
        Answer(c.answer);
        a.Start(a.LoginOrBindAsyc("ch_1001", "P"));
        Settle();
        const auto received = TakeReceived();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].name, "LoginOrBind");
        EXPECT_EQ(received[0].body, "uuid=U1&email=ch_1001&password=P&platform=2");
        EXPECT_EQ(Waiting(), c.waiting);
        EXPECT_EQ(TakeTips(), c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>{});
        a._tip_logintoomuch_dlg->SetActive(false);
        // The third answer stores "U2" as the device id, so it is set back for the body that the
        // next row expects.
        DataControl::SetUUID("U1");
    }
}

// The consent's handler keeps the tick mark to its flag, whoever calls it.
TEST_F(AccountFlows, TheConsentHandlerShowsTheTickMarkExactlyWhenTicked) {
    AccountManager& a = accounts();
    const auto ticked = [&a] { return a._yinsi_check->Get<theme::Selectable>()->selected(); };
    // Called before the dialog has ever been opened: the mark must follow the flag even then, and
    // opening the dialog must leave both alone.
    a.OnClickCheckYinSi();
    EXPECT_TRUE(a._is_yinsi_checked);
    EXPECT_TRUE(ticked());
    a.ShowBind(true);
    Step();
    EXPECT_TRUE(a._is_yinsi_checked);
    EXPECT_TRUE(ticked());
    a.OnClickCheckYinSi();
    EXPECT_FALSE(a._is_yinsi_checked);
    EXPECT_FALSE(ticked());
}

// The whole round through the real local server: bind, change, log in from a fresh data folder, reset, delete.
class AccountFlowsLocal : public AccountTest {
protected:
    // The server process and the game have to share the signing key, and both settings have to be
    // in place before SetUp builds the scene, so they are set here.
    AccountFlowsLocal() : _server(_server_folder.path()) {
        settings::Set("game_server", _server.host());
        settings::Set("game_server_sign_key", ServerProcess::kKey);
    }
    // As the real-name check leaves it on the server.
    void RegisterId(const std::string& sfz) {
        httplib::Client client(_server.host());
        // The verify header is computed over the finished body with the server's key, so the same
        // form object has to supply both the signature and the text that is sent.
        const SignedFormPost form =
            SignedFormPost().Add("uuid", DataControl::GetUUID()).Add("realname", "赵云").Add("sfz", sfz);
        client.Post("/rpgServer/public/index.php/index/sfzauth/checksfz_u8",
                    {{"verify", CloudSave::Verify(form.Body(), ServerProcess::kKey)}}, form.Body(),
                    "application/x-www-form-urlencoded");
        // The number is stored on the device as well, where the deletion compares against it
        // before sending.
        ChenMiDataManager::SetShenFenZheng(sfz);
    }

    // The order of these members matters. The folders are made before the server, which is started
    // on one of them, and they are destroyed after it, so the process has ended before its folder
    // goes.
    TempFolder _server_folder, _other_folder;
    ServerProcess _server;
};

TEST_F(AccountFlowsLocal, AnAccountIsBoundChangedLoggedIntoElsewhereResetAndDeleted) {
    // No port means the server did not start, and nothing after this could work.
    ASSERT_GT(_server.port(), 0);
    constexpr char kSfz[] = "11010519491231002X";
    AccountManager& a = accounts();
    a.ShowBind(true);
    a.OnClickCheckYinSi();
    a._input_regist_email->SetText("zhao@shu.cn");
    a._input_regist_password1->SetText("Yunzi123");
    a._input_regist_password2->SetText("Yunzi123");
    a.OnClickRegistBindAcount();
    Settle();
    const std::string device = DataControl::GetUUID();
    ASSERT_EQ(DataControl::GetEmail(), "zhao@shu.cn");
    // The server started on an empty folder, so this is its first account.
    EXPECT_EQ(DataControl::GetUID(), 1);
    // Comes after the bind, because the number is registered under the device id that the bind has
    // made and sent. The reset and the deletion further down need it on the server.
    RegisterId(kSfz);

    a.ShowChangePasswordDlg();
    a._input_modify_pass->SetText("Yunzi123");
    a._input_modify_newpass1->SetText("Zilong456");
    a._input_modify_newpass2->SetText("Zilong456");
    a.OnClickConfirmModifyPassword();
    Settle();
    EXPECT_EQ(DataControl::GetPassword(), "Zilong456");
    // No tips were taken since the start, so the texts of the bind and of the change stand here
    // together, in order.
    EXPECT_EQ(TakeTips(), (std::vector{text::Get("tip_bind_success"), text::Get("tip_modify_success")}));

    // Another data folder logs in with the new password and takes over the device id.
    _options.data_folder = _other_folder.path();
    Restart();
    Isolate();
    ASSERT_TRUE(DataControl::GetEmail().empty());
    // The new data folder has no device id, so reading it makes another one. The login below has
    // to replace it with the first device's.
    EXPECT_NE(DataControl::GetUUID(), device);
    int downloads = 0;
    accounts()._download_asked.Connect(*this, [&](bool, bool) { ++downloads; });
    const auto login = [&](const char* password) {
        accounts().ShowLogin(true);
        accounts()._input_login_email->SetText("zhao@shu.cn");
        accounts()._input_login_password->SetText(password);
        accounts().OnClickLogin();
        Settle();
    };
    // The old password must fail, which shows that the change reached the server and not just the
    // first device's store.
    login("Yunzi123");
    EXPECT_EQ(downloads, 0);
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_login_error")});
    login("Zilong456");
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(DataControl::GetUUID(), device);
    EXPECT_EQ(DataControl::GetUID(), 1);
    TakeTips();

    // The forgotten password, by the ID number's last eight characters.
    accounts().ShowResetPassword();
    // The e-mail field needs no typing, since opening the dialog took it over from the login
    // dialog that was filled above.
    accounts()._reset_password_sfz->SetText("1231002X");
    accounts()._reset_password_newpassword->SetText("Fresh111");
    accounts()._reset_password_newpassword_confirm->SetText("Fresh111");
    accounts().OnClickConfirmResetPassword();
    Settle();
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_modify_success")});
    // This device is logged in to the account that was reset, so the new password goes into its
    // store as well.
    EXPECT_EQ(DataControl::GetPassword(), "Fresh111");
    login("Fresh111");
    EXPECT_EQ(downloads, 2);

    // The second data folder has never held the ID number, and without it the deletion would end
    // before sending anything.
    ChenMiDataManager::SetShenFenZheng(kSfz);
    accounts().Start(accounts().UnregAccount("1231002X"));
    Settle();
    EXPECT_EQ(TakeTips(), std::vector{text::Get("tip_unreg_success")});
    // Past the two seconds after which an accepted deletion has wiped the store and quit.
    RunFor(2.5f);
    EXPECT_TRUE(application::Quitting());
    EXPECT_TRUE(DataControl::GetEmail().empty());
    // The server has forgotten the account: its e-mail can be bound again.
    httplib::Client client(_server.host());
    // Asked of the server directly, since the game's own store is empty by now and the application
    // is quitting.
    const SignedFormPost form = SignedFormPost().Add("email", "zhao@shu.cn").Add("password", "Fresh111");
    const auto reply = client.Post("/rpgServer/public/index.php/index/usergameinfo/Login",
                                   {{"verify", CloudSave::Verify(form.Body(), ServerProcess::kKey)}}, form.Body(),
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    // The last valid e-mail and password no longer log in.
    EXPECT_THAT(reply->body, Not(HasSubstr("\"code\":0")));
}

}  // namespace
