#include "online/checkin/check_in_call.h"

#include <gmock/gmock.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "core/test_bed.h"
#include "items/storage/equipment_bag.h"
#include "items/storage/material_bag.h"
#include "online/checkin/pay_check.h"
#include "online/options/option_control.h"
#include "platform/store/store.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "support/game_test.h"
#include "support/local_server.h"
#include "support/loopback.h"
#include "support/process.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CheckInGifts, NamesAndStacksAreReadExactly) {
    for (const char* name : {"FirstBuy6", "FirstBuy68_0", "FirstBuy68_6", "First328_YY", "Order", "Buy648"}) {
        EXPECT_TRUE(CheckInCall::IsPurchaseName(name)) << name;
    }
    for (const char* name : {"FirstBuy68_7", "FirstBuy68_9", "buy648", "Buy648 ", "Vellmoor_Buy68", ""}) {
        EXPECT_FALSE(CheckInCall::IsPurchaseName(name)) << name;
    }
    struct Case {
        const char* entry;
        bool form;
        int type, count;  // count 0: refused
    };
    const std::vector<Case> cases = {
        {"c-3-5", true, 3, 5},     {"C-101-2", true, 101, 2}, {"c-3-x", true, 0, 0},           {"c-3.5-2", true, 0, 0},
        {"c--2", true, 0, 0},      {"c-3-", true, 0, 0},      {"c-3-0", true, 0, 0},           {"c-3--1", false, 0, 0},
        {"c-99999-1", true, 0, 0}, {"c--1-1", false, 0, 0},   {"c-3-99999999999", true, 0, 0}, {"d-3-5", false, 0, 0},
        {"c-3", false, 0, 0},      {"c-3-5-1", false, 0, 0},  {"cc-3-5", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(CheckInCall::IsMaterialForm(c.entry), c.form);
        const auto material = CheckInCall::ParseMaterial(c.entry);
        ASSERT_EQ(material.has_value(), c.count > 0);
        if (material) {
            EXPECT_EQ(ToInt(material->type), c.type);
            EXPECT_EQ(material->count, c.count);
        }
    }
}

struct CheckInScene : GameTest {
    CheckInScene() { settings::Set("game_server_sign_key", ServerProcess::kKey); }

    static CloudSave& cloud() { return *CloudSave::Instance(); }
    static CheckInCall& check_in() { return *CheckInCall::Instance(); }
    static PayCheck& pay() { return *PayCheck::Instance(); }

    void Run(Routine routine) {
        const RoutineHandle handle = cloud().Start(std::move(routine));
        EXPECT_TRUE(Settle([&] { return !handle.running(); }));
    }
    void PointAt(const std::string& host, const std::string& platform) {
        settings::Set("game_server", host);
        settings::Set("game_server_timeout", "1");
        settings::Set("platform", platform);
        Restart();
        DataControl::SetUUID("dev-1");
        pay()._prepay_wait = 0;
        pay()._check_wait_min = pay()._check_wait_max = 0.05f;
        check_in()._grant_purchase.Connect(*this, [this](const std::string& name) { granted.push_back(name); });
        pay()._buy_succeeded.Connect(*this, [this](const std::string& id) { bought.push_back(id); });
        pay()._prepay_finished.Connect(*this, [this](const PayCheck::Prepay& p) { prepays.push_back(p); });
        check_in()._login_asked.Connect(*this, [this](const std::string& email, const std::string& password) {
            logins.emplace_back(email, password);
        });
    }
    static int Count(eEquipMatItemType type) { return MaterialBag::Instance()->GetItemCount(type); }

    std::vector<std::string> granted, bought;
    std::vector<PayCheck::Prepay> prepays;
    std::vector<std::pair<std::string, std::string>> logins;
};

// ---- against the local server

struct WithLocalServer : CheckInScene {
    ServerProcess server{_folder.path()};

    // The local command, as a developer types it.
    void Queue(std::vector<std::string> words) {
        std::vector<std::string> command{BuiltProgram("vellmoor-server"),
                                         "--data",
                                         _folder.path() + "/server",
                                         "--settings",
                                         _folder.path() + "/server/settings.yaml",
                                         "--player",
                                         "dev-1"};
        command.insert(command.end(), words.begin(), words.end());
        const ProcessResult result = RunProcess(command);
        ASSERT_EQ(result.exit_code, 0) << result.output;
    }
};

