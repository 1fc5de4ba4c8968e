#include "shop/pay/pay_flow.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "platform/base/log.h"
#include "platform/system/application.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"

void PayFlow::OnCreate() {
    const View spinner = Icon(Picture("Core/Waiting"), 140).AlignSelf(Align::Centre).Then([](Object& turning) {
        tween::RotateBy(turning, {0, 0, -360}, 1.6f).Loop().OnRealTime();
    });
    _purchase_panel = &theme::Shade()
                           .Name("purchase_panel")
                           .Add(theme::Plate().Add(spinner, theme::Message("ui_purchasing")).AlignSelf(Align::Centre))
                           .Hidden()
                           .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void PayFlow::ShowPurchasePanel(bool shown) {
    _purchase_panel->SetActive(shown);
}

bool PayFlow::PurchasePanelShown() const {
    return _purchase_panel && _purchase_panel->active();
}

void PayFlow::OnBuyDiamond(const catalogue::StoreProduct& product) {
    if (product.buy68_type) _variants.buy68_type = *product.buy68_type;
    if (product.buy328_type) _variants.buy328_type = *product.buy328_type;
    if (_pay) _pay(std::string(product.base_id), std::string(product.title), product.price, _android_pay_type);
}

void PayFlow::OnBuySuccess(const std::string& product_identifier) {
    ShowPurchasePanel(false);
    if (const auto grant = catalogue::GrantFor(product_identifier, _variants); grant && _grant) _grant(*grant);
    Start(UploadReceipt(product_identifier));
    DataControl& data = *DataControl::Instance();
    DataControl::AddTotalBuyPrice(catalogue::GetPayPrice(product_identifier));
    _paid.Emit();
    data.SetSaveVersion(data.GetSaveVersion() + 1000);
    _upload_due.Emit(1);
}

void PayFlow::OnBuyFailed() {
    ShowPurchasePanel(false);
    Utils::ShowTip(text::Get("ui_buy_failed"));
}

Routine PayFlow::UploadReceipt(std::string id) {
    co_await Seconds(kReceiptDelay);
    // The variants are those of the moment the record goes, as several purchases in a row may change them.
    _receipt_due.Emit(catalogue::ReceiptId(id, _variants));
}

void PayFlow::BuyHero(const std::string& iap_name) {
    Start(BuyHeroAsyc(iap_name));
}

Routine PayFlow::BuyHeroAsyc(std::string iap_name) {
    while (PurchasePanelShown()) co_await Seconds(0.5f);
    LogDebug("store purchase of {}", iap_name);
    ShowPurchasePanel(true);
    Start(ProbeServer());
}

Routine PayFlow::ProbeServer() {
    CloudSave& cloud = *CloudSave::Instance();
    // The main base, the backup base, and the main base again.
    for (int tries = 0; tries < 3; ++tries) {
        const ServerReply reply = co_await cloud.Post(cloud.ServiceUrl("receipt/GetSvrValid", tries == 1),
                                                      SignedFormPost(), eSigning::Unsigned);
        // The frame logs a failed transfer with its path and error; a reply's body is never logged.
        if (reply.ok()) LogDebug("the server's reachability: s = {}", reply.Text("s"));
        if (reply.ok() && reply.Has("s") && reply["s"].is_number() && reply["s"].AsInt() == 1) {
            // The platform store's own purchase step follows, and ends in a success or a failure.
            co_return;
        }
    }
    ShowPurchasePanel(false);
    Utils::ShowTip(text::Get("ui_link_failed"));
}

void PayFlow::RestorePurchases() {
    if (application::Platform() != RunningPlatform::Editor) ShowPurchasePanel(true);
}
