#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/singleton.h"
#include "online/frame/cloud_save.h"
#include "platform/base/signal.h"

// The game server's side of a real-money purchase on Android: the WeChat Pay prepay, the pay check that grants a
// payment the server has confirmed, and the receipts of granted purchases.
class PayCheck : public Singleton<PayCheck> {
public:
    static constexpr float kCheckPayCooldown = 30;

    PayCheck() { inst = this; }

    // The eight texts handed to the payment bridge: the product id, then "appid", "partnerid", "prepayid",
    // "package", "noncestr", "timestamp", "sign". All empty on failure, which closes the purchase panel with a tip.
    using Prepay = std::array<std::string, 8>;

    // `body_desc` and `cost` are not used: the title and price come from the product id.
    void GetWXPrepay(const std::string& buy_id, const std::string& body_desc, int cost);
    Routine GetWXPrepayAsyc(std::string buy_id);
    // Asks whether a confirmed payment waits, at most once in the cooldown; a call within it checks at its end.
    void CheckPay();
    Routine CheckPayAsyc(float delay);
    void AddReceipt(const std::string& receipt);
    void AddReceiptData(const std::string& receipt);
    Routine AddReceiptAsyc(std::string name, std::string receipt);

    // For a developer, called by nothing in the game: fixed test receipts, and a made-up WeChat Pay notification
    // posted unsigned to the server's notification path, whose answer is logged.
    void TestAddReceipt();
    void TestAddReceiptData();
    void TestWXPrepay();
    Routine TestWXPrepayAsyc();

    Signal<const Prepay&> _prepay_finished;
    // A confirmed product id: its goods are granted as after any purchase.
    Signal<const std::string&> _buy_succeeded;
    // The payment provider's title and the whole-yuan price of a product id; the store knows them.
    std::function<std::string(const std::string&)> _pay_title = [](const std::string& id) { return id; };
    std::function<int(const std::string&)> _pay_price = [](const std::string&) { return 0; };
    // The waits before a prepay and a check, in seconds; tests shorten them.
    float _prepay_wait = 2;
    float _check_wait_min = 0.5f, _check_wait_max = 1.0f;
};
