/*
 * Drives payment and channel login through PluginManager, first in a running scene with the
 * sandbox channel, then with recorders in place of the Java side, the channel and the server's
 * answers. A payment runs from OnPay through the spending gate to the channel, WeChat Pay or
 * Alipay, and comes back through PayResult or OnPaySuc as a grant, a pay check or a failure tip.
 * The scene tests click on sheets and wait for effects such as new diamonds, while the PayBridge
 * tests compare what reached each recorder with rows of literals. The login flag, the stored email
 * and the installed channel are shared by the whole process, so the fixtures set them up front and
 * tests that swap the channel put the sandbox back.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <array>

#include "core/test_bed.h"
#include "online/account/account_manager.h"
#include "pay_test.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/system/channel.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"

namespace {

// A channel build: the app channel's own login and payment, here the sandbox's.
struct ChannelScene : PayScene {
    // gtest constructs the fixture before it calls SetUp, so both values are in place when
    // PayScene::SetUp runs. The login flag is static and would otherwise keep the value an earlier
    // test left in it.
    ChannelScene() {
        settings::Set("application_id", "com.quillfen.huawei");
        PluginManager::_is_u8_login = false;
    }
    void SetUp() override {
        PayScene::SetUp();
        // An empty stored email differs from the sandbox's user id, so the first login of a test
        // has an account to bind.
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
    // The start itself asks the channel for a login, so one frame brings up the sheet before
    // anything is clicked.
    Step();
    ASSERT_TRUE(sandbox()._login_sheet->active());
    sandbox().OnClickLogin();
    // The bind runs on as a task after the click, so the test polls the stored email. Its change
    // to the user id also shows that the real bind ran, not just the counting hook.
    ASSERT_TRUE(Settle([] { return DataControl::GetEmail() == PaySandbox::ChannelUserId(); }, 10));
    EXPECT_THAT(bindings, testing::ElementsAre(PaySandbox::ChannelUserId()));

    // The title's gate while logged in with the stored account: play, no waiting.
    bool played = false;
    // Replacing the play hook shows the gate's decision without starting a game.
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
    // The logout's tip comes first and the gate's second. The list can be compared whole because
    // earlier tips were taken just before OnLogout.
    EXPECT_EQ(TakeTips(),
              (std::vector<std::string>{text::Get("tip_channel_logged_out"), text::Get("tip_channel_waiting")}));
    EXPECT_FALSE(played);
    EXPECT_TRUE(Waiting());
    ASSERT_TRUE(sandbox()._login_sheet->active());
    sandbox().OnClickLogin();
    Step();
    // Logging out leaves the stored email alone, so the second login finds its own user id there
    // and the count stays at 1.
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_FALSE(Waiting());

    // A download that was cut off: the same account logs in again, and the partial save is not played.
    DataControl::SetLogining(true);
    // The logining flag outweighs the matching email: while it is set, CheckChannelInfo binds
    // again and the count goes from 1 to 2.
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
    // Paying does not depend on the login that has just failed: the login flag is false here and
    // the channel's pay sheet opens all the same.
    store().OnClickBuy(catalogue::eGrant::HD68_1);
    Step();
    // No pay choice and no purchase panel on this route.
    EXPECT_FALSE(store()._choose_pay_dlg->active());
    EXPECT_FALSE(flow().PurchasePanelShown());
    ASSERT_TRUE(sandbox()._pay_sheet->active());
    EXPECT_EQ(plugin()._cur_pay_type, 1);
    // HD68_1 counts from 0 and is therefore titled pack 2. The provider is given the catalogue's
    // Chinese title, while the sheet's own label shows the English one.
    EXPECT_EQ(sandbox()._provider_title, "特惠活动（2）");
    EXPECT_EQ(sandbox()._title_label->text(), "Limited pack 2");
    cloud()._check_pay_cd = 0;
    sandbox().OnClickPay();
    // The diamonds do not arrive within the click, so the test waits for the first change and then
    // checks the exact amount. The purchase count below has to be 1, which shows that the pack was
    // also entered as bought.
    ASSERT_TRUE(Settle([&] { return Hold().diamonds != before.diamonds; }, 10));
    EXPECT_EQ(Hold().diamonds, before.diamonds + 1360);
    EXPECT_EQ(DataControl::GetBuyHD("HD68_1"), 1);
}

// Keeps what the game asks of the channel.
struct RecordingChannel : Channel {
    // The requests go into a vector that belongs to the test, because Channel::Install takes
    // ownership of this object and the tests read the requests after it has been replaced. The
    // vector has to outlive the installed channel.
    std::vector<ChannelPayRequest>& paid;
    explicit RecordingChannel(std::vector<ChannelPayRequest>& into) : paid(into) {}
    void Initialise() override {}
    // The handlers are dropped, so no login or payment answer ever comes back through this channel
    // and a payment made on it stays open.
    void SetHandlers(Handlers) override {}
    void Login() override {}
    void Pay(const ChannelPayRequest& request) override { paid.push_back(request); }
    void SubmitGameData(const RoleDataReport&) override {}
    // False means the channel does not take over the exit, which leaves quitting to the game's own
    // dialog.
    bool Exit() override { return false; }
};

TEST_F(ChannelScene, TheChannelIsAskedForTheBaseIdAndTitleWithTheFinalIdInTheExtension) {
    std::vector<ChannelPayRequest> paid;
    Channel::Install(std::make_unique<RecordingChannel>(paid));
    store().OnClickBuyYueKa();
    store().OnClickBuy(catalogue::eGrant::HD68_1);
    Step();
    // The sandbox is put back before the first ASSERT, since a failing ASSERT leaves the test at
    // once and would otherwise leave the recorder installed.
    Channel::Install(nullptr);
    PaySandbox::Install(true);
    ASSERT_EQ(paid.size(), 2u);
    const ChannelPayRequest& card = paid[0];
    EXPECT_EQ(std::tie(card.productId, card.productName, card.productDesc, card.price, card.buyNum, card.coinNum),
              std::make_tuple("Vellmoor_Order", "月卡", "月卡", 30, 1, 100));
    EXPECT_EQ(std::tie(card.serverId, card.vip, card.roleId), std::make_tuple("10", "v0", DataControl::GetUUID()));
    EXPECT_EQ(card.extension, DataControl::GetUUID() + "^Vellmoor_Order");
    // The limited packs share this base id, so the title and the extension are what tell pack 2
    // from the others. The extension is the role's uuid, a "^" and the final id.
    EXPECT_EQ(paid[1].productId, "Vellmoor_FirstBuy68");
    EXPECT_EQ(paid[1].productName, "特惠活动（2）");
    EXPECT_EQ(paid[1].extension, DataControl::GetUUID() + "^Vellmoor_FirstBuy68_2");
    EXPECT_FALSE(flow().PurchasePanelShown());
}

TEST_F(ChannelScene, TheBackKeyOpensTheChannelsExitAndElsewhereTheQuitDialog) {
    Step();
    // The start left the login sheet open; hiding it leaves the exit sheet as the one under test.
    sandbox()._login_sheet->SetActive(false);
    plugin().ShowQuit();
    Step();
    EXPECT_TRUE(sandbox()._exit_sheet->active());
    EXPECT_FALSE(plugin()._quit_dlg->active());
    sandbox().OnClickExitCancel();
    EXPECT_FALSE(sandbox()._exit_sheet->active());
}

// This runs on the plain PayScene, without the channel's application id, so the same ShowQuit call
// leads to the game's own dialog instead of the channel's exit sheet.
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
    // 86'400 seconds are one day, so the card's stored time now lies a day back and the card has
    // run out. A stored time equal to the current time still counted as valid above.
    DataControl::SetYueKa(today - 86'400);
    store().OnClickBuyYueKa();
    Step();
    Channel::Install(nullptr);
    PaySandbox::Install(true);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].productId, "Vellmoor_Order");
    // Neither click gives a tip, so the refusal for the valid card is silent.
    EXPECT_THAT(TakeTips(), testing::IsEmpty());
}

}  // namespace

namespace {

// A call made on a Java object.
struct JavaCall {
    std::string method;
    std::vector<JavaObject::Argument> arguments;
    // Lets a table row state a whole Java call, the method name and its arguments in order, and
    // compare it in one step.
    bool operator==(const JavaCall&) const = default;
};

// An object made on the Java side, by its class, with the calls it took.
struct MadeObject {
    std::string class_name;
    // Not owned: the object belongs to whoever called Make and may be gone by the time a test
    // looks here. Use the pointer to compare addresses, not to reach the object.
    const JavaObject* object;
    std::vector<JavaCall> calls;
};

struct RecordingBridge : JavaBridge {
    struct Recorded : JavaObject {
        std::vector<MadeObject>& made;
        // An index and not a reference to the entry, because `made` grows with each new object and
        // may move its entries. After `made` is cleared the index no longer fits, so objects made
        // before that must take no more calls.
        size_t index;
        Recorded(std::vector<MadeObject>& into, size_t at) : made(into), index(at) {}
        void Call(std::string_view method, const std::vector<Argument>& arguments) override {
            made[index].calls.push_back({std::string(method), arguments});
        }
    };
    std::vector<MadeObject>& made;
    explicit RecordingBridge(std::vector<MadeObject>& into) : made(into) {}
    std::unique_ptr<JavaObject> Make(std::string_view class_name) override {
        // The size before the push is the position the new entry is about to get, 0 for the first
        // object, so the object has to be built before its entry is added. Its address is noted
        // before ownership passes to the caller.
        auto object = std::make_unique<Recorded>(made, made.size());
        made.push_back({std::string(class_name), object.get(), {}});
        return object;
    }
    // The receiver is not kept: the tests give the Java side's answers by calling PayResult
    // themselves.
    void SetReceiver(Receiver) override {}
};

// The bridge on its own: the Java side, the channel and the online side's answers are the test's, and every call to
// them is kept.
struct PayBridge : GameTest {
    struct WatchedChannel : Channel {
        PayBridge& test;
        // Kept so that a test can answer as the channel would, by calling the login, logout or pay
        // handler. They are empty until the start of a channel build has set them.
        Handlers handlers;
        explicit WatchedChannel(PayBridge& owner) : test(owner) {}
        void Initialise() override { test.channel_calls.push_back("initialise"); }
        void SetHandlers(Handlers set) override {
            test.channel_calls.push_back("handlers");
            handlers = std::move(set);
        }
        void Login() override { test.channel_calls.push_back("login"); }
        void Pay(const ChannelPayRequest& request) override {
            test.channel_calls.push_back("pay");
            test.paid.push_back(request);
        }
        void SubmitGameData(const RoleDataReport& report) override {
            test.channel_calls.push_back("report " + std::to_string(report.data_type));
        }
        bool Exit() override {
            test.channel_calls.push_back("exit");
            return test.channel_exits;
        }
    };

    static constexpr const char* kAlipay = "com.alipay.sdk.pay.demo.PayDemoActivity";
    static constexpr const char* kWeChat = "com.torvane.quillfen.MainActivity";

    std::vector<MadeObject> made;
    std::vector<std::string> channel_calls;
    std::vector<ChannelPayRequest> paid;
    // These are inputs, not records. The hooks read them at each call, so a test can change them
    // between rows without setting the hooks again.
    bool channel_exits = false, offline = false, blocked = false;
    std::vector<int> gated;
    std::vector<std::tuple<std::string, std::string, int>> prepays;
    std::vector<std::pair<std::string, std::string>> binds;
    std::vector<bool> waiting;
    std::vector<std::string> logs;
    std::vector<catalogue::eGrant> grants;
    int pay_checks = 0, homes = 0, plays = 0;

    PayBridge() {
        settings::Set("platform", "Android");
        // Lines of other levels are dropped. Other debug lines may still come in between, which is
        // why the tests pick theirs by prefix through Logged.
        logging::Written().Connect(*this, [this](logging::Level level, const std::string& line) {
            if (level == logging::Level::Debug) logs.push_back(line);
        });
    }
    void SetUp() override { Start(eAndroidPlatform::Tap); }
    void TearDown() override {
        // The bridge holds a reference to `made` and the channel one to this fixture, so both are
        // removed while the fixture still exists. The language and the forced level are reset
        // because they outlast the test as well.
        JavaBridge::Install(nullptr);
        Channel::Install(nullptr);
        text::SetLanguage(Language::English);
        TestBed::Instance()->_force_avg_lv = 0;
        GameTest::TearDown();
    }

    // Starts the game as the given build, with every hook in place before the scene's first frame.
    void Start(eAndroidPlatform build) {
        PluginManager::_is_u8_login = false;
        // Both recorders go in before the engine is built, because a channel build's start already
        // calls the channel and those calls must be caught.
        JavaBridge::Install(std::make_unique<RecordingBridge>(made));
        Channel::Install(std::make_unique<WatchedChannel>(*this));
        // This builds the scene but runs no frame; the first comes with Step() below. The build
        // and the hooks set in between are therefore what the start sees. A test may call Start
        // again, and then the hooks are set anew.
        _engine.emplace(_options, [this](Object& root) { BuildScene(root); });
        TestBed::Instance()->_android_platform = build;
        PluginManager& bridge = plugin();
        bridge._svr_offline = [this] { return offline; };
        bridge._check_pay = [this] { ++pay_checks; };
        bridge._wx_prepay = [this](const std::string& id, const std::string& title, int cost) {
            prepays.emplace_back(id, title, cost);
        };
        bridge._login_or_bind = [this](const std::string& email, const std::string& password) {
            binds.emplace_back(email, password);
        };
        bridge._go_home = [this] { ++homes; };
        bridge._play_game = [this] { ++plays; };
        bridge._show_waiting_panel = [this](bool shown) { waiting.push_back(shown); };
        // Answering true refuses the payment. Each question is noted with its cost, so a test can
        // also see how often the gate was asked.
        Utils::Instance()->_buy_forbidden = [this](int cost) {
            gated.push_back(cost);
            return blocked;
        };
        flow()._grant = [this](catalogue::eGrant grant) { grants.push_back(grant); };
        Step();
        // The rows rely on these values: "U-1" begins each extension, 37 is the reported role
        // level, and the empty email gives a first channel login something to bind.
        DataControl::SetUUID("U-1");
        DataControl::SetEmail("");
        TestBed::Instance()->_force_avg_lv = 37;
        // The rows compare tips with Chinese literals, so the language must be Chinese before any
        // of them is shown.
        text::SetLanguage(Language::Chinese);
    }

    static PluginManager& plugin() { return *PluginManager::Instance(); }
    static PayFlow& flow() { return *PayFlow::Instance(); }
    // The cast holds only while the channel that Start installed is the current one; a test that
    // installs another kind must not call this.
    static WatchedChannel& channel() { return *static_cast<WatchedChannel*>(Channel::Current()); }
    // The debug lines that begin with `start`.
    std::vector<std::string> Logged(std::string_view start) const {
        std::vector<std::string> found;
        for (const std::string& line : logs) {
            if (line.starts_with(start)) found.push_back(line);
        }
        return found;
    }
};

TEST_F(PayBridge, AChannelBuildPaysInTheChannelByTheBaseIdWithTheFinalIdInTheExtensionAndShowsNoPanel) {
    // The build is switched after the start, so the channel's set-up has not run. OnPay looks at
    // the build when it is called and still takes the channel's route.
    TestBed::Instance()->_android_platform = eAndroidPlatform::Oppo;
    DataControl::SetEmail("chan-77");
    CloudSave::Instance()->_url_base_android_hw = "https://pay.channel.test/";
    const struct {
        const char* item;
        const char* title;
        int cost, pay_type, buy68;
        const char* extension;
    } kRows[] = {{"Vellmoor_Order", "月卡", 30, 0, 0, "U-1^Vellmoor_Order"},
                 {"Vellmoor_FirstBuy68", "特惠活动（2）", 68, 1, 2, "U-1^Vellmoor_FirstBuy68_2"}};
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.item);
        paid.clear();
        flow()._variants = {row.buy68, 0};
        plugin().OnPay(row.item, row.title, row.cost, row.pay_type);
        ASSERT_EQ(paid.size(), 1u);
        const ChannelPayRequest& request = paid[0];
        EXPECT_EQ(std::tie(request.productId, request.productName, request.productDesc, request.price),
                  std::make_tuple(row.item, row.title, row.title, row.cost));
        EXPECT_EQ(std::tie(request.buyNum, request.coinNum, request.serverId, request.vip),
                  std::make_tuple(1, 100, "10", "v0"));
        EXPECT_EQ(std::tie(request.roleId, request.roleName, request.roleLevel), std::make_tuple("U-1", "chan-77", 37));
        // The path is put straight behind the base address, which therefore has to end in a slash.
        EXPECT_EQ(request.payNotifyUrl, "https://pay.channel.test/wxpay2/u8pay_result");
        EXPECT_EQ(request.extension, row.extension);
        EXPECT_EQ(plugin()._cur_payitem, row.item);
        // The first row asks for method 0 and ends with 1 as well: on this route the method passed
        // to OnPay is not kept.
        EXPECT_EQ(plugin()._cur_pay_type, 1);
        EXPECT_FALSE(flow().PurchasePanelShown());
        EXPECT_TRUE(made.empty());
        EXPECT_FALSE(plugin().pluginObject);
        EXPECT_TRUE(prepays.empty());
        // The "Pay:" line belongs to the ordinary route, so its absence shows that OnPay branched
        // off before reaching it.
        EXPECT_TRUE(Logged("Pay:").empty());
    }
}

// Only an Android build is a channel build, whatever the channel switch says.
TEST_F(PayBridge, OffAndroidTheChannelSwitchLeavesTheOrdinaryRoute) {
    settings::Set("platform", "Editor");
    TestBed::Instance()->_android_platform = eAndroidPlatform::Oppo;
    plugin().OnPay("Vellmoor_Buy30", "紫晶：30元", 30, 0);
    EXPECT_TRUE(paid.empty());
    EXPECT_THAT(Logged("Pay:"), testing::ElementsAre("Pay:Vellmoor_Buy30:30 paytype:0"));
    EXPECT_EQ(plugin()._cur_payitem, "Vellmoor_Buy30");
    EXPECT_EQ(plugin()._cur_pay_type, 0);
    EXPECT_TRUE(flow().PurchasePanelShown());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].class_name, kAlipay);
    // The last argument has the same form as the channel's extension, the uuid, a "^" and the
    // final id, while the first argument is the item as OnPay received it.
    EXPECT_THAT(made[0].calls,
                testing::ElementsAre(JavaCall{"mypayV2", {"Vellmoor_Buy30", "紫晶：30元", 30, "U-1^Vellmoor_Buy30"}}));
}

TEST_F(PayBridge, ASpendingGateThatRefusesStartsNothingAndChangesNothing) {
    blocked = true;
    // None of the rows pays for this item, so if a refused payment overwrote the remembered one,
    // the check at the end of the loop would show it.
    plugin()._cur_payitem = "Vellmoor_Buy12";
    plugin()._cur_pay_type = 0;
    const struct {
        eAndroidPlatform build;
        const char* item;
        const char* title;
        int cost, pay_type;
    } kRows[] = {{eAndroidPlatform::Oppo, "Vellmoor_Order", "月卡", 30, 1},
                 {eAndroidPlatform::Tap, "Vellmoor_Buy68", "紫晶：68元", 68, 1},
                 {eAndroidPlatform::Tap, "Vellmoor_Buy68", "紫晶：68元", 68, 0}};
    for (const auto& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.item << " " << row.pay_type);
        TestBed::Instance()->_android_platform = row.build;
        gated.clear();
        plugin().OnPay(row.item, row.title, row.cost, row.pay_type);
        // One entry means that the gate was asked once, with the full price. It stands before
        // everything else OnPay does, so not even the "Pay:" line is written after a refusal.
        EXPECT_THAT(gated, testing::ElementsAre(row.cost));
        EXPECT_TRUE(paid.empty());
        EXPECT_TRUE(Logged("Pay:").empty());
        EXPECT_TRUE(prepays.empty());
        EXPECT_TRUE(made.empty());
        EXPECT_FALSE(plugin().pluginObject);
        EXPECT_FALSE(flow().PurchasePanelShown());
        EXPECT_EQ(plugin()._cur_payitem, "Vellmoor_Buy12");
        EXPECT_EQ(plugin()._cur_pay_type, 0);
    }
}

// Off the channel: WeChat Pay asks the server's prepay for the final id while the server is up, Alipay goes to its
// Java class at once, with or without the server; any method but 1 is Alipay.
TEST_F(PayBridge, AnOrdinaryBuildPaysByWeChatAfterThePrepayOrByAlipayAtOnce) {
    using Prepay = std::tuple<std::string, std::string, int>;
    const struct {
        bool offline;
        int buy68, buy328;
        const char* item;
        const char* title;
        int cost, pay_type;
        const char* item_after;  // null: not checked
        // The two methods send different ids. With buy68 at 3 the prepay asks for
        // "Vellmoor_FirstBuy68_3" while the remembered item stays "Vellmoor_FirstBuy68"; Alipay's
        // call carries the base id and has the final id just in its last argument.
        std::vector<Prepay> prepay;
        std::vector<JavaCall> alipay;
        std::vector<std::string> tips;
        // The panel stays hidden just for WeChat Pay without the server, where a tip points to
        // Alipay and no payment starts.
        bool panel;
    } kRows[] = {
        {false,
         3,
         0,
         "Vellmoor_FirstBuy68",
         "特惠活动（3）",
         68,
         1,
         "Vellmoor_FirstBuy68",
         {{"Vellmoor_FirstBuy68_3", "特惠活动（3）", 68}},
         {},
         {},
         true},
        {true,
         0,
         0,
         "Vellmoor_Buy30",
         "紫晶：30元",
         30,
         1,
         nullptr,
         {},
         {},
         {"很抱歉！当前微信支付暂不可用，请选择支付宝支付。"},
         false},
        {false,
         0,
         1,
         "Vellmoor_First328",
         "永夜礼遇",
         328,
         0,
         "Vellmoor_First328",
         {},
         {{"mypayV2", {"Vellmoor_First328", "永夜礼遇", 328, "U-1^Vellmoor_First328_YY"}}},
         {},
         true},
        {true,
         0,
         0,
         "Vellmoor_Buy30",
         "紫晶：30元",
         30,
         0,
         "Vellmoor_Buy30",
         {},
         {{"mypayV2", {"Vellmoor_Buy30", "紫晶：30元", 30, "U-1^Vellmoor_Buy30"}}},
         {},
         true},
        {false,
         0,
         0,
         "Vellmoor_Buy12",
         "紫晶：12元",
         12,
         2,
         "Vellmoor_Buy12",
         {},
         {{"mypayV2", {"Vellmoor_Buy12", "紫晶：12元", 12, "U-1^Vellmoor_Buy12"}}},
         {},
         true},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.item << " " << row.pay_type << " offline " << row.offline);
        offline = row.offline;
        flow()._variants = {row.buy68, row.buy328};
        flow().ShowPurchasePanel(false);
        plugin()._cur_payitem.clear();
        // The last row's Java object is dropped before `made` is emptied, because it holds an
        // index into that list.
        plugin().pluginObject.reset();
        made.clear(), prepays.clear(), logs.clear();
        TakeTips();
        plugin().OnPay(row.item, row.title, row.cost, row.pay_type);
        EXPECT_THAT(Logged("Pay:"),
                    testing::ElementsAre(fmt::format("Pay:{}:{} paytype:{}", row.item, row.cost, row.pay_type)));
        if (row.item_after) {
            EXPECT_EQ(plugin()._cur_payitem, row.item_after);
        }
        // The method is kept as it was passed: the row with 2 pays by Alipay and still leaves 2
        // here, not 0.
        EXPECT_EQ(plugin()._cur_pay_type, row.pay_type);
        EXPECT_EQ(prepays, row.prepay);
        EXPECT_EQ(TakeTips(), row.tips);
        EXPECT_EQ(flow().PurchasePanelShown(), row.panel);
        if (row.alipay.empty()) {
            EXPECT_TRUE(made.empty());
            EXPECT_FALSE(plugin().pluginObject);
        } else {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].class_name, kAlipay);
            EXPECT_EQ(made[0].calls, row.alipay);
            EXPECT_EQ(plugin().pluginObject.get(), made[0].object);
        }
    }
    EXPECT_TRUE(paid.empty());

    // Each payment makes its own object, which takes the place of the last.
    made.clear();
    plugin().OnPay("Vellmoor_Buy12", "紫晶：12元", 12, 0);
    plugin().OnPay("Vellmoor_Buy30", "紫晶：30元", 30, 0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0].object, made[1].object);
    EXPECT_EQ(plugin().pluginObject.get(), made[1].object);
    ASSERT_EQ(made[1].calls.size(), 1u);
    EXPECT_EQ(made[1].calls[0].arguments[0], JavaObject::Argument("Vellmoor_Buy30"));
}

// A prepay answer needs its product, app and order; the other five go on as they came, empty or not.
TEST_F(PayBridge, APrepayAnswerWithoutItsProductAppOrOrderFailsAndTheRestGoOnUntested) {
    using Fields = std::array<std::string, 8>;
    // Positions 0, 1 and 3 are the required product, app and order, and each of the first three
    // rows empties one of them. The last row fills just those three and is accepted.
    const struct {
        Fields fields;
        bool fails;
    } kRows[] = {
        {{"", "wxapp", "p1", "pre9", "Sign=WXPay", "n0", "1700000000", "s5"}, true},
        {{"Vellmoor_Buy30", "", "p1", "pre9", "Sign=WXPay", "n0", "1700000000", "s5"}, true},
        {{"Vellmoor_Buy30", "wxapp", "p1", "", "Sign=WXPay", "n0", "1700000000", "s5"}, true},
        {{"Vellmoor_Buy30", "wxapp", "", "pre9", "", "", "", ""}, false},
    };
    for (const auto& [f, fails] : kRows) {
        SCOPED_TRACE(testing::Message() << f[0] << "|" << f[1] << "|" << f[2] << "|" << f[3]);
        made.clear();
        plugin().pluginObject.reset();
        // Opened by hand, so that a failure can be seen closing it. An accepted answer leaves it
        // open, because the payment itself is still to come in WeChat.
        flow().ShowPurchasePanel(true);
        TakeTips();
        plugin().FinishPrepay(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
        if (fails) {
            EXPECT_FALSE(flow().PurchasePanelShown());
            EXPECT_THAT(TakeTips(), testing::ElementsAre(text::Get("ui_buy_failed")));
            EXPECT_TRUE(made.empty());
            EXPECT_FALSE(plugin().pluginObject);
        } else {
            EXPECT_TRUE(TakeTips().empty());
            EXPECT_TRUE(flow().PurchasePanelShown());
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].class_name, kWeChat);
            EXPECT_EQ(plugin().pluginObject.get(), made[0].object);
            EXPECT_THAT(made[0].calls,
                        testing::ElementsAre(JavaCall{"wxpay", {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}}));
        }
    }
}

// What each answer of the Java side does: only "failed" is a failure; a success is granted at once while the server
// is offline, and otherwise left to the pay check; WeChat Pay's "cur_item" stands for the payment under way, and uses
// it up, so that it is granted once.
TEST_F(PayBridge, EachPaymentAnswerEndsAsItsRouteAndTheServerSay) {
    using enum catalogue::eGrant;
    const struct {
        const char* name;
        int pay_type;
        const char* pending;
        bool offline;
        std::vector<const char*> answers;
        std::vector<catalogue::eGrant> granted;
        std::optional<int> checks;  // unset: not checked
        bool failed;
        const char* pending_after;  // null: not checked
    } kRows[] = {
        {"failed", 1, "Vellmoor_Buy30", true, {"failed"}, {}, 0, true, nullptr},
        {"alipay offline", 0, "Vellmoor_Buy30", true, {"Vellmoor_Buy30"}, {Buy30}, 0, false, nullptr},
        {"alipay online", 0, "Vellmoor_Buy30", false, {"Vellmoor_Buy30"}, {}, 1, false, nullptr},
        // The remembered base id of limited pack 3.
        {"wechat offline", 1, "Vellmoor_FirstBuy68", true, {"cur_item"}, {HD68_2}, 0, false, ""},
        {"wechat online", 1, "Vellmoor_FirstBuy68", false, {"cur_item"}, {}, 1, false, ""},
        {"cur_item twice", 1, "Vellmoor_Buy12", true, {"cur_item", "cur_item"}, {Buy12}, std::nullopt, false, ""},
        {"Failed", 0, "", true, {"Failed"}, {}, std::nullopt, false, ""},
        {"empty", 0, "", true, {""}, {}, std::nullopt, false, ""},
    };
    // Type 3 turns the remembered "Vellmoor_FirstBuy68" into limited pack 3, whose grant counts
    // from 0 and is HD68_2. Without it the same base id would grant the first-buy pack.
    flow()._variants = {3, 0};
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        plugin()._cur_pay_type = row.pay_type;
        plugin()._cur_payitem = row.pending;
        offline = row.offline;
        flow().ShowPurchasePanel(true);
        grants.clear();
        pay_checks = 0;
        TakeTips();
        // Answers are given one after another without a reset. In the row with two, the first
        // "cur_item" grants Buy12 and empties the remembered item, so the second finds nothing to
        // grant and the list still holds one entry.
        for (const char* answer : row.answers) plugin().PayResult(answer);
        // The panel closes on each of these answers, including the ones that grant nothing, so the
        // player is not left waiting behind it.
        EXPECT_FALSE(flow().PurchasePanelShown());
        EXPECT_EQ(grants, row.granted);
        if (row.checks) {
            EXPECT_EQ(pay_checks, *row.checks);
        }
        // Letter case matters: "Failed" brings no failure tip and no grant, and neither does an
        // empty answer.
        EXPECT_EQ(TakeTips(), row.failed ? std::vector{text::Get("ui_buy_failed")} : std::vector<std::string>{});
        if (row.pending_after) {
            EXPECT_EQ(plugin()._cur_payitem, row.pending_after);
        }
    }
}

// "cur_item" stands for the payment under way only on WeChat Pay's route: Alipay answers with the id it paid, so on its
// route the text is taken as it is, grants nothing and leaves the payment under way alone.
TEST_F(PayBridge, CurItemOnTheAlipayRouteIsNoPaymentUnderWay) {
    plugin()._cur_pay_type = 0;
    plugin()._cur_payitem = "Vellmoor_Buy30";
    offline = true;
    flow().ShowPurchasePanel(true);
    plugin().PayResult("cur_item");
    EXPECT_FALSE(flow().PurchasePanelShown());
    EXPECT_TRUE(grants.empty());
    EXPECT_EQ(plugin()._cur_payitem, "Vellmoor_Buy30");
}

TEST_F(PayBridge, TheChannelsPayResultIsLoggedAndEndsAsTheSuccessOrFailureOfThePaymentUnderWay) {
    TestBed::Instance()->_android_platform = eAndroidPlatform::Oppo;
    // With the server offline a success is granted at once, so the outcome can be read from
    // `grants` without a pay check.
    offline = true;
    flow()._variants = {2, 0};
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        // Each round starts its own payment, because the success of the first round uses up the
        // remembered item and the failure needs one under way.
        plugin().OnPay("Vellmoor_FirstBuy68", "特惠活动（2）", 68, 0);
        grants.clear(), logs.clear();
        TakeTips();
        plugin().OnPaySuc({.success = success, .message = success ? "ok" : "cancel"});
        EXPECT_THAT(Logged("### pay result"), testing::ElementsAre(success ? "### pay result ###:成功  msg:ok"
                                                                           : "### pay result ###:失败  msg:cancel"));
        // Limited pack 2 by its remembered base id.
        EXPECT_EQ(grants, success ? std::vector{catalogue::eGrant::HD68_1} : std::vector<catalogue::eGrant>{});
        EXPECT_EQ(TakeTips(), success ? std::vector<std::string>{} : std::vector{text::Get("ui_buy_failed")});
        if (success) {
            EXPECT_EQ(plugin()._cur_payitem, "");
        }
    }
}

TEST_F(PayBridge, AChannelLoginBindsTheAccountWhenTheStoredEmailIsEmptyOrAnother) {
    TestBed::Instance()->_android_platform = eAndroidPlatform::Oppo;
    for (const auto& [email, binds_it] : {std::pair{"", true}, {"old-5", true}, {"uid-9", false}}) {
        SCOPED_TRACE(email);
        PluginManager::_is_u8_login = false;
        plugin()._u8_uid.clear();
        DataControl::SetEmail(email);
        binds.clear(), logs.clear();
        TakeTips();
        plugin().OnLoginSuc({.success = true, .switched_account = false, .user_id = "uid-9"});
        EXPECT_THAT(Logged("#####"), testing::ElementsAre("#####OnLoginSuc:登录成功"));
        EXPECT_TRUE(PluginManager::_is_u8_login);
        EXPECT_EQ(plugin()._u8_uid, "uid-9");
        EXPECT_THAT(TakeTips(), testing::Not(testing::Contains("切换帐号成功")));
        using Bind = std::pair<std::string, std::string>;
        // The channel's user id takes the place of the email, and the password is read from the
        // settings so that the test follows whatever is configured there.
        const std::vector<Bind> expected =
            binds_it ? std::vector{Bind{"uid-9", settings::Get("channel_account_password")}} : std::vector<Bind>{};
        EXPECT_EQ(binds, expected);
    }

    // Switched to the same account: the tip, and nothing to bind. A failed login forgets the last, and nothing asks
    // the channel again by itself.
    binds.clear(), channel_calls.clear();
    // The stored email is still "uid-9" from the last row, because the hook only records binds.
    // That is why this login has nothing to bind.
    plugin().OnLoginSuc({.success = true, .switched_account = true, .user_id = "uid-9"});
    EXPECT_THAT(TakeTips(), testing::ElementsAre("切换帐号成功"));
    EXPECT_TRUE(PluginManager::_is_u8_login);
    logs.clear();
    plugin().OnLoginSuc({.success = false, .switched_account = false, .user_id = ""});
    EXPECT_THAT(Logged("#####"), testing::ElementsAre("#####OnLoginSuc:登录失败"));
    EXPECT_THAT(TakeTips(), testing::ElementsAre("登录失败"));
    EXPECT_FALSE(PluginManager::_is_u8_login);
    EXPECT_EQ(plugin()._u8_uid, "");
    EXPECT_TRUE(binds.empty());
    EXPECT_TRUE(channel_calls.empty());
}

// The title lets play start only with a login that named its user; otherwise it asks the channel again and waits.
TEST_F(PayBridge, TheTitlesGateNeedsALoginWithAUserIdAndALogoutGoesBackToTheTitle) {
    TestBed::Instance()->_android_platform = eAndroidPlatform::Oppo;
    plugin().OnLoginSuc({.success = true, .switched_account = false, .user_id = ""});
    EXPECT_TRUE(PluginManager::_is_u8_login);
    EXPECT_EQ(plugin()._u8_uid, "");
    EXPECT_TRUE(binds.empty());
    TakeTips();
    plugin().CheckLoginInfo();
    EXPECT_EQ(plays, 0);
    EXPECT_THAT(TakeTips(), testing::ElementsAre("等待登录......"));
    EXPECT_THAT(channel_calls, testing::ElementsAre("login"));
    EXPECT_THAT(waiting, testing::ElementsAre(true));

    // The login is written in by hand instead of going through OnLoginSuc, so the gate is judged
    // on the flag and the user id alone and no bind takes place.
    PluginManager::_is_u8_login = true;
    plugin()._u8_uid = "uid-9";
    channel_calls.clear(), waiting.clear();
    plugin().CheckLoginInfo();
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(TakeTips().empty());
    EXPECT_TRUE(waiting.empty());

    logs.clear();
    plugin().OnLogout();
    EXPECT_THAT(Logged("#####"), testing::ElementsAre("#####OnLogout"));
    EXPECT_THAT(TakeTips(), testing::ElementsAre("未登录"));
    EXPECT_FALSE(PluginManager::_is_u8_login);
    EXPECT_EQ(plugin()._u8_uid, "");
    EXPECT_EQ(homes, 1);
    // The play count stays at 1 from the earlier pass, which shows that the logout closed the gate
    // again.
    plugin().CheckLoginInfo();
    EXPECT_EQ(plays, 1);
    EXPECT_THAT(TakeTips(), testing::ElementsAre("等待登录......"));
    EXPECT_THAT(channel_calls, testing::ElementsAre("login"));
    EXPECT_THAT(waiting, testing::ElementsAre(true));
}

// Only a channel build sets up the channel; every build asks for the pay check at the start and at each return.
TEST_F(PayBridge, TheStartSetsUpTheChannelInAChannelBuildAndAsksThePayCheckAsDoesEachReturn) {
    for (const eAndroidPlatform build : {eAndroidPlatform::Tap, eAndroidPlatform::Oppo}) {
        SCOPED_TRACE(ToInt(build));
        channel_calls.clear();
        pay_checks = 0;
        Start(build);
        // The role reports of the start go their own way.
        std::erase_if(channel_calls, [](const std::string& call) { return call.starts_with("report"); });
        // The order counts too: the handlers are handed over after the login has been asked for,
        // so a channel's answer has to come after Login has returned.
        const std::vector<std::string> set_up = build == eAndroidPlatform::Tap
                                                    ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"initialise", "login", "handlers"};
        EXPECT_EQ(channel_calls, set_up);
        EXPECT_EQ(pay_checks, 1);
        // Losing the focus and getting it back makes one return, with a frame after each change so
        // that it is noticed. The start gave the first check and the return gives the second.
        _engine->SetFocus(false);
        Step();
        _engine->SetFocus(true);
        Step();
        EXPECT_EQ(pay_checks, 2);
    }
    // The handlers are the bridge's own.
    channel().handlers.login({.success = true, .switched_account = false, .user_id = "uid-9"});
    // This works because Oppo is the last build in the loop: its start handed the handlers over,
    // while those of a Tap build stay empty.
    EXPECT_EQ(plugin()._u8_uid, "uid-9");
    channel().handlers.logout();
    EXPECT_EQ(homes, 1);
    plugin()._cur_pay_type = 1;
    plugin()._cur_payitem = "Vellmoor_Buy12";
    offline = false;
    // The last round left the count at 2, and a success while the server is up asks for one more
    // check instead of granting, which makes 3.
    channel().handlers.pay({.success = true, .message = "ok"});
    EXPECT_EQ(pay_checks, 3);
}

// The back key opens the quit dialog in its own frame; a channel build first reports the player leaving and lets the
// channel's exit take over when it will.
TEST_F(PayBridge, TheBackKeyOpensTheQuitDialogUnlessTheChannelsExitTakesOver) {
    // Holds on to the dialog while one row takes it away from the bridge, so that it can be
    // checked there as well and put back at the end.
    const Ref<Object> quit = plugin()._quit_dlg;
    const struct {
        eAndroidPlatform build;
        bool exits, has_dialog;
        std::vector<std::string> calls;
        bool shown;
    } kRows[] = {{eAndroidPlatform::Tap, false, true, {}, true},
                 {eAndroidPlatform::Oppo, true, true, {"report 5", "exit"}, false},
                 {eAndroidPlatform::Oppo, false, true, {"report 5", "exit"}, true},
                 {eAndroidPlatform::Tap, false, false, {}, false}};
    for (const auto& row : kRows) {
        SCOPED_TRACE(testing::Message() << ToInt(row.build) << " " << row.exits << " " << row.has_dialog);
        TestBed::Instance()->_android_platform = row.build;
        channel_exits = row.exits;
        quit->SetActive(false);
        plugin()._quit_dlg = row.has_dialog ? quit : Ref<Object>{};
        channel_calls.clear();
        // The key is only queued here and takes effect in the next frame. A single Step follows,
        // so a dialog that came a frame late would fail the row.
        input::Post({.kind = input::Event::Kind::Key, .key = input::Event::Key::Back});
        Step();
        EXPECT_EQ(channel_calls, row.calls);
        // Read through the kept reference, because the bridge's own is empty in the last row.
        // There the key must simply do nothing.
        EXPECT_EQ(quit->active(), row.shown);
    }
    plugin()._quit_dlg = quit;
}

}  // namespace
