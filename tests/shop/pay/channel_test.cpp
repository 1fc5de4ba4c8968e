#include <gmock/gmock.h>

#include "core/test_bed.h"
#include "online/account/account_manager.h"
#include "pay_test.h"
#include "platform/system/channel.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"

namespace {

// A channel build: the app channel's own login and payment, here the sandbox's.
struct ChannelScene : PayScene {
    ChannelScene() {
        settings::Set("application_id", "com.quillfen.huawei");
        PluginManager::_is_u8_login = false;
    }
    void SetUp() override {
        PayScene::SetUp();
        DataControl::SetEmail("");
        // Counts the bindings and still makes them.
        plugin()._login_or_bind = [this](const std::string& email, const std::string& password) {
            bindings.push_back(email);
            plugin().Start(AccountManager::Instance()->LoginOrBindAsyc(email, password));
        };
    }
    static bool Waiting() { return Utils::Instance()->_wait_dlg->active(); }
    std::vector<std::string> bindings;
};

TEST_F(ChannelScene, TheChannelsLoginBindsItsAccountOnceAndLetsPlayStart) {
    ASSERT_TRUE(PluginManager::IsChannelBuild());
    Step();
    ASSERT_TRUE(sandbox()._login_sheet->active());
    sandbox().OnClickLogin();
    ASSERT_TRUE(Settle([] { return DataControl::GetEmail() == PaySandbox::ChannelUserId(); }, 10));
    EXPECT_THAT(bindings, testing::ElementsAre(PaySandbox::ChannelUserId()));

    // The title's gate while logged in with the stored account: play, no waiting.
    bool played = false;
    plugin()._play_game = [&] { played = true; };
    plugin().CheckLoginInfo();
    EXPECT_TRUE(played);

    // Logged out, the gate waits for a login; the same account logging in again binds nothing, and the waiting
    // panel goes.
    TakeTips();
    plugin().OnLogout();
    EXPECT_FALSE(PluginManager::_is_u8_login);
    played = false;
    plugin().CheckLoginInfo();
    Step();
    EXPECT_EQ(TakeTips(),
              (std::vector<std::string>{text::Get("tip_channel_logged_out"), text::Get("tip_channel_waiting")}));
    EXPECT_FALSE(played);
    EXPECT_TRUE(Waiting());
    ASSERT_TRUE(sandbox()._login_sheet->active());
    sandbox().OnClickLogin();
    Step();
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_FALSE(Waiting());

    // A download that was cut off: the same account logs in again, and the partial save is not played.
    DataControl::SetLogining(true);
    plugin().CheckChannelInfo();
    EXPECT_EQ(bindings.size(), 2u);
    played = false;
    plugin().CheckLoginInfo();
    EXPECT_FALSE(played);
    DataControl::SetLogining(false);

    TakeTips();
    plugin().OnLoginSuc({.success = true, .switched_account = true, .user_id = PaySandbox::ChannelUserId()});
    EXPECT_EQ(TakeTips(), std::vector<std::string>{text::Get("tip_channel_switched")});
}

TEST_F(ChannelScene, AFailedLoginIsForgottenAndTheChannelPaysThroughTheServer) {
    Step();
    TakeTips();
    sandbox().OnClickLoginFail();
    EXPECT_THAT(TakeTips(), testing::Contains(text::Get("tip_channel_login_failed")));
    EXPECT_FALSE(PluginManager::_is_u8_login);

    const Holdings before = Hold();
    store().OnClickBuy(catalogue::eGrant::HD68_1);
    Step();
    // No pay choice and no purchase panel on this route.
    EXPECT_FALSE(store()._choose_pay_dlg->active());
    EXPECT_FALSE(flow().PurchasePanelShown());
    ASSERT_TRUE(sandbox()._pay_sheet->active());
    EXPECT_EQ(plugin()._cur_pay_type, 1);
    EXPECT_EQ(sandbox()._provider_title, "特惠活动（2）");
    EXPECT_EQ(sandbox()._title_label->text(), "Limited pack 2");
    cloud()._check_pay_cd = 0;
    sandbox().OnClickPay();
    ASSERT_TRUE(Settle([&] { return Hold().diamonds != before.diamonds; }, 10));
    EXPECT_EQ(Hold().diamonds, before.diamonds + 1360);
    EXPECT_EQ(DataControl::GetBuyHD("HD68_1"), 1);
}

// Keeps what the game asks of the channel.
struct RecordingChannel : Channel {
    std::vector<ChannelPayRequest>& paid;
    explicit RecordingChannel(std::vector<ChannelPayRequest>& into) : paid(into) {}
    void Initialise() override {}
    void SetHandlers(Handlers) override {}
    void Login() override {}
    void Pay(const ChannelPayRequest& request) override { paid.push_back(request); }
    void SubmitGameData(const RoleDataReport&) override {}
    bool Exit() override { return false; }
};

TEST_F(ChannelScene, TheChannelIsAskedForTheBaseIdAndTitleWithTheFinalIdInTheExtension) {
    std::vector<ChannelPayRequest> paid;
    Channel::Install(std::make_unique<RecordingChannel>(paid));
    store().OnClickBuyYueKa();
    store().OnClickBuy(catalogue::eGrant::HD68_1);
    Step();
    Channel::Install(nullptr);
    PaySandbox::Install(true);
    ASSERT_EQ(paid.size(), 2u);
    const ChannelPayRequest& card = paid[0];
    EXPECT_EQ(std::tie(card.productId, card.productName, card.productDesc, card.price, card.buyNum, card.coinNum),
              std::make_tuple("Vellmoor_Order", "月卡", "月卡", 30, 1, 100));
    EXPECT_EQ(std::tie(card.serverId, card.vip, card.roleId), std::make_tuple("10", "v0", DataControl::GetUUID()));
    EXPECT_EQ(card.extension, DataControl::GetUUID() + "^Vellmoor_Order");
    EXPECT_EQ(paid[1].productId, "Vellmoor_FirstBuy68");
    EXPECT_EQ(paid[1].productName, "特惠活动（2）");
    EXPECT_EQ(paid[1].extension, DataControl::GetUUID() + "^Vellmoor_FirstBuy68_2");
    EXPECT_FALSE(flow().PurchasePanelShown());
}

TEST_F(ChannelScene, TheBackKeyOpensTheChannelsExitAndElsewhereTheQuitDialog) {
    Step();
    sandbox()._login_sheet->SetActive(false);
    plugin().ShowQuit();
    Step();
    EXPECT_TRUE(sandbox()._exit_sheet->active());
    EXPECT_FALSE(plugin()._quit_dlg->active());
    sandbox().OnClickExitCancel();
    EXPECT_FALSE(sandbox()._exit_sheet->active());
}

TEST_F(PayScene, TheBackKeyAsksWhetherToQuit) {
    plugin().ShowQuit();
    Step();
    EXPECT_TRUE(plugin()._quit_dlg->active());
    plugin().OnClickCancelQuit();
    EXPECT_FALSE(plugin()._quit_dlg->active());
}

// While the card runs, its button sells nothing; once it has run out, it sells it again.
TEST_F(ChannelScene, AValidCardIsNotSoldAgain) {
    std::vector<ChannelPayRequest> paid;
    Channel::Install(std::make_unique<RecordingChannel>(paid));
    const int64_t today = OfflineManager::Instance()->GetTime();
    DataControl::SetYueKa(today);
    store().OnClickBuyYueKa();
    Step();
    EXPECT_TRUE(paid.empty());
    DataControl::SetYueKa(today - 86'400);
    store().OnClickBuyYueKa();
    Step();
    Channel::Install(nullptr);
    PaySandbox::Install(true);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].productId, "Vellmoor_Order");
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
}

}  // namespace
