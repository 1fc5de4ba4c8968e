/*
 * Routes a payment to the channel, to WeChat Pay or to Alipay, and brings the answers of all three
 * together in PayResult. OnPay records the product id and pay type first, because PayResult
 * compares the answer with them before it grants anything. While the game server is offline a
 * matching answer is granted here through PayFlow; otherwise the pay check is asked. Channel
 * logins run alongside: their result sets the account state that the title's gate reads before it
 * lets the game start.
 */
#include "shop/pay/plugin_manager.h"

#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"
#include "platform/text/text.h"
#include "shop/pay/pay_flow.h"
#include "ui/theme/theme.h"

namespace {

// The bridge makes these Java classes by name, so renaming one in the Android package needs the
// same change here, and the C++ build will not notice a mismatch.
constexpr char kAlipayClass[] = "com.alipay.sdk.pay.demo.PayDemoActivity";
constexpr char kWeChatClass[] = "com.torvane.quillfen.MainActivity";

}  // namespace

// Chooses the route for login, paying and quitting. An Android build whose platform is Tap answers
// false and so pays through WeChat Pay or Alipay.
bool PluginManager::IsChannelBuild() {
    return application::Platform() == RunningPlatform::Android &&
           TestBed::Instance()->_android_platform != eAndroidPlatform::Tap;
}

// The dialog's close action and its cancel button share one handler, so leaving it either way just
// hides it.
void PluginManager::OnCreate() {
    _quit_dlg =
        &theme::Dialog(
             "quit", "ui_quit_title", [this] { OnClickCancelQuit(); }, theme::Message("ui_quit_message"),
             theme::Buttons(theme::QuietButton("quit_cancel", "ui_quit_cancel", [this] { OnClickCancelQuit(); }),
                            theme::Button("quit_confirm", "ui_quit_confirm", [this] { OnClickConfirmQuit(); })))
             .Build(Canvas::Layer(CanvasLayer::Popups));
}

void PluginManager::OnStart() {
    if (IsChannelBuild()) {
        if (Channel* channel = Channel::Current()) {
            channel->Initialise();
            channel->Login();
            channel->SetHandlers({
                .login = [this](const ChannelLoginResult& result) { OnLoginSuc(result); },
                .pay = [this](const ChannelPayResult& result) { OnPaySuc(result); },
                .logout = [this] { OnLogout(); },
            });
        } else {
            LogWarning("this channel build has no channel to log in with");
        }
    }
    // Only the operation "PayResult" is acted on; other messages from the Java side are dropped.
    if (JavaBridge* bridge = JavaBridge::Current()) {
        bridge->SetReceiver([this](const std::string& operation, const std::string& text) {
            if (operation == "PayResult") PayResult(text);
        });
    }
    // Asked once at start as well, so a payment settled outside this run need not wait for a new
    // purchase or a change of focus.
    if (_check_pay) _check_pay();
}

// Asks again when the game regains focus, as a payment may have been completed while the player
// was in another app.
void PluginManager::OnFocus(bool focused) {
    if (focused && _check_pay) _check_pay();
}

// Joins the player's id and the final product id with "^". With 68-yuan variant 3 the second half
// is "Vellmoor_FirstBuy68_3", so the variant travels along even where the request itself names the
// shared id.
std::string PluginManager::PayExtension(const std::string& payitem) const {
    return DataControl::GetUUID() + "^" + PayFlow::Instance()->GetFinalPayItem(payitem);
}

// Clearing the id matters as much as hiding the panel: a success that arrives later finds nothing
// pending and is not granted on the device.
void PluginManager::FailPayment() {
    _cur_payitem.clear();
    PayFlow::Instance()->ShowPurchasePanel(false);
    Utils::ShowTip(text::Get("ui_buy_failed"));
}

// ---- paying

