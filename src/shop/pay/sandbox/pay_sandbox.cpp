/*
 * Stands in for the Java payment bridge and the app channel, and turns the calls that the game
 * makes on them into sheets with buttons. The bridge and channel classes keep no payment state of
 * their own: they pass everything to the PaySandbox singleton, which holds the route, the notice
 * and the game's callbacks. A payment runs from ShowPay through a button to Answer, and a
 * confirmed one first posts a signed notice to the game server. The singleton must exist before
 * the game registers its receiver or handlers, since they are dropped when there is none.
 */
#include "shop/pay/sandbox/pay_sandbox.h"

#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "platform/base/log.h"
#include "platform/crypto/crypto.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "shop/pay/product_catalogue.h"
#include "ui/theme/theme.h"

namespace {

using eRoute = PaySandbox::eRoute;

// Can be null, so the bridge and the channel test it before they use it.
PaySandbox* Sheet() {
    return PaySandbox::Instance();
}

std::string ArgumentText(const std::vector<JavaObject::Argument>& arguments, size_t i) {
    // A missing argument reads as empty text, so a call with too few arguments still opens a
    // sheet.
    if (i >= arguments.size()) return {};
    if (const auto* text = std::get_if<std::string>(&arguments[i])) return *text;
    return std::to_string(std::get<int>(arguments[i]));
}

// The providers are handed the product's title in Chinese; the sheet is the game's, and names it as the store does.
// A shared id does not say which of its packs is paid for; the title does.
std::string ProductName(std::string_view product_id, const std::string& provider_title) {
    std::optional<catalogue::eGrant> grant;
    int titled = 0;
    for (const catalogue::StoreProduct& product : catalogue::StoreProducts()) {
        // The short circuit lets titled rise on a match only, and ++titled is never zero, so it
        // does not alter the condition. Two products that share a title leave it at 2, and the
        // grant found here is then discarded.
        if (product.title == provider_title && ++titled) grant = product.grant;
    }
    // With no match or several, the id decides. Default variants mean type 0, so a bare shared
    // 68-yuan id reads as the first-buy pack.
    if (titled != 1) grant = catalogue::GrantFor(product_id, {});
    if (!grant) return provider_title;
    std::string_view store_id = catalogue::ProductOf(*grant).ready_id;
    // Relies on ready_id starting with kPrefix, because remove_prefix must not take more
    // characters than the view has. "Vellmoor_FirstBuy68_1" leads to the key
    // "ui_store_title_FirstBuy68_1".
    store_id.remove_prefix(catalogue::kPrefix.size());
    const std::string key = "ui_store_title_" + std::string(store_id);
    return text::Has(key) ? text::Get(key) : provider_title;
}

std::string TradeNumber() {
    return crypto::NewGuid();
}

// The Java side of the Android package, as far as the game calls it.
class SandboxJavaObject : public JavaObject {
public:
    explicit SandboxJavaObject(std::string class_name) : _class(std::move(class_name)) {}

    void Call(std::string_view method, const std::vector<Argument>& arguments) override {
        if (!Sheet()) return;
        CloudSave& cloud = *CloudSave::Instance();
        if (method == "mypayV2") {
            // The product id, the title, the price, and the pass-back text of the game server.
            const int price =
                arguments.size() > 2 && std::holds_alternative<int>(arguments[2]) ? std::get<int>(arguments[2]) : 0;
            // A price that is absent or not an int arrives as 0. It is passed twice, as a number
            // for the sheet and as text in the signed notice, so the two must come from the same
            // value.
            Sheet()->ShowPay(eRoute::Alipay, ArgumentText(arguments, 0), ArgumentText(arguments, 1), price,
                             cloud.ServiceUrl("alipay/notify"),
                             {{"out_trade_no", TradeNumber()},
                              {"passback_params", ArgumentText(arguments, 3)},
                              {"total_amount", std::to_string(price)}});
        } else if (method == "wxpay") {
            // The final product id and the prepay order's fields.
            const std::string buy_id = ArgumentText(arguments, 0);
            // This call brings no title or price, so both are looked up by the id; an id that the
            // catalogue does not know costs 999.
            Sheet()->ShowPay(eRoute::WeChatPay, buy_id, catalogue::GetPayTitle(buy_id), catalogue::GetPayPrice(buy_id),
                             cloud.ServiceUrl("wxpay2/notify"),
                             {{"out_trade_no", TradeNumber()}, {"prepayid", ArgumentText(arguments, 3)}});
        } else {
            LogWarning("the sandbox's {} has no method {}", _class, method);
        }
    }

private:
    std::string _class;
};

class SandboxBridge : public JavaBridge {
public:
    std::unique_ptr<JavaObject> Make(std::string_view class_name) override {
        // The names are compared exactly, and another class gets null instead of an object. Both
        // names yield the same kind of object, which uses its name in the warning only.
        if (class_name != "com.alipay.sdk.pay.demo.PayDemoActivity" &&
            class_name != "com.torvane.quillfen.MainActivity") {
            return nullptr;
        }
        return std::make_unique<SandboxJavaObject>(std::string(class_name));
    }
    void SetReceiver(Receiver receiver) override {
        if (Sheet()) Sheet()->_receiver = std::move(receiver);
    }
};

class SandboxChannel : public Channel {
public:
    void Initialise() override { LogDebug("the sandbox channel is ready"); }
    void SetHandlers(Handlers handlers) override {
        if (Sheet()) Sheet()->_handlers = std::move(handlers);
    }
    void Login() override {
        if (Sheet()) Sheet()->ShowLogin();
    }
    void Pay(const ChannelPayRequest& request) override {
        if (!Sheet()) return;
        Sheet()->ShowPay(
            eRoute::Channel, request.productId, request.productName, request.price, request.payNotifyUrl,
            {{"order_id", TradeNumber()}, {"extension", request.extension}, {"price", std::to_string(request.price)}});
    }
    void SubmitGameData(const RoleDataReport& report) override {
        LogDebug("the sandbox channel was told of role data {}", report.data_type);
    }
    bool Exit() override {
        // True goes back only when the exit sheet has been opened; quitting then waits for its
        // confirm button.
        if (!Sheet()) return false;
        Sheet()->ShowExit();
        return true;
    }
};

}  // namespace

