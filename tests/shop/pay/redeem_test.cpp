/*
 * Runs gift card codes through the client's check, against the scene's local server or a service
 * that the test hosts, and reads back diamonds, tips, dialogs and request counts. The setting
 * redeem_server decides which service a check talks to, so a test that needs another one changes
 * it before confirming a code. Checks run as routines: a test starts one, runs frames until it has
 * ended or its effect shows, and then asserts. TakeTips empties the tips that it returns, so
 * leftovers are taken before the step to be judged. The last test leaves codes aside and posts
 * signed payment notices.
 */
#include <gmock/gmock.h>

#include "online/options/option_control.h"
#include "pay_test.h"
#include "platform/base/log.h"
#include "platform/net/http.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/text/json.h"
#include "platform/text/text.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/input_field.h"
#include "platform/ui/widgets/label.h"
#include "shop/redeem/dui_huan_control.h"
#include "shop/redeem/gift_card_check.h"
#include "support/loopback.h"

namespace {

using testing::Contains;
using testing::IsEmpty;

// The typed text holds quotes, a brace, a backslash, a newline and a control byte, and pasted in
// raw it would close the object early. Getting the same text back from the parser shows that it
// was escaped.
TEST(RedeemRequest, TheBodyEscapesWhatIsTyped) {
    const std::string typed = "zpw\"}, \"ostype\": \"x\\\n\x01";
    const std::string body = gift_card::RequestBody(typed, "dev\"1");
    const std::optional<Json> json = Json::Parse(body);
    ASSERT_TRUE(json.has_value()) << body;
    EXPECT_EQ((*json)["card"].AsString(), typed);
    EXPECT_EQ((*json)["ostype"].AsString(), "IOS");
    EXPECT_EQ((*json)["devnum"].AsString(), "dev\"1");
    // Position 1 is directly after the opening brace, so card is the first key.
    EXPECT_EQ(body.find("\"card\""), 1u);
    // In the escaped card value a backslash stands before the closing quote of ostype, so this
    // search passes over it and finds the real key.
    EXPECT_LT(body.find("\"ostype\""), body.find("\"devnum\""));
    // The kind is matched exactly. k2 to k5 have amounts of their own; k6, an empty kind, the
    // unlisted k7 and the capital K4 all come to 100, the same as k1.
    for (auto [type, diamonds] : std::vector<std::pair<const char*, int>>{{"k1", 100},
                                                                          {"k2", 400},
                                                                          {"k3", 1800},
                                                                          {"k4", 5600},
                                                                          {"k5", 15000},
                                                                          {"k6", 100},
                                                                          {"", 100},
                                                                          {"k7", 100},
                                                                          {"K4", 100}}) {
        EXPECT_EQ(gift_card::DiamondsOf(type), diamonds) << type;
    }
}

// Adds to the pay scene a way into the check without a dialog, a count of the requests served and
// a copy of the log.
struct RedeemScene : PayScene {
    RedeemScene() {
        // The level is ignored, so a line of any level written after this point lands in log.
        logging::Written().Connect(*this, [this](logging::Level, const std::string& line) { log.push_back(line); });
    }
    // The result is shared with the routine, so it stays alive for the routine even if the wait
    // gives up and this call returns. On a timeout the expectation fails and the result goes back
    // as it stands.
    GiftCardResult Check(std::string code) {
        auto result = std::make_shared<GiftCardResult>();
        const RoutineHandle handle = cloud().Start(gift_card::CheckGiftCardCode(std::move(code), result));
        EXPECT_TRUE(Settle([&] { return !handle.running(); }, 10));
        return *result;
    }
    // Counts how often the path appears in the server's whole log. The number covers everything
    // served so far, so callers compare it with a count taken before.
    int Requests() const {
        const std::string served = server.Log();
        int count = 0;
        for (size_t at = served.find("/index.php/index/act"); at != std::string::npos;
             at = served.find("/index.php/index/act", at + 1)) {
            ++count;
        }
        return count;
    }
    std::vector<std::string> log;
};

// The cases run against one server in this order, and the order matters: zpw7TEST03 succeeds and
// leaves its ending 03 kept, which the later codes ending in 03 rely on.
TEST_F(RedeemScene, CodesAreCheckedHereFirstAndThenOnceByTheService) {
    ASSERT_GT(server.port(), 0);
    struct Case {
        const char* typed;
        bool success;
        int diamonds;
        // False also stands for a failure that says nothing, as with a code of the wrong length.
        bool refused_tip;
        int requests;  // made by this attempt
    };
    // Length is measured on the code as typed, before a prefix is added: abcd with 4 is dropped
    // and zpw12 with 5 goes on, 30 go on and 31 do not. Three characters that count twice make 6
    // and pass; one of them with 29 others makes 31 and fails.
    const std::vector<Case> cases = {
        {"abcd", false, 0, false, 0},         // too short: silent, no request
        {"4TEST02", true, 5600, false, 1},    // the prefix goes in front
        {"zpw4TEST02", false, 0, true, 1},    // used up
        {"zpw7TEST03", true, 100, false, 1},  // k6: its ending is kept
        {"zpw8ABCD03", false, 0, true, 0},    // a digit above 5 with a kept ending: refused here
        {"8ABC03", false, 0, true, 0},        // typed without the prefix, its first character is read
        {"zpw3ABCD03", false, 0, true, 1},    // a digit below 6 asks the service anyway
        {"zpwxTEST03", false, 0, true, 1},    // a letter counts as 0
        {"zpw5ABCD03", false, 0, true, 1},    // a digit of 5 is not above 5: the service is asked
        {"zpw9TEST05", false, 0, true, 1},    // above 5 with an ending not kept: the service is asked
        {"zpw12", false, 0, true, 1},         // five as typed, the prefix among them
        {"zpw5TEST04", true, 100, false, 1},  // an unknown kind
        {"123456789012345678901234567890", false, 0, true, 1},
        {"1234567890123456789012345678901", false, 0, false, 0},  // too long
        // Characters, not bytes; a character beyond the first 65,536 counts twice.
        {"一二三四五", false, 0, true, 1},
        {"𠀀𠀀𠀀", false, 0, true, 1},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", false, 0, true, 1},
        {"𠀀一二三四五六七八九十一二三四五六七八九十一二三四五六七八九", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops what the case before has left, so the tips read below belong to this code alone.
        TakeTips();
        const int before = Requests();
        const GiftCardResult result = Check(c.typed);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.diamond, c.diamonds);
        const auto tips = TakeTips();
        if (c.refused_tip) {
            EXPECT_THAT(tips, Contains(text::Get("tip_giftcard_code_failed")));
        } else {
            EXPECT_THAT(tips, IsEmpty());
        }
        // A difference of 0 shows that the code was turned away before the service was asked.
        EXPECT_EQ(Requests() - before, c.requests);
    }
    // Stored by the success of zpw7TEST03; only the ending is the key, not the whole code.
    EXPECT_TRUE(data().IsGiftCardUsed("03"));
    // No code reached the game's log.
    for (const std::string& line : log) EXPECT_EQ(line.find("TEST0"), std::string::npos) << line;
}

TEST_F(RedeemScene, TheStoresDialogAndTheOptionsBothPayTheDiamonds) {
    DuiHuanControl& redeem = *DuiHuanControl::Instance();
    // The store's signal opens the dialog, and the step after it gives the dialog a frame to come
    // up before its input is used.
    store()._redeem_asked.Emit();
    Step();
    ASSERT_TRUE(redeem._duihuan_dlg->active());
    const int diamonds = data().GetDiamond();
    redeem._duihuan_input->SetText("zpw4TEST02");
    redeem.ConfirmDuiHuan();
    // A change of any size ends this wait; the next line is what holds the amount to 5600.
    ASSERT_TRUE(Settle([&] { return data().GetDiamond() != diamonds; }, 10));
    EXPECT_EQ(data().GetDiamond(), diamonds + 5600);
    Step();
    EXPECT_FALSE(redeem._duihuan_dlg->active());
    // The options' entry goes through the same check.
    ASSERT_TRUE(OptionControl::Instance()->_check_gift_card);
    auto result = std::make_shared<GiftCardResult>();
    // The options hold the check as a callable that takes the code and a shared result, so it is
    // started and waited for just as in Check.
    const RoutineHandle handle = cloud().Start(OptionControl::Instance()->_check_gift_card("zpw3TEST01", result));
    ASSERT_TRUE(Settle([&] { return !handle.running(); }, 10));
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->diamond, 100);
}