void PluginManager::OnPay(const std::string& payitem, const std::string& descname, int cost, int pay_type) {
    // Checked before any state changes, so a forbidden purchase leaves the pending payment and the
    // panel as they were.
    if (Utils::CheckBuyForbid(cost)) return;
    if (IsChannelBuild()) {
        _cur_payitem = payitem;
        // The channel counts as type 1 whatever pay_type was passed, since PayResult accepts
        // "cur_item" for that type alone.
        _cur_pay_type = 1;
        Channel* channel = Channel::Current();
        if (!channel) return FailPayment();
        DataControl& data = *DataControl::Instance();
        ChannelPayRequest request;
        request.productId = payitem;
        request.productName = descname;
        request.productDesc = descname;
        request.price = cost;
        request.buyNum = 1;
        request.coinNum = 100;
        request.serverId = "10";
        request.serverName = text::Get("ui_channel_name") + "服务器";
        request.roleId = DataControl::GetUUID();
        request.roleName = DataControl::GetEmail();
        request.roleLevel = data.GetHeroAvgLevel();
        request.payNotifyUrl = CloudSave::Instance()->_url_base_android_hw + "wxpay2/u8pay_result";
        request.vip = "v0";
        request.extension = PayExtension(payitem);
        channel->Pay(request);
        return;
    }
    LogDebug("Pay:{}:{} paytype:{}", payitem, cost, pay_type);
    // Recorded before a route is started, so that the answer can be matched to this payment.
    _cur_payitem = payitem;
    _cur_pay_type = pay_type;
    PayFlow::Instance()->ShowPurchasePanel(true);
    if (_cur_pay_type == 1) {
        // WeChat Pay needs the game server's prepay, so it cannot start offline. The default
        // _svr_offline returns true, which closes this route until the online side is connected.
        if (_svr_offline()) {
            PayFlow::Instance()->ShowPurchasePanel(false);
            _cur_payitem.clear();
            Utils::ShowTip(text::Get("tip_wechat_unavailable"));
            return;
        }
        // Control returns here with the panel still up; the payment goes on in FinishPrepay once
        // the prepay answer arrives.
        ReadyWXPay(payitem, descname, cost);
        return;
    }
    JavaBridge* bridge = JavaBridge::Current();
    // Kept in a member, so the Java object's wrapper outlives this call; the next Alipay or WeChat
    // payment replaces it.
    pluginObject = bridge ? bridge->Make(kAlipayClass) : nullptr;
    // Without the Java side no answer would ever come, and the panel would stay.
    if (!pluginObject) return FailPayment();
    pluginObject->Call("mypayV2", {_cur_payitem, descname, cost, PayExtension(_cur_payitem)});
}

// Asks for the prepay under the final id, not the shared one, so the order names the exact
// variant. With no prepay connected the payment fails at once, as no answer would take the panel
// down.
void PluginManager::ReadyWXPay(const std::string& payitem, const std::string& descname, int cost) {
    if (!_wx_prepay) return FailPayment();
    _wx_prepay(PayFlow::Instance()->GetFinalPayItem(payitem), descname, cost);
}

void PluginManager::FinishPrepay(const std::string& buy_id, const std::string& appid, const std::string& partnerid,
                                 const std::string& prepayid, const std::string& package, const std::string& noncestr,
                                 const std::string& timestamp, const std::string& sign) {
    // A prepay that failed can be reported with empty fields: a missing product, app or prepay id
    // ends the payment here, before the Java side is involved.
    if (buy_id.empty() || appid.empty() || prepayid.empty()) return FailPayment();
    JavaBridge* bridge = JavaBridge::Current();
    pluginObject = bridge ? bridge->Make(kWeChatClass) : nullptr;
    if (!pluginObject) return FailPayment();
    pluginObject->Call("wxpay", {buy_id, appid, partnerid, prepayid, package, noncestr, timestamp, sign});
}

void PluginManager::PayResult(const std::string& result) {
    PayFlow& flow = *PayFlow::Instance();
    flow.ShowPurchasePanel(false);
    if (result == "failed") {
        _cur_payitem.clear();
        Utils::ShowTip(text::Get("ui_buy_failed"));
        return;
    }
    // Only the payment under way is granted on the device, and only once: a repeated or stray answer grants
    // nothing, and an empty id is never recorded. "cur_item" is the WeChat and channel routes' word for it; an
    // Alipay payment answers the id that was paid.
    const std::string pending = _cur_payitem;
    // With "Vellmoor_FirstBuy68" pending and variant 3 chosen, both that id and
    // "Vellmoor_FirstBuy68_3" match. "cur_item" does not match an Alipay payment, whose type is 0.
    const bool names_pending = !pending.empty() && ((result == "cur_item" && _cur_pay_type == 1) || result == pending ||
                                                    result == flow.GetFinalPayItem(pending));
    if (names_pending) _cur_payitem.clear();
    if (_svr_offline() && names_pending) {
        // Passes the base id, from which PayFlow works out the variant itself.
        flow.OnBuySuccess(pending);
        return;
    }
    // Reached when the server is online, or when the answer does not name the pending payment.
    // Nothing is granted here; the pay check decides.
    if (_check_pay) _check_pay();
}