// Can be called repeatedly: an occupied slot is left alone when the sandbox is wanted, and only
// objects of the sandbox's own types are removed when it is not. A dynamic_cast of null gives
// null, so an empty slot counts as not ours.
void PaySandbox::Install(bool sandbox_wanted) {
    const bool bridge_ours = dynamic_cast<SandboxBridge*>(JavaBridge::Current()) != nullptr;
    const bool channel_ours = dynamic_cast<SandboxChannel*>(Channel::Current()) != nullptr;
    if (sandbox_wanted) {
        if (!JavaBridge::Current()) JavaBridge::Install(std::make_unique<SandboxBridge>());
        if (!Channel::Current()) Channel::Install(std::make_unique<SandboxChannel>());
    } else {
        if (bridge_ours) JavaBridge::Install(nullptr);
        if (channel_ours) Channel::Install(nullptr);
    }
}

// "sandbox" and the first eight hex digits of an MD5, fifteen characters in all. The login sheet
// shows this id and OnClickLogin reports it, so both call this method.
std::string PaySandbox::ChannelUserId() {
    return "sandbox" + crypto::Md5Hex(application::DeviceIdentifier()).substr(0, 8);
}

std::string PaySandbox::SignNotice(const Fields& fields, const std::string& key) {
    std::string joined;
    // Fields {a, 1} and {b, 2} with the key K hash the text "a=1&b=2&key=K". Values go in without
    // URL escaping, and another field order gives another signature.
    for (const auto& [name, value] : fields) joined += (joined.empty() ? "" : "&") + name + "=" + value;
    return crypto::Md5Hex(joined + "&key=" + key);
}

// Binds the labels that ShowPay writes to and the sheets that the Show methods pop up, so it must
// have run before any of them.
void PaySandbox::OnCreate() {
    Object& popups = Canvas::Layer(CanvasLayer::Popups);
    const View no_money = theme::Message("ui_sandbox_no_money").Tint(theme::kGold);
    _pay_sheet =
        &theme::Dialog(
             "sandbox_pay", "ui_sandbox_pay_title", [this] { OnClickCancel(); }, no_money,
             theme::StatRow({}, "ui_sandbox_route", theme::Value().Name("sandbox_route").Bind(_route_label)),
             theme::StatRow({}, "ui_sandbox_product", theme::Value().Name("sandbox_product").Bind(_title_label)),
             theme::StatRow({}, "ui_sandbox_price", theme::Value().Name("sandbox_price").Bind(_price_label)),
             theme::Buttons(theme::QuietButton("sandbox_cancel", "ui_sandbox_cancel", [this] { OnClickCancel(); }),
                            theme::QuietButton("sandbox_fail", "ui_sandbox_fail", [this] { OnClickFail(); }),
                            theme::Button("sandbox_confirm", "ui_sandbox_pay", [this] { OnClickPay(); })))
             .Build(popups);
    // The close action is empty here, unlike in the other two sheets. Both buttons end in the
    // login handler, one with success and one without.
    _login_sheet =
        &theme::Dialog(
             "sandbox_login", "ui_sandbox_login_title", {}, theme::Message("ui_sandbox_no_money").Tint(theme::kGold),
             theme::Paragraph("ui_sandbox_login_text"),
             theme::StatRow({}, "ui_sandbox_account", theme::Value(Verbatim(ChannelUserId()))),
             theme::Buttons(
                 theme::QuietButton("sandbox_login_fail", "ui_sandbox_login_fail", [this] { OnClickLoginFail(); }),
                 theme::Button("sandbox_login_confirm", "ui_sandbox_login", [this] { OnClickLogin(); })))
             .Build(popups);
    _exit_sheet =
        &theme::Dialog(
             "sandbox_exit", "ui_sandbox_exit_title", [this] { OnClickExitCancel(); },
             theme::Message("ui_sandbox_exit_text"),
             theme::Buttons(theme::QuietButton("sandbox_logout", "ui_sandbox_logout", [this] { OnClickLogout(); }),
                            theme::QuietButton("sandbox_stay", "ui_sandbox_stay", [this] { OnClickExitCancel(); }),
                            theme::Button("sandbox_exit_confirm", "ui_sandbox_exit", [this] { OnClickExitConfirm(); })))
             .Build(popups);
}