TEST_F(WithLocalServer, TheCheckInTakesTheServersViewOnceAndItsGiftsOnce) {
    ASSERT_GT(server.port(), 0);
    PointAt(server.host(), "Android");
    Queue({"--gift", "Buy68|c-3-7|FirstBuy68_7|c-x-1|C-3-2", "--save-version", "40", "--save-count", "1"});
    Queue({"--purchase", "Vellmoor_Buy328", "--price", "328"});
    data().SetSaveVersion(12);
    const int shougu_before = Count(static_cast<eEquipMatItemType>(3));

    cloud()._check_in_due.Emit();
    EXPECT_TRUE(Settle([] { return cloud()._is_checked_update; }));
    EXPECT_THAT(granted, ElementsAre("Buy68"));
    EXPECT_EQ(Count(static_cast<eEquipMatItemType>(3)), shougu_before + 9);
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 1);
    EXPECT_EQ(DataControl::GetTotalPay(), 0);
    ASSERT_TRUE(check_in()._sync_dlg->active());
    EXPECT_EQ(cloud()._last_svr_save, 40);
    EXPECT_TRUE(Utils::IsValidTimeString(check_in()._tip_syncsave_savetime->text()));

    // Keeping this device's save takes the server's number, and the next reply finds nothing newer.
    check_in().OnClickCancelSyncSave();
    EXPECT_FALSE(check_in()._sync_dlg->active());
    EXPECT_EQ(data().GetSaveVersion(), 40);

    // The check-ins of this run are over; asked again, the gifts do not come twice.
    cloud()._check_in_due.Emit();
    Step(20);
    cloud()._is_checked_update = false;
    Run(check_in().CheckInAsyc());
    EXPECT_THAT(granted, ElementsAre("Buy68"));
    EXPECT_EQ(Count(static_cast<eEquipMatItemType>(3)), shougu_before + 9);
    EXPECT_FALSE(check_in()._sync_dlg->active());

    // The pay check hands out the queued purchase once, with the new paid total, which the check-in then reports.
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, ElementsAre("Vellmoor_Buy328"));
    EXPECT_EQ(DataControl::GetTotalPay(), 328);
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, ElementsAre("Vellmoor_Buy328"));
    DataControl::SetTotalPay(0);
    cloud()._is_checked_update = false;
    Run(check_in().CheckInAsyc());
    EXPECT_EQ(DataControl::GetTotalPay(), 328);

    // A prepay opens an order whose parameters all come back.
    pay().GetWXPrepay("Vellmoor_Buy68", "", 0);
    EXPECT_TRUE(Settle([&] { return !prepays.empty(); }));
    ASSERT_EQ(prepays.size(), 1u);
    EXPECT_EQ(prepays[0][0], "Vellmoor_Buy68");
    for (const std::string& text : prepays[0]) EXPECT_FALSE(text.empty());
    EXPECT_EQ(server.Log().find("dev-1"), std::string::npos);
}

TEST_F(WithLocalServer, UsingTheCloudSaveOpensTheLoginWithTheEmailOnly) {
    ASSERT_GT(server.port(), 0);
    PointAt(server.host(), "Android");
    DataControl::SetEmail("wu@example.com");
    DataControl::SetPassword("secret99");
    data().SetSaveVersion(1);
    Queue({"--save-version", "5"});
    cloud()._check_in_due.Emit();
    EXPECT_TRUE(Settle([] { return check_in()._sync_dlg->active(); }));
    check_in().OnClickConfirmSyncSave();
    EXPECT_FALSE(check_in()._sync_dlg->active());
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].first, "wu@example.com");
    EXPECT_EQ(logins[0].second, "");        // a Tap build types its own password
    EXPECT_EQ(data().GetSaveVersion(), 1);  // the version waits for the download

    TestBed::Instance()->_android_platform = eAndroidPlatform::HuaWei;
    check_in().ShowSyncSave(5, nullptr);
    check_in().OnClickConfirmSyncSave();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].second, "secret99");
    // Off Android no build fills it, whatever its channel.
    settings::Set("platform", "IPhone");
    check_in().ShowSyncSave(5, nullptr);
    check_in().OnClickConfirmSyncSave();
    EXPECT_FALSE(check_in()._sync_dlg->active());
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[2].first, "wu@example.com");
    EXPECT_EQ(logins[2].second, "");
}

TEST_F(WithLocalServer, OnIOSNoPayCheckIsSent) {
    ASSERT_GT(server.port(), 0);
    PointAt(server.host(), "IPhone");
    Queue({"--purchase", "Vellmoor_Buy12", "--price", "12"});
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, IsEmpty());
    settings::Set("platform", "Android");
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, ElementsAre("Vellmoor_Buy12"));
}

// ---- replies of every shape

struct ScriptedReplies : CheckInScene {
    void Serve() {
        http_server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            const std::string name = request.path.substr(request.path.rfind('/') + 1);
            bodies[name] = request.body;
            ++counts[name];
            signatures[name] = request.get_header_value("verify");
            if (const auto status = statuses.find(name); status != statuses.end()) response.status = status->second;
            response.set_content(replies[name], "application/json");
        });
        serving.emplace(http_server);
        PointAt(serving->Url(""), "Android");
    }
    int Asked(const std::string& name) {
        const std::lock_guard lock(mutex);
        return counts[name];
    }
    // The game times from now, a frame's worth apart, at which requests to `name` reach the server, until `wanted`
    // of them have or `seconds` have passed.
    std::vector<float> TimesAsked(const std::string& name, size_t wanted, float seconds) {
        std::vector<float> times;
        int seen = Asked(name);
        for (int frame = 1; frame * kFrame <= seconds && times.size() < wanted; ++frame) {
            Step();
            AwaitNetwork(*_engine);
            for (const int now = Asked(name); seen < now; ++seen) times.push_back(static_cast<float>(frame) * kFrame);
        }
        return times;
    }
    std::string Body(const std::string& name) {
        const std::lock_guard lock(mutex);
        return bodies[name];
    }
    void Reply(const std::string& name, const std::string& text) {
        const std::lock_guard lock(mutex);
        replies[name] = text;
    }
    // The HTTP status that answers `name` from now on.
    void Answer(const std::string& name, int status) {
        const std::lock_guard lock(mutex);
        statuses[name] = status;
    }
    void CheckIn(const std::string& text) {
        Reply("UserPrepareData", text);
        Run(check_in().CheckInAsyc());
    }

    std::mutex mutex;
    std::map<std::string, std::string> replies, bodies, signatures;
    std::map<std::string, int> counts, statuses;
    httplib::Server http_server;
    std::optional<Serving> serving;
};