// Four passes: two addresses, each with both dialogs. The scene's own service refuses the code and
// the other address does not answer, so both wordings are seen in both places.
TEST_F(RedeemScene, EachDialogKeepsSayingWhyItsCodeWasRefusedAfterTheTipHasGone) {
    DuiHuanControl& store_dialog = *DuiHuanControl::Instance();
    OptionControl& options = *OptionControl::Instance();
    // Each dialog is opened by its own route, the store's signal or the options' click, and the
    // rest of the pass is the same for both.
    struct Dialog {
        std::function<void()> open, confirm;
        Ref<Object> panel;
        Ref<InputField> input;
        Ref<Label> refusal;
    };
    const Dialog dialogs[] = {
        {[&] { store()._redeem_asked.Emit(); }, [&] { store_dialog.ConfirmDuiHuan(); }, store_dialog._duihuan_dlg,
         store_dialog._duihuan_input, store_dialog._duihuan_refusal},
        {[&] { options.OnClickDuiHuan(); }, [&] { options.ConfirmDuiHuan(); }, options._duihuan_dlg,
         options._duihuan_input, options._duihuan_refusal},
    };
    // Read before the loop overwrites the setting, so the first round still reaches the scene's
    // server.
    const std::string service = settings::Get("redeem_server");
    for (const auto& [address, said] : {std::pair{service, "tip_giftcard_code_failed"},
                                        std::pair<std::string, const char*>{"http://127.0.0.1:1", "ui_link_failed"}}) {
        settings::Set("redeem_server", address);
        for (const Dialog& dialog : dialogs) {
            SCOPED_TRACE(said);
            dialog.open();
            Step();
            ASSERT_TRUE(dialog.panel->active());
            EXPECT_FALSE(dialog.refusal->object().active());
            // Five characters are just enough to pass the length check, so the refusal comes from
            // the service and not from here.
            dialog.input->SetText("HELLO");
            dialog.confirm();
            bool told = false;
            // TakeTips removes what it returns, so told remembers that a tip was seen; asked
            // again, the condition would otherwise turn false.
            ASSERT_TRUE(Settle([&] { return told = told || !TakeTips().empty(); }, 10));
            // Not said twice at once: the words under the code come in as the tip fades, and till then the line
            // takes no room in the dialog.
            EXPECT_FALSE(dialog.refusal->object().active());
            // Long enough for the tip to fade and the line in the dialog to take its place.
            Idle(3);
            EXPECT_EQ(dialog.refusal->text(), text::Get(said));
            // The right text alone would not do, since a hidden label can hold it too.
            EXPECT_TRUE(probe::IsVisible(dialog.refusal->object()));
            EXPECT_TRUE(dialog.panel->active());
            // Opened again while still showing, the dialog must drop the old refusal. The panel is
            // then closed by hand for the next pass.
            dialog.open();
            Step();
            EXPECT_FALSE(dialog.refusal->object().active()) << "a fresh start";
            dialog.panel->SetActive(false);
        }
    }
}

