#include "online/realname/buy_forbid.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/chenmi.h"
#include "platform/system/application.h"
#include "ui/theme/theme.h"

void BuyForbidTip::OnCreate() {
    _dlg = &theme::Dialog(
                "buyforbid", "ui_buyforbid_title", [this] { OnClickClose(); }, theme::Message().Bind(_desc),
                theme::Buttons(theme::Button("buyforbid_ok", "ui_buyforbid_ok", [this] { OnClickClose(); })))
                .Build(Canvas::Layer(CanvasLayer::Popups));
}

void BuyForbidTip::ShowBuyForbidTip(int index) {
    _index = index;
    _desc->Say("buyforbid_" + std::to_string(index));
    Utils::PopupDialog(*_dlg);
}

void BuyForbidTip::OnClickClose() {
    _dlg->SetActive(false);
}

bool BuyForbidTip::showing() const {
    return _dlg && _dlg->active();
}

bool CheckBuyForbid(int buy_price) {
    if (application::Platform() != RunningPlatform::Android || !Chenmi::IsNeedFangChenMi()) return false;
    if (DataControl::GetEmail().empty()) {
        BuyForbidTip::Instance()->ShowBuyForbidTip(2);
        return true;
    }
    if (ChenMiDataManager::GetShenFenZheng().empty()) {
        ChenMiUI::Instance()->ShowEditInfo();
        return true;
    }
    const int age = Chenmi::GetAge();
    if (age >= 18) return false;
    if (age < 8) {
        BuyForbidTip::Instance()->ShowBuyForbidTip(0);
        return true;
    }
    const int64_t total = DataControl::GetTotalBuyPrice();
    const int per_purchase = age < 16 ? 50 : 100, in_all = age < 16 ? 200 : 400;
    if (buy_price <= per_purchase && int64_t{buy_price} + total <= in_all) return false;
    BuyForbidTip::Instance()->ShowBuyForbidTip(1);
    return true;
}