TEST_F(ScriptedReplies, TheRequestCarriesWhoPlaysAndHowFar) {
    Serve();
    data()._game_version = 1.25f;
    data().SetDiamond(77);
    CheckIn("{}");
    EXPECT_THAT(Body("UserPrepareData"), testing::StartsWith("uuid=dev-1&diamond=77&ver=1.25&mapreach=0_0&heroinfo="));
    EXPECT_FALSE(cloud()._is_checked_update);
    // The version in its shortest form, as a float that is not exact.
    data()._game_version = 1.7f;
    data().SetDiamond(200);
    DataControl::SetReachMapIndex("3_2");
    CheckIn("{}");
    EXPECT_THAT(Body("UserPrepareData"), testing::StartsWith("uuid=dev-1&diamond=200&ver=1.7&mapreach=3_2&heroinfo="));
    // Without a device id the field is left out, not sent empty, and none is made up for it.
    DataControl::SetUUID("");
    CheckIn("{}");
    EXPECT_THAT(Body("UserPrepareData"), testing::StartsWith("diamond=200&ver=1.7&mapreach=3_2&heroinfo="));
    EXPECT_FALSE(DataControl::HaveUUID());
}

TEST_F(ScriptedReplies, ABadStackIsSkippedAndTheRestOfTheReplyStillApplies) {
    Serve();
    const auto ice = static_cast<eEquipMatItemType>(7);
    const int before = Count(ice);
    CheckIn(R"({"gift":"c-7-x|Buy30||c-7-4|c-7-1.5|Order","save_count":0,"yueka_day":1000,"totalpay":68.9})");
    EXPECT_THAT(granted, ElementsAre("Buy30", "Order"));
    EXPECT_EQ(Count(ice), before + 4);
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 0);
    EXPECT_EQ(DataControl::GetYueKa(), kSaveEpoch + 1000);
    EXPECT_EQ(DataControl::GetTotalPay(), 68);
    // Without "update" the check-ins go on, and a reply's own save version is not read.
    EXPECT_FALSE(cloud()._is_checked_update);
    EXPECT_FALSE(check_in()._sync_dlg->active());

    // A later card end stays; an earlier one from the server does not shorten it.
    CheckIn(R"({"yueka_day":500})");
    EXPECT_EQ(DataControl::GetYueKa(), kSaveEpoch + 1000);
    CheckIn(R"({"yueka_day":2000})");
    EXPECT_EQ(DataControl::GetYueKa(), kSaveEpoch + 2000);
}

TEST_F(ScriptedReplies, UpdateEndsTheCheckInsAndCarriesDiamondsExactly) {
    Serve();
    data().SetDiamond(10);
    data().SetSaveVersion(8);
    CheckIn(R"({"update":1,"diamond":16777217,"save_v":8,"svr_save_time":"2024-01-01 10:00:00"})");
    EXPECT_TRUE(cloud()._is_checked_update);
    EXPECT_TRUE(check_in()._tip_update_dlg->active());
    EXPECT_EQ(data().GetDiamond(), 16777217);
    EXPECT_FALSE(check_in()._sync_dlg->active());  // not newer
    check_in().OnClickCloseUpdate();
    EXPECT_FALSE(check_in()._tip_update_dlg->active());

    // Once ended, no request goes out.
    Reply("UserPrepareData", R"({"totalpay":5})");
    Run(check_in().CheckInAsyc());
    EXPECT_EQ(DataControl::GetTotalPay(), 0);

    cloud()._is_checked_update = false;
    CheckIn(R"({"update":0,"diamond":0,"save_v":9})");
    EXPECT_FALSE(check_in()._tip_update_dlg->active());
    EXPECT_EQ(data().GetDiamond(), 16777217);
    EXPECT_TRUE(check_in()._sync_dlg->active());
    EXPECT_EQ(cloud()._last_svr_save, 9);

    // A lower count replaces too; the newer save's time is shown as sent, and leaving the dialog takes its version.
    cloud()._is_checked_update = false;
    data().SetDiamond(500);
    CheckIn(R"({"update":0,"diamond":300,"save_v":2005,"svr_save_time":"2026-12-01 10:00","save_count":4.8})");
    EXPECT_EQ(data().GetDiamond(), 300);
    EXPECT_EQ(check_in()._tip_syncsave_savetime->text(), "2026-12-01 10:00");
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 4);
    check_in().OnClickCancelSyncSave();
    EXPECT_FALSE(check_in()._sync_dlg->active());
    EXPECT_EQ(data().GetSaveVersion(), 2005);
}

TEST_F(ScriptedReplies, MutatedRepliesChangeNothingTheyDoNotSay) {
    Serve();
    DataControl::SetTotalPay(6);
    data().SetDiamond(50);
    const std::string good = R"({"update":0,"diamond":99,"save_v":3,"gift":"c-3-1","save_count":1,"totalpay":7})";
    std::vector<std::string> mutated = {"",
                                        "<html>",
                                        "[1]",
                                        "{\"gift\":",
                                        good.substr(0, good.size() / 2),
                                        R"({"gift":12,"totalpay":"x","save_count":null,"yueka_day":"soon"})",
                                        R"({"gift":"|||---|c-|C-1-2-3|c-3-99999999999"})"};
    for (size_t i = 0; i < good.size(); i += 3) {
        std::string copy = good;
        copy[i] = static_cast<char>(copy[i] ^ 0x5a);
        mutated.push_back(copy);
    }
    for (const std::string& text : mutated) {
        cloud()._is_checked_update = false;
        CheckIn(text);
    }
    // Whatever was read, the diamonds are never zeroed and the bag holds no stack of a kind the game lacks.
    EXPECT_GT(data().GetDiamond(), 0);
    EXPECT_EQ(MaterialBag::Instance()->GetItemCount(eEquipMatItemType::None), 0);
}