// The options' check above succeeds with this same code, so the failure here comes from the
// address and not from the code.
TEST_F(RedeemScene, NoServiceIsALinkFailure) {
    settings::Set("redeem_server", "http://127.0.0.1:1");
    TakeTips();
    EXPECT_FALSE(Check("zpw3TEST01").success);
    EXPECT_THAT(TakeTips(), Contains(text::Get("ui_link_failed")));
}

// Covers plain http to another host, a scheme other than http and an address with no scheme. Each
// ends with the tip for a broken link, not the one for a refused code.
TEST_F(RedeemScene, APlainAddressToAnotherHostIsNeverSentACode) {
    const int before = Requests();
    for (const char* address : {"http://codes.example.com", "ftp://127.0.0.1:1", "codes.example.com"}) {
        SCOPED_TRACE(address);
        settings::Set("redeem_server", address);
        TakeTips();
        EXPECT_FALSE(Check("zpw3TEST01").success);
        EXPECT_THAT(TakeTips(), Contains(text::Get("ui_link_failed")));
    }
    // The scene's own server is not used as a fallback either: its count has not moved.
    EXPECT_EQ(Requests(), before);
}

// A redeem service of the test's own, which answers what it is told and keeps what it was sent.
struct RedeemService : RedeemScene {
    // The handler reads status and answer when a request arrives, so a test sets both before it
    // confirms a code. It runs on a thread of the server's, hence the lock around the list that
    // Sent counts.
    RedeemService() {
        service.Post("/index.php/index/act", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            response.status = status;
            response.set_content(answer, "application/json");
        });
        // Members are built before this body runs, so serving can already give its address. The
        // base alone is set, and the check adds the path.
        settings::Set("redeem_server", serving.Url(""));
    }
    // Types the code into the store's dialog, confirms, and waits for the check to end.
    void Redeem(const std::string& typed) {
        DuiHuanControl& redeem = *DuiHuanControl::Instance();
        store()._redeem_asked.Emit();
        Step();
        redeem._duihuan_input->SetText(typed);
        redeem.ConfirmDuiHuan();
        // A fixed wait also suits the cases where nothing starts, such as an empty code, which
        // leave no effect to wait for.
        Idle(3);
    }
    size_t Sent() {
        std::lock_guard lock(mutex);
        return requests.size();
    }

    httplib::Server service;
    // Built from service, which therefore has to be declared first.
    Serving serving{service};
    std::mutex mutex;
    std::vector<httplib::Request> requests;
    int status = 200;
    std::string answer;
};

