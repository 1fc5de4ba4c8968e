// A run through every account flow with secrets that cannot occur by chance; afterwards none of them lies in the
// game's log, in any file of its data folder outside the sealed secrets, or in the local server's log.
#include <gmock/gmock.h>

#include <filesystem>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/checkin/pay_check.h"
#include "online/cloud/cloud_sync.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/real_name_requests.h"
#include "platform/base/log.h"
#include "platform/store/files.h"
#include "platform/store/secrets.h"
#include "platform/store/store.h"
#include "platform/system/settings.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/label.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"

namespace {

constexpr char kEmail[] = "xun.yu@wei.example";
constexpr char kFirstPassword[] = "Qx7Pw1zT9k";
constexpr char kChangedPassword[] = "Mk4Pw2rV8n";
constexpr char kResetPassword[] = "Hn6Pw3lB5j";
constexpr char kRealName[] = "荀文若秘";
constexpr char kIdNumber[] = "110101198607150034";
constexpr char kIdLastEight[] = "07150034";
constexpr char kChannelUser[] = "tap-55170";
constexpr char kChannelPassword[] = "Ch9nSecretQ";
constexpr char kRedeemCode[] = "ZPWQ8R7E6D";

class SecretsStayOut : public GameTest {
protected:
    SecretsStayOut() : _server(_folder.path()) {
        settings::Set("game_server_sign_key", ServerProcess::kKey);
        settings::Set("game_server", _server.host());
        settings::Set("game_server_timeout", "5");
        settings::Set("platform", "Android");
        settings::Set("channel_account_password", kChannelPassword);
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        settings::Set("language", "zh");
        logging::SetVerbose(true);
        logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { _log += line + "\n"; });
    }
    ~SecretsStayOut() override {
        logging::SetVerbose(false);
        unsetenv("LC_ALL");
    }

    static CloudSave& cloud() { return *CloudSave::Instance(); }
    static AccountManager& accounts() { return *AccountManager::Instance(); }

    bool Settle(const std::function<bool()>& done, float game_seconds = 20) {
        return EngineTest::Settle(done, game_seconds);
    }
    void Run(Routine routine) {
        const RoutineHandle handle = cloud().Start(std::move(routine));
        EXPECT_TRUE(Settle([&] { return !handle.running(); }));
    }

    // Every file of the data folder but the server's own, as one text; the sealed secrets are read as they lie.
    std::string GameFiles() {
        store::CommitFrame();
        std::string all;
        const std::filesystem::path server = std::filesystem::path(_folder.path()) / "server";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder.path())) {
            if (!entry.is_regular_file()) continue;
            if (entry.path().string().starts_with(server.string())) continue;
            all += files::Read(entry.path().string()).value_or("");
            all += '\n';
        }
        return all;
    }

    // A manual upload of the whole save from the options screen.
    void UploadTheSave() {
        OfflineManager::Instance()->SetCurTime("2026-12-20 10:00:00");
        OptionControl& options = *OptionControl::Instance();
        options.SetManualUploadCount(2);
        options.OnClickManualUploadSave();
        ASSERT_TRUE(Settle([] { return !CloudSync::Instance()->uploading(); }, 60));
        EXPECT_GT(CloudSync::Instance()->_pieces_accepted, 5);
        EXPECT_EQ(CloudSync::Instance()->_pieces_accepted, CloudSync::Instance()->_pieces_sent);
    }

    // A login downloads the account's save and starts the scene again.
    void AwaitTheDownload() {
        ASSERT_TRUE(Settle([] { return CloudSync::Instance() && !CloudSync::Instance()->downloading(); }, 120));
        Step(3);
        EXPECT_FALSE(DataControl::IsLogining());
        OfflineManager::Instance()->SetCurTime("2026-12-20 10:00:00");
    }

    ServerProcess _server;
    std::string _log;
};