TEST_F(ScriptedReplies, PaymentRepliesAsTheyCome) {
    Serve();
    // A prepay refused, unanswered or unread ends in empty texts, and one without its order's ids in the failure tip.
    const struct {
        int status;
        std::string text;
        bool tip;
    } prepay_cases[] = {
        {200, R"({"code":0,"appid":"a","prepayid":"p"})", false},
        {200, R"({"code":3,"appid":"a","prepayid":"p"})", true},
        {200, "garbage", true},
        {200, R"({"code":0,"appid":"a","partnerid":"b"})", true},
        {200, R"({"appid":"a","prepayid":"p"})", true},
        {500, R"({"code":0,"appid":"a","prepayid":"p"})", true},
    };
    for (const auto& [status, text, tip] : prepay_cases) {
        SCOPED_TRACE(testing::Message() << status << " " << text);
        Reply("prepay2", text);
        Answer("prepay2", status);
        prepays.clear();
        (void)TakeTips();
        pay().GetWXPrepay("Vellmoor_Buy12", "", 0);
        ASSERT_TRUE(Settle([&] { return !prepays.empty(); }));
        // Passed on unchanged: the bridge refuses an order without all its parameters.
        EXPECT_EQ(prepays[0][0].empty(), status != 200 || !text.starts_with(R"({"code":0)"));
        if (!prepays[0][0].empty()) {
            EXPECT_EQ(prepays[0][4], "");
        } else {
            EXPECT_EQ(prepays[0], PayCheck::Prepay{});
        }
        EXPECT_EQ(testing::Value(TakeTips(), testing::Contains(text::Get("ui_buy_failed"))), tip);
    }
    Answer("prepay2", 200);
    EXPECT_THAT(Body("prepay2"), testing::StartsWith("uuid=dev-1&buy_id=Vellmoor_Buy12&buy_title="));
    // A whole order: its seven parameters follow the product in their order, and the price goes in whole yuan.
    Reply("prepay2", R"({"code":0,"appid":"A","partnerid":"B","prepayid":"C","package":"D","noncestr":"E",)"
                     R"("timestamp":"F","sign":"G"})");
    prepays.clear();
    pay().GetWXPrepay("Vellmoor_Buy68", "any", 999);
    ASSERT_TRUE(Settle([&] { return !prepays.empty(); }));
    EXPECT_THAT(prepays[0], ElementsAre("Vellmoor_Buy68", "A", "B", "C", "D", "E", "F", "G"));
    EXPECT_THAT(Body("prepay2"), testing::EndsWith("&price=68"));

    Reply("checkpay", R"({"code":0,"totalpay":30})");
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, IsEmpty());
    EXPECT_EQ(DataControl::GetTotalPay(), 30);
    Reply("checkpay", R"({"code":2,"buy_item":"Vellmoor_Buy30","totalpay":60})");
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, IsEmpty());
    EXPECT_EQ(DataControl::GetTotalPay(), 60);
    Reply("checkpay", R"({"code":0,"buy_item":"Vellmoor_Buy30","totalpay":128.6})");
    Run(pay().CheckPayAsyc(0));
    EXPECT_THAT(bought, ElementsAre("Vellmoor_Buy30"));
    EXPECT_EQ(DataControl::GetTotalPay(), 128);

    // The cooldown: the first check starts it; one within it waits for its end and leaves it running.
    cloud()._check_pay_cd = 0;
    pay().CheckPay();
    EXPECT_FLOAT_EQ(cloud()._check_pay_cd, PayCheck::kCheckPayCooldown);
    Step(static_cast<int>(10 / kFrame));
    const float left = cloud()._check_pay_cd;
    pay().CheckPay();
    EXPECT_FLOAT_EQ(cloud()._check_pay_cd, left);

    // Receipts go only with a device account id.
    DataControl::SetReceiptSended(false);
    Reply("AddReceipt", R"({"code":0})");
    pay().AddReceipt("Vellmoor_FirstBuy68_2");
    EXPECT_TRUE(Settle([] { return DataControl::GetReceiptSended(); }));
    EXPECT_EQ(Body("AddReceipt"), "uuid=dev-1&receipt=Vellmoor_FirstBuy68_2");
}

TEST_F(ScriptedReplies, TheDevelopersHooksSendTheirFixedTexts) {
    Serve();
    Reply("AddReceipt", R"({"code":0})");
    Reply("AddReceiptData", R"({"code":0})");
    Reply("prepay_result2", R"({"code":0})");
    pay().TestAddReceipt();
    pay().TestAddReceiptData();
    pay().TestWXPrepay();
    EXPECT_TRUE(Settle([&] {
        return !Body("AddReceipt").empty() && !Body("AddReceiptData").empty() && !Body("prepay_result2").empty();
    }));
    EXPECT_EQ(Body("AddReceipt"), "uuid=dev-1&receipt=Vellmoor_TestReceipt");
    EXPECT_EQ(Body("AddReceiptData"), "uuid=dev-1&receipt=Vellmoor_TestReceiptData");
    // The made-up notification goes to the service path, unsigned.
    EXPECT_EQ(Body("prepay_result2"), "uuid=dev-1&buy_id=Vellmoor_FirstBuy6&total_fee=600&result_code=SUCCESS");
    const std::lock_guard lock(mutex);
    EXPECT_FALSE(signatures["AddReceipt"].empty());
    EXPECT_TRUE(signatures["prepay_result2"].empty());
}