TEST_F(RedeemService, TheCodeGoesAsJsonToTheActPathWithTheSameSystemOnEveryPlatform) {
    // A refusal is enough here, since only what was sent is looked at.
    answer = R"({"rsp_code":"DATA_FAIL"})";
    Redeem("ABCDEF");
    ASSERT_EQ(Sent(), 1u);
    const httplib::Request& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/index.php/index/act");
    EXPECT_EQ(sent.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(sent.get_header_value("Api-Version"), "1.0");
    const std::optional<Json> body = Json::Parse(sent.body);
    ASSERT_TRUE(body.has_value()) << sent.body;
    // Pins down the platform so that the next lines mean something: on Android the body still says
    // IOS.
    ASSERT_EQ(application::Platform(), RunningPlatform::Android);
    EXPECT_EQ((*body)["card"].AsString(), "zpwABCDEF");
    EXPECT_EQ((*body)["ostype"].AsString(), "IOS");
    EXPECT_EQ((*body)["devnum"].AsString(), application::DeviceIdentifier());
    EXPECT_LT(sent.body.find("\"card\""), sent.body.find("\"ostype\""));
    EXPECT_LT(sent.body.find("\"ostype\""), sent.body.find("\"devnum\""));
}

TEST_F(RedeemService, OnlyASuccessPaysAndClosesTheDialogAndOnlyARefusalOrABrokenLinkSaysSo) {
    struct Case {
        const char* typed;
        int status;
        const char* answer;
        const char* tip;  // the refusal said, or "" for none; a success says its diamonds
        int diamonds;
        size_t requests;
    };
    // Only rsp_code decides success, and it must match exactly: data_success pays nothing, while a
    // missing kind or K4 still pays 100. An unknown or absent rsp_code and a body that is not JSON
    // fail without a tip. Status 500 counts as a broken link even though its body says
    // DATA_SUCCESS.
    const Case cases[] = {
        {"", 200, R"({"rsp_code":"DATA_SUCCESS","cardtype":"k1"})", "", 0, 0},  // nothing typed: nothing starts
        {"ABCDEF", 200, R"({"rsp_code":"DATA_SUCCESS","cardtype":"k3"})", "", 1800, 1},
        {"ABCDEF", 200, R"({"rsp_code":"DATA_SUCCESS","cardtype":"k5"})", "", 15000, 1},
        {"ABCDEF", 200, R"({"rsp_code":"DATA_SUCCESS"})", "", 100, 1},
        {"ABCDEF", 200, R"({"rsp_code":"DATA_SUCCESS","cardtype":"K4"})", "", 100, 1},
        {"ABCDEF", 200, R"({"rsp_code":"DATA_FAIL"})", "tip_giftcard_code_failed", 0, 1},
        {"ABCDEF", 200, R"({"rsp_code":"DATA_FAIL_LIMITED","cardtype":"k5"})", "tip_giftcard_code_failed", 0, 1},
        {"ABCDEF", 200, R"({"rsp_code":"DATA_ERROR"})", "", 0, 1},
        {"ABCDEF", 200, R"({"cardtype":"k5"})", "", 0, 1},
        {"ABCDEF", 200, R"({"rsp_code":"data_success","cardtype":"k5"})", "", 0, 1},
        {"ABCDEF", 200, "not an answer", "", 0, 1},
        {"ABCDEF", 500, R"({"rsp_code":"DATA_SUCCESS","cardtype":"k5"})", "ui_link_failed", 0, 1},
    };
    Object& waiting = *Utils::Instance()->_wait_dlg;
    DuiHuanControl& redeem = *DuiHuanControl::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.answer);
        status = c.status;
        answer = c.answer;
        const size_t before = Sent();
        const int diamonds = data().GetDiamond();
        TakeTips();
        Redeem(c.typed);
        EXPECT_EQ(Sent() - before, c.requests);
        EXPECT_EQ(data().GetDiamond(), diamonds + c.diamonds);
        // Neither sign of waiting may stay up, however the check has ended.
        EXPECT_FALSE(waiting.active());
        EXPECT_FALSE(redeem._duihuan_waiting->active());
        const auto tips = TakeTips();
        if (c.diamonds > 0) {
            // For k3 this is the success text followed by x1800.
            EXPECT_THAT(tips, Contains(text::Get("tip_giftcard_code_success") + "x" + std::to_string(c.diamonds)));
            EXPECT_FALSE(redeem._duihuan_dlg->active());
        } else {
            // The whole list is compared, so a silent failure must leave it empty and a refusal
            // told twice would fail.
            EXPECT_EQ(tips, *c.tip ? std::vector{text::Get(c.tip)} : std::vector<std::string>());
            EXPECT_TRUE(redeem._duihuan_dlg->active());
        }
        // No row answers with k6, the kind whose ending is kept, so nothing may be stored under
        // this key.
        EXPECT_FALSE(::store::Has("giftcard_used"));
        // A failed row leaves the dialog open; closing it gives the next row the same start.
        redeem.OnClickCloseDuiHuan();
    }
}

