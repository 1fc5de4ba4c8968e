#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "platform/system/channel.h"
#include "platform/system/java_bridge.h"

class Label;

// The stand-in for the payment apps and the app channel on a machine that has neither. A sheet says plainly that no
// money moves, and offers pay, fail and cancel (and, for the channel, login, logout and exit). A payment tells the
// game server as the provider would, unless the server is flagged offline; then it queues nothing.
class PaySandbox : public Singleton<PaySandbox> {
public:
    enum class eRoute { Alipay, WeChatPay, Channel };

    PaySandbox() { inst = this; }

    // Puts the sandbox behind the Java bridge and the channel, or takes it away; a bridge of another kind stays.
    static void Install(bool sandbox_wanted);

    // The sheet for one payment.
    using Fields = std::vector<std::pair<std::string, std::string>>;
    void ShowPay(eRoute route, std::string product_id, std::string title, int price, std::string notify_url,
                 Fields notice);
    void OnClickPay();
    void OnClickFail();
    void OnClickCancel();

    // The channel's own login sheet, and its account menu.
    void ShowLogin();
    void OnClickLogin();
    void OnClickLoginFail();
    void OnClickLogout();
    void ShowExit();
    void OnClickExitConfirm();
    void OnClickExitCancel();

    // The channel's user id on this device: letters and digits, the same at every start.
    static std::string ChannelUserId();
    // A provider's signature over a notice's fields, in their order, under the setting "pay_notify_key".
    static std::string SignNotice(const Fields& fields, const std::string& key);

    JavaBridge::Receiver _receiver;
    Channel::Handlers _handlers;

    Ref<Object> _pay_sheet, _login_sheet, _exit_sheet;
    Ref<Label> _route_label, _title_label, _price_label;
    std::string _provider_title;  // as the provider was handed it; the sheet names the product in the game's language

private:
    void OnCreate() override;
    Routine PayAsyc();
    void Answer(bool paid);

    eRoute _route = eRoute::Alipay;
    std::string _product_id, _notify_url;
    Fields _notice;
    bool _busy = false;
};