// The client keeps no list of what it has granted: the server decides what comes again.
TEST_F(ScriptedReplies, GiftsComeAsOftenAsTheyAreSentAndDiamondsAndSavesOnlyWithUpdate) {
    Serve();
    const auto kind = static_cast<eEquipMatItemType>(301);
    const int before = Count(kind);
    CheckIn(R"({"gift":"FirstBuy6||c-301-5|x"})");
    EXPECT_THAT(granted, ElementsAre("FirstBuy6"));
    EXPECT_EQ(Count(kind), before + 5);
    granted.clear();
    CheckIn(R"({"gift":"Buy12"})");
    CheckIn(R"({"gift":"Buy12"})");
    EXPECT_THAT(granted, ElementsAre("Buy12", "Buy12"));

    data().SetDiamond(500);
    data().SetSaveVersion(1005);
    CheckIn(R"({"diamond":300,"save_v":2005})");
    EXPECT_EQ(data().GetDiamond(), 500);
    EXPECT_EQ(cloud()._last_svr_save, -1);
    EXPECT_FALSE(check_in()._sync_dlg->active());
    for (const char* reply : {R"({"update":0,"diamond":0,"save_v":1005})", R"({"update":0,"diamond":-5,"save_v":0})",
                              R"({"update":0,"save_v":-3})"}) {
        cloud()._is_checked_update = false;
        CheckIn(reply);
        EXPECT_EQ(data().GetDiamond(), 500) << reply;
        EXPECT_EQ(cloud()._last_svr_save, -1) << reply;
        EXPECT_FALSE(check_in()._sync_dlg->active()) << reply;
    }
    // Leaving a dialog that no reply opened changes no version.
    check_in().OnClickCancelSyncSave();
    EXPECT_EQ(data().GetSaveVersion(), 1005);
    // Without the dialog, a newer save on the server is not even noted.
    auto dialog = std::exchange(check_in()._sync_dlg, nullptr);
    cloud()._is_checked_update = false;
    CheckIn(R"({"update":0,"save_v":3000})");
    check_in()._sync_dlg = dialog;
    EXPECT_EQ(cloud()._last_svr_save, -1);
    EXPECT_FALSE(check_in()._sync_dlg->active());
}

// Only "update" 1 opens the new-version dialog, though any value ends the check-ins; the server's save version is cut
// to a whole number before it is compared with this device's.
TEST_F(ScriptedReplies, OnlyUpdateOneOpensItsDialogAndTheSaveVersionIsCutBeforeItIsCompared) {
    Serve();
    data().SetSaveVersion(5);
    const struct {
        const char* reply;
        bool update_dialog;
        int last_svr_save;  // -1: the sync dialog stays closed
    } cases[] = {{R"({"update":1})", true, -1},
                 {R"({"update":0})", false, -1},
                 {R"({"update":2})", false, -1},
                 {R"({"update":0,"save_v":5.9})", false, -1},
                 {R"({"update":0,"save_v":6.9})", false, 6}};
    for (const auto& [reply, update_dialog, last_svr_save] : cases) {
        SCOPED_TRACE(reply);
        cloud()._is_checked_update = false;
        cloud()._last_svr_save = -1;
        check_in()._tip_update_dlg->SetActive(false);
        check_in()._sync_dlg->SetActive(false);
        CheckIn(reply);
        EXPECT_TRUE(cloud()._is_checked_update);
        EXPECT_EQ(check_in()._tip_update_dlg->active(), update_dialog);
        EXPECT_EQ(cloud()._last_svr_save, last_svr_save);
        EXPECT_EQ(check_in()._sync_dlg->active(), last_svr_save > 0);
        EXPECT_EQ(data().GetSaveVersion(), 5);
        const int sent = [this] {
            const std::lock_guard lock(mutex);
            return counts["UserPrepareData"];
        }();
        Run(check_in().CheckInAsyc());
        const std::lock_guard lock(mutex);
        EXPECT_EQ(counts["UserPrepareData"], sent) << "the check-ins are over";
    }
}