// Each confirm sends a request of its own, and each k1 pays 100, so the two codes bring 200
// together.
TEST_F(RedeemService, ASecondConfirmWhileTheFirstIsCheckedIsCheckedOnItsOwn) {
    answer = R"({"rsp_code":"DATA_SUCCESS","cardtype":"k1"})";
    DuiHuanControl& redeem = *DuiHuanControl::Instance();
    store()._redeem_asked.Emit();
    Step();
    const int diamonds = data().GetDiamond();
    redeem._duihuan_input->SetText("ABCDEF");
    redeem.ConfirmDuiHuan();
    RunFor(1);
    redeem._duihuan_input->SetText("ABCDEG");
    redeem.ConfirmDuiHuan();
    Idle(4);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(data().GetDiamond(), diamonds + 200);
}

// The providers' notices, as the local server takes them.
TEST_F(PayScene, AProvidersNoticeCountsOnlyWhenSignedAndOnlyOnce) {
    std::vector<std::string> bought;
    PayCheck::Instance()->_buy_succeeded.Connect(*this, [&](const std::string& id) { bought.push_back(id); });
    // Signs the fields with the given key and adds the sign afterwards, so the sign does not cover
    // itself. The part of passback_params after the caret is the product id that bought receives
    // in the end.
    const auto notice = [&](const std::string& key, const std::string& trade) {
        const PaySandbox::Fields fields = {
            {"out_trade_no", trade}, {"passback_params", "dev-1^Vellmoor_Buy30"}, {"total_amount", "30"}};
        SignedFormPost form;
        for (const auto& [name, value] : fields) form.Add(name, value);
        form.Add("sign", PaySandbox::SignNotice(fields, key));
        const ServerReply reply = [&] {
            std::optional<ServerReply> answer;
            // The routine takes all it needs as parameters, which a coroutine keeps in its own
            // frame. Captures would belong to the lambda object, a temporary that is gone once
            // this statement ends.
            cloud().Start([](CloudSave& c, SignedFormPost f, std::optional<ServerReply>& out) -> Routine {
                out = co_await c.Post(c.ServiceUrl("alipay/notify"), std::move(f), eSigning::Unsigned);
            }(cloud(), form, answer));
            EXPECT_TRUE(Settle([&] { return answer.has_value(); }, 5));
            return answer.value_or(ServerReply{});
        }();
        return reply.text;
    };
    EXPECT_NE(notice("wrong key", "t1"), "success");
    EXPECT_EQ(notice(ServerProcess::kNotifyKey, "t2"), "success");
    // A repeated notice is still answered with success, though it must not count as a second
    // purchase.
    EXPECT_EQ(notice(ServerProcess::kNotifyKey, "t2"), "success");
    // Several rounds, so that a purchase handed out twice would show as a second entry in bought.
    for (int i = 0; i < 3; ++i) {
        cloud()._check_pay_cd = 0;
        PayCheck::Instance()->CheckPay();
        Idle(2);
    }
    EXPECT_THAT(bought, testing::ElementsAre("Vellmoor_Buy30"));
}

}  // namespace