// Stores the payment and opens the sheet; nothing is posted or answered until a button is clicked.
// There is room for one payment, so a new call overwrites the previous one's fields.
void PaySandbox::ShowPay(eRoute route, std::string product_id, std::string title, int price, std::string notify_url,
                         Fields notice) {
    _route = route;
    _product_id = std::move(product_id);
    _notify_url = std::move(notify_url);
    _notice = std::move(notice);
    _busy = false;
    _route_label->SetKey(route == eRoute::Alipay      ? "ui_sandbox_alipay"
                         : route == eRoute::WeChatPay ? "ui_sandbox_wechat"
                                                      : "ui_channel_name");
    _provider_title = std::move(title);
    // Reads the members because the parameters have been moved from by now.
    _title_label->SetText(ProductName(_product_id, _provider_title));
    _price_label->SetText(text::Format("ui_price", price));
    Utils::PopupDialog(*_pay_sheet);
}

void PaySandbox::OnClickPay() {
    // A second click while the notice is travelling would post the same payment twice, so _busy
    // swallows it.
    if (_busy || !_pay_sheet->active()) return;
    _busy = true;
    Start(PayAsyc());
}

Routine PaySandbox::PayAsyc() {
    CloudSave& cloud = *CloudSave::Instance();
    // While the game server is flagged offline the device grants by itself, and the provider tells it nothing.
    if (!cloud._svr_offline) {
        const std::string key = settings::Get("pay_notify_key");
        SignedFormPost form;
        for (const auto& [name, value] : _notice) form.Add(name, value);
        // The signature covers the notice's fields alone and is added after them, so "sign" is
        // never part of its own input.
        form.Add("sign", SignNotice(_notice, key));
        const ServerReply reply = co_await cloud.Post(_notify_url, form, eSigning::Unsigned);
        // Anything but the exact text "success" is logged and no more: the game still gets the
        // paid answer below.
        if (!reply.ok() || reply.text != "success")
            LogWarning("the game server did not take the sandbox's payment notice");
    }
    _busy = false;
    Answer(true);
}

void PaySandbox::OnClickFail() {
    // Without this test the game could hear "failed" and then a paid answer for the same payment,
    // once the post returns.
    if (_busy) return;
    Answer(false);
}

void PaySandbox::OnClickCancel() {
    if (_busy) return;
    Answer(false);
}

// The sheet is hidden before a callback runs; the other way round, a callback that opened the next
// payment would have its sheet closed again. Either callback may be unset, and the answer is then
// dropped.
void PaySandbox::Answer(bool paid) {
    _pay_sheet->SetActive(false);
    if (_route == eRoute::Channel) {
        if (_handlers.pay) _handlers.pay({.success = paid, .message = paid ? "sandbox paid" : "sandbox refused"});
        return;
    }
    // WeChat Pay answers for the payment under way; Alipay names the product it was paid for.
    const std::string text = !paid ? "failed" : _route == eRoute::WeChatPay ? "cur_item" : _product_id;
    // A paid Alipay order for product X sends X and a paid WeChat one sends "cur_item". Unpaid is
    // tested first, so both routes share "failed".
    if (_receiver) _receiver("PayResult", text);
}

void PaySandbox::ShowLogin() {
    Utils::PopupDialog(*_login_sheet);
}

void PaySandbox::OnClickLogin() {
    _login_sheet->SetActive(false);
    // The sandbox has one account a device, so a login never switches it.
    if (_handlers.login) _handlers.login({.success = true, .switched_account = false, .user_id = ChannelUserId()});
}

void PaySandbox::OnClickLoginFail() {
    _login_sheet->SetActive(false);
    if (_handlers.login) _handlers.login({.success = false});
}

void PaySandbox::OnClickLogout() {
    _exit_sheet->SetActive(false);
    if (_handlers.logout) _handlers.logout();
}

void PaySandbox::ShowExit() {
    Utils::PopupDialog(*_exit_sheet);
}

// Calls no handler, unlike logout: the application simply quits.
void PaySandbox::OnClickExitConfirm() {
    application::Quit();
}

void PaySandbox::OnClickExitCancel() {
    _exit_sheet->SetActive(false);
}