// The reply's steps come in their order: the server's diamond count replaces the local one before a gift adds its own.
// A gift is the store's grant alone, not a purchase: no receipt, no price, no save-version step, no upload. Nothing
// remembers it, so it comes again with every entry that names it.
TEST_F(ScriptedReplies, AGiftIsTheGrantAloneAfterTheServersDiamondsAndComesWithEveryEntry) {
    Serve();
    OfflineManager::Instance()->SetCurTime("2026-12-20 10:00:00");
    ASSERT_TRUE(OfflineManager::Instance()->ServerValid());
    data()._game_progress = eGameProgress::Map40Clear;
    data().SetDiamond(200);
    CheckIn(R"({"update":0,"diamond":500,"gift":"FirstBuy6"})");
    EXPECT_EQ(data().GetDiamond(), 620);

    cloud()._is_checked_update = false;
    data().SetDiamond(200);
    data().SetSaveVersion(5);
    Step(2);
    const int weapons = EquipmentBag::Instance()->GetBagItemCount();
    {
        const std::lock_guard lock(mutex);
        counts.clear();
    }
    CheckIn(R"({"gift":"FirstBuy6"})");
    Step(10);
    EXPECT_EQ(data().GetDiamond(), 320);
    EXPECT_EQ(EquipmentBag::Instance()->GetBagItemCount(), weapons + 1);
    EXPECT_TRUE(DataControl::GetBuyFirst("6"));
    EXPECT_EQ(DataControl::GetTotalBuyPrice(), 0);
    EXPECT_EQ(DataControl::GetLastSaveTime(), 0);
    EXPECT_EQ(data().GetSaveVersion(), 6) << "only the bag's own step";
    {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(counts["AddReceipt"] + counts["AddReceiptData"] + counts["SaveUserInfo"], 0);
    }

    data().SetDiamond(200);
    CheckIn(R"({"gift":"FirstBuy6|FirstBuy6"})");
    EXPECT_EQ(data().GetDiamond(), 440);
    CheckIn(R"({"gift":"FirstBuy6"})");
    EXPECT_EQ(data().GetDiamond(), 560);
    EXPECT_EQ(EquipmentBag::Instance()->GetBagItemCount(), weapons + 4);
    EXPECT_TRUE(DataControl::GetBuyFirst("6"));
}

// A gift's stack goes into the bag as any other: a bag of gold or diamonds is paid out, and a full bag refuses it
// with its tip, which is no misread entry, so the rest of the reply still applies.
TEST_F(ScriptedReplies, AGiftsStackIsPaidOutOrRefusedAsTheBagDoes) {
    Serve();
    data().SetGold(5000);
    data().SetDiamond(200);
    CheckIn(R"({"gift":"c-350-1000|c-351-30"})");
    EXPECT_EQ(data().GetGold(), 6000);
    EXPECT_EQ(data().GetDiamond(), 230);
    EXPECT_EQ(Count(eEquipMatItemType::Other_MoneyBag), 0);
    EXPECT_EQ(Count(eEquipMatItemType::Other_DiamondBag), 0);

    MaterialBag& bag = *MaterialBag::Instance();
    const auto scroll = static_cast<eEquipMatItemType>(301);
    ASSERT_TRUE(bag.AddItem(EquipMatItem::GenerateEquipMatByType(scroll, 10, 0), false));
    ASSERT_EQ(Count(scroll), 10);
    for (int star = 0; !bag.IsFull(); ++star) {
        const auto stack = EquipMatItem::GenerateEquipMatByType(eEquipMatItemType::ShouGu, 1);
        stack->_star = star;
        ASSERT_TRUE(bag.AddItem(stack, false));
    }
    ASSERT_EQ(bag.cell_count(), 256);
    TakeTips();
    CheckIn(R"({"gift":"c-301-5","save_count":1})");
    EXPECT_THAT(TakeTips(), ElementsAre(text::Get("tip_max_itembag")));
    EXPECT_EQ(Count(scroll), 10);
    EXPECT_EQ(OptionControl::Instance()->_manul_count, 1);
}

// Each ask within the cooldown is a check at its end; the cooldown itself runs on as it was.
TEST_F(ScriptedReplies, EachPayCheckAskedDuringTheCooldownComesAtItsEnd) {
    Serve();
    Reply("checkpay", R"({"code":0,"totalpay":0})");
    const auto checks = [this] {
        const std::lock_guard lock(mutex);
        return counts["checkpay"];
    };
    const auto run = [this](float seconds) { Step(static_cast<int>(seconds / kFrame)); };
    // Half a second of play in which every request sent has reached the server, however slow the machine.
    const auto run_settled = [this] { (void)Settle([] { return false; }, 0.5f); };
    // The scene's start asked for one.
    ASSERT_TRUE(Settle([&] { return checks() == 1; }));
    cloud()._check_pay_cd = 0;
    pay().CheckPay();
    run(9);
    run_settled();
    EXPECT_EQ(checks(), 2);
    pay().CheckPay();
    pay().CheckPay();
    EXPECT_NEAR(cloud()._check_pay_cd, PayCheck::kCheckPayCooldown - 9.5f, 0.1);
    run(18);
    run_settled();
    EXPECT_EQ(checks(), 2) << "none before the cooldown's end";
    run(3);
    EXPECT_TRUE(Settle([&] { return checks() == 4; }));
    EXPECT_EQ(Body("checkpay"), "uuid=dev-1");
}

// A check with the cooldown run out, at nought or past it, starts it again and goes after its drawn wait alone; one
// within it goes at the cooldown's end, its wait later. iOS, and the editor unless it plays Android, send none, but
// the cooldown starts all the same.
TEST_F(ScriptedReplies, APayCheckGoesAfterItsWaitWhereverAndroidsRulesHold) {
    Serve();
    Reply("checkpay", R"({"code":0,"buy_item":"Vellmoor_Buy30"})");
    (void)Settle([] { return false; }, 1.5f);  // the scene's start asked for one
    pay()._check_wait_min = pay()._check_wait_max = 0.75f;
    const struct {
        const char* platform;
        bool android_editor;
        float cooldown, cooldown_after;
        std::optional<float> asked_at;
    } cases[] = {
        {"Android", false, 0, 30, 0.75f},       {"Android", false, -0.25f, 30, 0.75f},
        {"Android", false, 20, 20, 20.75f},     {"IPhone", false, 0, 30, std::nullopt},
        {"Editor", false, 0, 30, std::nullopt}, {"Editor", true, 0, 30, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << (c.android_editor ? " as Android" : "") << ", cooldown "
                                        << c.cooldown);
        settings::Set("platform", c.platform);
        TestBed::Instance()->_android_editor = c.android_editor;
        bought.clear();
        cloud()._check_pay_cd = c.cooldown;
        pay().CheckPay();
        EXPECT_EQ(cloud()._check_pay_cd, c.cooldown_after);
        const std::vector<float> times = TimesAsked("checkpay", 1, c.asked_at.value_or(10) + 1);
        if (c.asked_at) {
            ASSERT_EQ(times.size(), 1u);
            EXPECT_NEAR(times[0], *c.asked_at, 1.5f * kFrame);
            EXPECT_TRUE(Settle([this] { return !bought.empty(); }));
            EXPECT_THAT(bought, ElementsAre("Vellmoor_Buy30"));
        } else {
            EXPECT_THAT(times, IsEmpty());
            EXPECT_THAT(bought, IsEmpty());
        }
    }
    EXPECT_EQ(Body("checkpay"), "uuid=dev-1");
    const std::lock_guard lock(mutex);
    EXPECT_FALSE(signatures["checkpay"].empty());
}