TEST_F(SecretsStayOut, NoPasswordNameIdNumberOrKeyIsLoggedOrStoredInTheClear) {
    ASSERT_GT(_server.port(), 0);
    DataControl::SetUUID("dev-secrets-1");

    // Bind, then register a name and an ID number with the server's check.
    Run(accounts().Bind(kEmail, kFirstPassword));
    ASSERT_EQ(DataControl::GetPassword(), kFirstPassword);
    ChenMiUI& entry = *ChenMiUI::Instance();
    entry.ShowEditInfo();
    Step();
    entry._realname->SetText(kRealName);
    entry._shenfenzheng->SetText(kIdNumber);
    entry.OnClickConfirmEditInfo();
    ASSERT_TRUE(Settle([] { return ChenMiDataManager::GetShenFenZheng() == kIdNumber; }));
    EXPECT_EQ(ChenMiDataManager::GetRealName(), kRealName);

    // The save goes up with them; a login brings it down again, the name and number back with the secrets.
    UploadTheSave();
    Run(accounts().LoginAsyc(kEmail, kFirstPassword));
    AwaitTheDownload();
    EXPECT_EQ(ChenMiDataManager::GetShenFenZheng(), kIdNumber);
    EXPECT_EQ(ChenMiDataManager::GetRealName(), kRealName);

    // Change the password, reset it by the ID number's last eight characters, log in with the new one.
    Run(accounts().ModifyPassword(kFirstPassword, kChangedPassword));
    ASSERT_EQ(DataControl::GetPassword(), kChangedPassword);
    Run(accounts().ResetPasswordAsyc(kIdLastEight, kEmail, kResetPassword));
    ASSERT_EQ(DataControl::GetPassword(), kResetPassword);
    Run(accounts().LoginAsyc(kEmail, kResetPassword));
    AwaitTheDownload();
    EXPECT_EQ(DataControl::GetEmail(), kEmail);
    EXPECT_EQ(DataControl::GetPassword(), kResetPassword);

    // The check-in, the pay check and a prepay, whose reply carries the payment's "sign"; the session reports.
    cloud()._check_in_due.Emit();
    ASSERT_TRUE(Settle([] { return cloud()._is_checked_update; }));
    Run(PayCheck::Instance()->CheckPayAsyc(0));
    std::vector<PayCheck::Prepay> prepays;
    PayCheck::Instance()->_prepay_wait = 0;
    PayCheck::Instance()->_prepay_finished.Connect(*this,
                                                   [&prepays](const PayCheck::Prepay& p) { prepays.push_back(p); });
    PayCheck::Instance()->GetWXPrepay("Vellmoor_Buy68", "", 0);
    ASSERT_TRUE(Settle([&] { return !prepays.empty(); }));
    const std::string payment_sign = prepays[0][7];
    ASSERT_FALSE(payment_sign.empty());
    Run(RealNameRequests::Instance()->UploadDataU8Asyc(true));
    Run(RealNameRequests::Instance()->UploadDataU8Asyc(false));
    const std::string session_id = cloud()._global_session_id;
    ASSERT_EQ(session_id.size(), 32u);

    // A typed redeem code.
    OptionControl& options = *OptionControl::Instance();
    options.OnClickDuiHuan();
    Step();
    options._duihuan_input->SetText(kRedeemCode);
    options.ConfirmDuiHuan();
    Step(5);

    UploadTheSave();

    // A channel build's silent login-or-bind, on another device, under the channel-account password of the settings.
    DataControl::SetUUID("dev-secrets-2");
    Run(accounts().LoginOrBindAsyc(kChannelUser, AccountManager::ChannelPassword()));
    EXPECT_EQ(DataControl::GetEmail(), kChannelUser);

    // The exchanges happened, and the log says so by their names.
    for (const char* name :
         {"Bind", "checksfz_u8", "Login", "ModifyPassword", "ResetPassword", "UserPrepareData", "prepay2",
          "dataUpload_u8", "SaveUserInfo", "SaveHero", "LoadUserInfo", "LoadHeroInfo", "LoadDayInfo", "LoginOrBind"}) {
        EXPECT_THAT(_log, testing::HasSubstr(name));
        EXPECT_THAT(_server.Log(), testing::HasSubstr(name));
    }

    const std::string files = GameFiles();
    const std::string server_log = _server.Log();
    // The scan reads the store: the e-mail, which is no secret, lies there.
    EXPECT_THAT(files, testing::HasSubstr(kChannelUser));
    for (const std::string& secret :
         std::vector<std::string>{kFirstPassword, kChangedPassword, kResetPassword, kRealName, kIdNumber, kIdLastEight,
                                  kChannelPassword, kRedeemCode, ServerProcess::kKey, session_id, payment_sign}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(_log.find(secret), std::string::npos) << _log;
        EXPECT_EQ(files.find(secret), std::string::npos);
        EXPECT_EQ(server_log.find(secret), std::string::npos) << server_log;
    }
    // The device's account id, which the login's reply holds, is kept in the store but never logged.
    EXPECT_EQ(_log.find("dev-secrets-1"), std::string::npos);
    EXPECT_EQ(server_log.find("dev-secrets-1"), std::string::npos);

    // The secrets are kept, only not in the clear, and go with the rest of the save when it is wiped.
    EXPECT_EQ(secrets::Get("sfz"), kIdNumber);
    EXPECT_EQ(secrets::Get("realname"), kRealName);
    DataControl::ClearAllData();
    EXPECT_FALSE(secrets::Get("sfz"));
    EXPECT_FALSE(secrets::Get("realname"));
    EXPECT_EQ(GameFiles().find(kIdNumber), std::string::npos);
}

}  // namespace

