#pragma once

#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "shop/pay/product_catalogue.h"

// What every real-money purchase shares, from the store's pay operation to the confirmed purchase: the variants of
// the shared ids, the pay method chosen, the blocking purchase panel, and the grant with its record, paid total,
// save version and upload.
class PayFlow : public Singleton<PayFlow> {
public:
    PayFlow() { inst = this; }

    // Not stored: after a restart a bare shared id is granted as variant 0.
    catalogue::Variants _variants;
    // 0 Alipay, 1 WeChat Pay: the last choice of the pay-choice pop-up in this run.
    int _android_pay_type = 0;

    void SetAndroidPayType(int paytype) { _android_pay_type = paytype; }
    std::string GetFinalPayItem(const std::string& buy_id) const {
        return catalogue::GetFinalPayItem(buy_id, _variants);
    }

    // A store product's pay operation: sets its variant and hands id, title and price to the pay route.
    void OnBuyDiamond(const catalogue::StoreProduct& product);

    // A payment confirmed by the pay check, or on the device while the game server is offline.
    void OnBuySuccess(const std::string& product_identifier);
    // A payment that the platform side reports failed.
    void OnBuyFailed();

    // What a platform store may call around its own purchase step: reading its product list, being asked for the
    // store dialog, and closing its purchase sheet. The game needs none of them, so each leaves everything alone.
    void PrepareProductData() {}
    void ShowBuyDiamondDlg() {}
    void OnClosePurchase() {}

    void ShowPurchasePanel(bool shown);
    bool PurchasePanelShown() const;

    // The store-purchase entry: waits for the panel to close, then probes the game server three times.
    void BuyHero(const std::string& iap_name);
    void RestorePurchases();

    // What the pay route, the store and the online side do; unconnected, a purchase goes nowhere.
    std::function<void(const std::string& payitem, const std::string& descname, int cost, int pay_type)> _pay;
    std::function<void(catalogue::eGrant)> _grant;
    Signal<const std::string&> _receipt_due;  // the purchase record, 2 s after the grant
    Signal<int> _upload_due;                  // a cloud upload of this type: 1 after a purchase
    Signal<> _paid;                           // the cumulative-pay rewards are redrawn

    static constexpr float kReceiptDelay = 2;

private:
    void OnCreate() override;
    Routine UploadReceipt(std::string id);
    Routine BuyHeroAsyc(std::string iap_name);
    Routine ProbeServer();

    Ref<Object> _purchase_panel;
};