// The product is granted first, then the server's total is stored whatever the code, read as a float and cut.
TEST_F(ScriptedReplies, APayCheckGrantsANamedProductOnlyWithCodeNoughtAndThenStoresAnyTotal) {
    Serve();
    (void)Settle([] { return false; }, 1.5f);  // the scene's start asked for one
    std::vector<int> totals_at_grant;
    pay()._buy_succeeded.Connect(
        *this, [&totals_at_grant](const std::string&) { totals_at_grant.push_back(DataControl::GetTotalPay()); });
    const struct {
        const char* reply;
        std::vector<std::string> bought;
        int total;
    } cases[] = {
        {R"({"code":0,"buy_item":"Vellmoor_Buy68","totalpay":98})", {"Vellmoor_Buy68"}, 98},
        {R"({"buy_item":"Vellmoor_Buy12"})", {}, 50},
        {R"({"code":1,"totalpay":16777217})", {}, 16777216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        DataControl::SetTotalPay(50);
        bought.clear();
        totals_at_grant.clear();
        Reply("checkpay", c.reply);
        Run(pay().CheckPayAsyc(0));
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(totals_at_grant, std::vector<int>(c.bought.size(), 50));
        EXPECT_EQ(DataControl::GetTotalPay(), c.total);
    }
}

// The prepay goes two seconds after it is asked, with the catalogue's title and whole-yuan price for the product;
// the description and cost that the store passes along are not used.
TEST_F(ScriptedReplies, APrepayWaitsTwoSecondsAndNamesTheProductAsTheCatalogueDoes) {
    Serve();
    Restart();  // the waits as the game has them
    pay().GetWXPrepay("Vellmoor_Buy68", "some desc", 1);
    const std::vector<float> times = TimesAsked("prepay2", 1, 3);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 2, 1.5f * kFrame);
    std::vector<std::string> fields;
    std::istringstream body(Body("prepay2"));
    for (std::string field; std::getline(body, field, '&');) fields.push_back(httplib::detail::decode_url(field, true));
    EXPECT_THAT(fields, ElementsAre("uuid=dev-1", "buy_id=Vellmoor_Buy68", "buy_title=紫晶：68元", "price=68"));
}

TEST_F(ScriptedReplies, AReceiptGoesOnlyWithADeviceIdAndIsMarkedSentOnlyWhenTaken) {
    Serve();
    Reply("AddReceipt", R"({"code":1})");
    Reply("AddReceiptData", R"({"code":0})");
    DataControl::SetReceiptSended(false);
    pay().AddReceipt("Vellmoor_FirstBuy68_2");
    EXPECT_TRUE(Settle([this] { return !Body("AddReceipt").empty(); }));
    Step(20);
    EXPECT_FALSE(DataControl::GetReceiptSended());
    // Unanswered, it is neither marked nor sent again.
    Reply("AddReceipt", R"({"code":0})");
    Answer("AddReceipt", 500);
    pay().AddReceipt("Vellmoor_FirstBuy68_3");
    (void)Settle([] { return false; }, 3);
    EXPECT_EQ(Asked("AddReceipt"), 2);
    EXPECT_FALSE(DataControl::GetReceiptSended());
    Answer("AddReceipt", 200);
    pay().AddReceiptData("Vellmoor_FirstBuy68_2");
    EXPECT_TRUE(Settle([] { return DataControl::GetReceiptSended(); }));
    EXPECT_EQ(Body("AddReceiptData"), "uuid=dev-1&receipt=Vellmoor_FirstBuy68_2");

    // Without a device id nothing is sent.
    DataControl::SetUUID("");
    Reply("AddReceipt", R"({"code":0})");
    DataControl::SetReceiptSended(false);
    bodies.clear();
    pay().AddReceipt("Vellmoor_Buy6");
    pay().AddReceiptData("Vellmoor_Buy6");
    Step(60);
    EXPECT_EQ(Body("AddReceipt"), "");
    EXPECT_EQ(Body("AddReceiptData"), "");
    EXPECT_FALSE(DataControl::GetReceiptSended());
    // Nor without one stored at all, and none is made up for it.
    store::Delete("uuid");
    pay().AddReceipt("Vellmoor_Buy6");
    Step(60);
    EXPECT_EQ(Body("AddReceipt"), "");
    EXPECT_FALSE(store::Has("uuid"));
}

// ---- a server that fails

