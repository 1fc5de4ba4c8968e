#pragma once

#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/system/channel.h"
#include "platform/system/java_bridge.h"

// The pay routes and the platform bridge: a payment goes to the app channel's own pay (channel builds), to WeChat Pay
// after the game server's prepay, or to Alipay, the last two through the Java side of the Android package. It also
// carries the channel's login, the login gate of the title in channel builds, and the back key's quit dialog.
class PluginManager : public Singleton<PluginManager> {
public:
    PluginManager() { inst = this; }

    // An Android build for an app channel other than Tap, which brings its own login and payment.
    static bool IsChannelBuild();

    void OnPay(const std::string& payitem, const std::string& descname, int cost, int pay_type);
    void ReadyWXPay(const std::string& payitem, const std::string& descname, int cost);
    // The game server's prepay answer: the final product id and the seven fields of the WeChat call.
    void FinishPrepay(const std::string& buy_id, const std::string& appid, const std::string& partnerid,
                      const std::string& prepayid, const std::string& package, const std::string& noncestr,
                      const std::string& timestamp, const std::string& sign);
    // The Java side's answer: "failed", "cur_item" (the payment under way), or the product id paid.
    void PayResult(const std::string& result);

    void OnLoginSuc(const ChannelLoginResult& result);
    void OnPaySuc(const ChannelPayResult& result);
    void OnLogout();
    void CheckChannelInfo();
    // The title's tap in channel builds.
    void CheckLoginInfo();
    void OnClickWaitingLogin();

    void OnClickConfirmQuit();
    void OnClickCancelQuit();
    void ShowQuit();

    static inline bool _is_u8_login = false;
    std::string _u8_uid;
    // The payment under way: its base product id, and 1 for WeChat Pay or the channel, 0 for Alipay.
    std::string _cur_payitem;
    int _cur_pay_type = 0;
    std::unique_ptr<JavaObject> pluginObject;
    Ref<Object> _quit_dlg;

    // What the routes ask of the account and online side; where unconnected, there is no such system.
    std::function<bool()> _svr_offline = [] { return true; };
    std::function<void()> _check_pay;
    std::function<void(const std::string& final_id, const std::string& descname, int cost)> _wx_prepay;
    std::function<void(const std::string& email, const std::string& password)> _login_or_bind;
    std::function<void()> _go_home, _play_game;
    std::function<void(bool)> _show_waiting_panel;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnFocus(bool focused) override;

    // Ends the payment under way as failed: panel hidden, "ui_buy_failed".
    void FailPayment();
    std::string PayExtension(const std::string& payitem) const;
};