namespace {

// Every input that takes a password draws stars, also the login's when the sync dialog puts the stored channel
// password into it.
TEST_F(SecretsStayOut, EveryPasswordInputDrawsItsTextMasked) {
    AccountManager& a = accounts();
    OptionControl& options = *OptionControl::Instance();
    const std::vector<std::pair<std::function<void()>, InputField*>> inputs = {
        {[&] { a.ShowBind(true); }, &*a._input_regist_password1},
        {[&] { a.ShowBind(true); }, &*a._input_regist_password2},
        {[&] { a.ShowLogin(true); }, &*a._input_login_password},
        {[&] { a.ShowChangePasswordDlg(); }, &*a._input_modify_pass},
        {[&] { a.ShowChangePasswordDlg(); }, &*a._input_modify_newpass1},
        {[&] { a.ShowChangePasswordDlg(); }, &*a._input_modify_newpass2},
        {[&] { a.ShowResetPassword(); }, &*a._reset_password_newpassword},
        {[&] { a.ShowResetPassword(); }, &*a._reset_password_newpassword_confirm},
        {[&] { options.OnClickZhuXiao(); }, &*options._unreg_password},
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        inputs[i].first();
        inputs[i].second->SetText(kFirstPassword);
        Step(2);
        ASSERT_FALSE(inputs[i].second->object().GetAllBelow<Label>().empty());
        for (const Label* label : inputs[i].second->object().GetAllBelow<Label>()) {
            EXPECT_EQ(label->text().find(kFirstPassword), std::string::npos);
        }
        EXPECT_EQ(inputs[i].second->text(), kFirstPassword);
    }

    // A channel build's sync dialog hands the stored password to the login, which still draws it masked.
    DataControl::SetEmail(kChannelUser);
    DataControl::SetPassword(kChannelPassword);
    TestBed::Instance()->_android_platform = eAndroidPlatform::HuaWei;
    CheckInCall::Instance()->ShowSyncSave(5, nullptr);
    CheckInCall::Instance()->OnClickConfirmSyncSave();
    Step(2);
    EXPECT_TRUE(a._login_dlg->active());
    EXPECT_EQ(a._input_login_email->text(), kChannelUser);
    ASSERT_EQ(a._input_login_password->text(), kChannelPassword);
    for (const Label* label : a._input_login_password->object().GetAllBelow<Label>()) {
        EXPECT_EQ(label->text().find(kChannelPassword), std::string::npos);
    }
    TestBed::Instance()->_android_platform = eAndroidPlatform::Tap;
}

}  // namespace