TEST_F(CheckInScene, AFailingServerChangesNothingAndNothingWaitsForEver) {
    enum class Way { Down, Hangs, Error500, Garbage };
    for (const Way way : {Way::Down, Way::Hangs, Way::Error500, Way::Garbage}) {
        SCOPED_TRACE(static_cast<int>(way));
        std::atomic<bool> released = false;
        httplib::Server http_server;
        http_server.Post(".*", [&](const httplib::Request&, httplib::Response& response) {
            if (way == Way::Hangs) {
                while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (way == Way::Error500) response.status = 500;
            response.set_content(way == Way::Garbage ? "<html>\x01\xff{\"totalpay\":9"
                                                     : R"({"code":0,"totalpay":9,"update":1,"buy_item":"x"})",
                                 "text/html");
        });
        std::optional<Serving> serving(std::in_place, http_server);
        PointAt(way == Way::Down ? "http://127.0.0.1:9" : serving->Url(""), "Android");
        DataControl::SetTotalPay(3);
        Run(check_in().CheckInAsyc());
        Run(pay().CheckPayAsyc(0));
        pay().GetWXPrepay("Vellmoor_Buy6", "", 0);
        EXPECT_TRUE(Settle([&] { return !prepays.empty(); }));
        EXPECT_EQ(DataControl::GetTotalPay(), 3);
        EXPECT_FALSE(cloud()._is_checked_update);
        EXPECT_THAT(bought, IsEmpty());
        ASSERT_EQ(prepays.size(), 1u);
        EXPECT_EQ(prepays[0], PayCheck::Prepay{});
        released = true;
        serving.reset();
        prepays.clear();
    }
}

}  // namespace

namespace {

// The server's side alone: a bad signature is refused, mutated forms leave it serving, and what the local command
// is given goes into the store as data, never as SQL.
struct CheckInServer : testing::Test {
    TempFolder folder;
    ServerProcess server{folder.path()};

    httplib::Result Post(httplib::Client& client, const std::string& name, const std::string& body,
                         const std::string& verify) {
        return client.Post("/rpgServer/public/index.php/index/" + name, {{"verify", verify}}, body,
                           "application/x-www-form-urlencoded");
    }
    ProcessResult Queue(const std::vector<std::string>& words) {
        std::vector<std::string> command{BuiltProgram("vellmoor-server"), "--data", folder.path() + "/server",
                                         "--settings", folder.path() + "/server/settings.yaml"};
        command.insert(command.end(), words.begin(), words.end());
        return RunProcess(command);
    }
};

TEST_F(CheckInServer, RefusesBadSignaturesAndSurvivesMutatedForms) {
    ASSERT_GT(server.port(), 0);
    httplib::Client client(server.host());
    client.set_read_timeout(5);
    const std::string body = SignedFormPost().Add("uuid", "m-1").Add("buy_id", "Vellmoor_Buy6").Body();
    const std::string verify = CloudSave::Verify(body, ServerProcess::kKey);
    for (const std::string name :
         {"usergameinfo/UserPrepareData", "usergameinfodev/UserPrepareData", "wxpay2/prepay2", "wxpay2/checkpay"}) {
        SCOPED_TRACE(name);
        const auto refused = Post(client, name, body, verify.substr(2));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403);
        for (const std::string& text : {std::string("%"), std::string("&&=&"), std::string(200000, 'u'),
                                        std::string("uuid=\0\xff&price=-9e99", 20), std::string("uuid=&buy_id=")}) {
            const auto reply = Post(client, name, text, CloudSave::Verify(text, ServerProcess::kKey));
            ASSERT_TRUE(reply);
            EXPECT_NE(reply->status, 500);
        }
        const auto taken = Post(client, name, body, verify);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->status, 200);
        EXPECT_EQ(ServerReply::Read(taken->body)["code"].AsInt(-1), 0) << taken->body;
        EXPECT_EQ(taken->body.find("diamond"), std::string::npos);
    }
    // Without a device account id the check-in still answers, and ends the run's check-ins.
    const auto anonymous =
        Post(client, "usergameinfo/UserPrepareData", "diamond=0", CloudSave::Verify("diamond=0", ServerProcess::kKey));
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->body, R"({"code":0,"update":0,"totalpay":0})");
}

TEST_F(CheckInServer, TheLocalCommandStoresWhatItIsGivenAsData) {
    ASSERT_GT(server.port(), 0);
    const std::string uuid = "x'); DROP TABLE players; --";
    ASSERT_EQ(
        Queue({"--player", uuid, "--gift", "c-3-1'|Buy6", "--purchase", "Vellmoor_Buy6", "--price", "6"}).exit_code, 0);
    EXPECT_NE(Queue({"--player", uuid, "--price", "-5"}).exit_code, 0);
    httplib::Client client(server.host());
    const std::string body = SignedFormPost().Add("uuid", uuid).Body();
    const auto reply = Post(client, "usergameinfo/UserPrepareData", body, CloudSave::Verify(body, ServerProcess::kKey));
    ASSERT_TRUE(reply);
    const Json json = ServerReply::Read(reply->body);
    EXPECT_EQ(json["gift"].AsString(), "c-3-1'|Buy6");
    EXPECT_EQ(json["save_count"].AsInt(), 2);
    const auto paid = Post(client, "wxpay2/checkpay", body, CloudSave::Verify(body, ServerProcess::kKey));
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->body, R"({"code":0,"buy_item":"Vellmoor_Buy6","totalpay":6})");
}

}  // namespace