// Puts the channel's result into PayResult's words. Success becomes "cur_item", which matches
// because OnPay set type 1 for the channel.
void PluginManager::OnPaySuc(const ChannelPayResult& result) {
    LogDebug("### pay result ###:{}  msg:{}", result.success ? "成功" : "失败", result.message);
    PayResult(result.success ? "cur_item" : "failed");
}

// ---- the channel's account

void PluginManager::OnLoginSuc(const ChannelLoginResult& result) {
    LogDebug("#####OnLoginSuc:{}", result.success ? "登录成功" : "登录失败");
    if (!result.success) {
        Utils::ShowTip(text::Get("tip_channel_login_failed"));
        // Flag and id are reset together, as the login gate requires both.
        _is_u8_login = false;
        _u8_uid.clear();
        return;
    }
    if (result.switched_account) Utils::ShowTip(text::Get("tip_channel_switched"));
    // Both must be set before CheckChannelInfo, which returns at once without them.
    _is_u8_login = true;
    _u8_uid = result.user_id;
    CheckChannelInfo();
}

void PluginManager::CheckChannelInfo() {
    if (!_is_u8_login || _u8_uid.empty()) return;
    // A download that was cut off left a partial store: log in again, so that it comes down whole.
    if (DataControl::GetEmail() != _u8_uid || DataControl::IsLogining()) {
        if (_login_or_bind) _login_or_bind(_u8_uid, settings::Get("channel_account_password"));
        return;
    }
    // Already bound to this account: nothing to bind, but the login gate's waiting panel must go.
    if (_show_waiting_panel) _show_waiting_panel(false);
}

void PluginManager::OnLogout() {
    LogDebug("#####OnLogout");
    Utils::ShowTip(text::Get("tip_channel_logged_out"));
    // The account is forgotten before going home, so the next tap on the title asks for a login
    // instead of starting the game.
    _is_u8_login = false;
    _u8_uid.clear();
    if (_go_home) _go_home();
}

// Starts the game only with a channel login, a user id and no store login still in progress.
// Otherwise it asks for the login again and shows the waiting panel, which CheckChannelInfo hides
// once the account is in place.
void PluginManager::CheckLoginInfo() {
    if (_is_u8_login && !_u8_uid.empty() && !DataControl::IsLogining()) {
        if (_play_game) _play_game();
        return;
    }
    Utils::ShowTip(text::Get("tip_channel_waiting"));
    OnClickWaitingLogin();
    if (_show_waiting_panel) _show_waiting_panel(true);
}

void PluginManager::OnClickWaitingLogin() {
    if (!IsChannelBuild()) return;
    if (Channel* channel = Channel::Current()) channel->Login();
}

// ---- the back key

void PluginManager::OnFrame() {
    if (input::BackPressed()) ShowQuit();
}

void PluginManager::ShowQuit() {
    if (IsChannelBuild()) {
        if (Channel* channel = Channel::Current()) {
            // Reported before Exit, after which the game may get no further chance to do so.
            DataControl::Instance()->ReportToPlatform(RoleDataReport::kLeaving);
            // True means the channel takes care of quitting; on false, or without a channel, the
            // game's own dialog opens.
            if (channel->Exit()) return;
        }
    }
    if (_quit_dlg) Utils::PopupDialog(*_quit_dlg);
}

void PluginManager::OnClickConfirmQuit() {
    application::Quit();
}

void PluginManager::OnClickCancelQuit() {
    if (_quit_dlg) _quit_dlg->SetActive(false);
}
