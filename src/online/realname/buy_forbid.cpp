/*
 * Decides whether a purchase may go on, and opens the dialog that tells the player why not.
 * CheckBuyForbid tests in a fixed order: platform and build, bound account, registered ID number,
 * age, then the amounts. The first test that fails picks the dialog and stops the purchase,
 * without waiting for what the player does there.
 */
#include "online/realname/buy_forbid.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "online/options/option_control.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "online/realname/chenmi.h"
#include "platform/system/application.h"
#include "ui/theme/theme.h"

void BuyForbidTip::OnCreate() {
    const auto close = [this] { OnClickClose(); };
    // All three messages bind into the same list, so their order here gives the indexes that
    // ShowBuyForbidTip takes; a new notice belongs at the end.
    _dlg = &theme::Dialog(
                "buyforbid", "ui_buyforbid_title", close,
                theme::Message("buyforbid_0").Name("buyforbid_tip_0").Bind(_tip_content),
                theme::Message("buyforbid_1").Name("buyforbid_tip_1").Hidden().Bind(_tip_content),
                theme::Message("buyforbid_2").Name("buyforbid_tip_2").Hidden().Bind(_tip_content),
                theme::Buttons(
                    theme::Button("buyforbid_ok", "ui_buyforbid_ok", close).Bind(_button_close),
                    theme::Button("buyforbid_login", "ui_buyforbid_login", close).Hidden().Bind(_button_login_close)))
                .Build(Canvas::Layer(CanvasLayer::Popups));
}

void BuyForbidTip::ShowBuyForbidTip(int index) {
    _index = index;
    Utils::PopupDialog(*_dlg);
    // Sets every text, not just the wanted one, because the dialog is reused and the previous
    // notice's text may still be active.
    for (size_t i = 0; i < _tip_content.size(); ++i) _tip_content[i]->SetActive(int(i) == index);
    _button_close->SetActive(true);
    _button_login_close->SetActive(false);
}

// Whichever notice was shown, the way on is an account of one's own: the bind dialog follows.
void BuyForbidTip::OnClickClose() {
    _dlg->SetActive(false);
    // Without an OptionControl in the scene the notice just closes.
    if (OptionControl* options = OptionControl::Instance()) options->OnClickBind();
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
    // GetAge gives 0 when no birthday is stored, so a number without a birthday lands in the
    // under-8 case and is stopped.
    const int age = Chenmi::GetAge();
    if (age >= 18) return false;
    if (age < 8) {
        BuyForbidTip::Instance()->ShowBuyForbidTip(0);
        return true;
    }
    const int64_t total = DataControl::GetTotalBuyPrice();
    // Ages 8 to 15 may spend 50 at once and 200 in all, ages 16 and 17 100 and 400. Both limits
    // are inclusive: at 15, a price of 50 on a total of 150 passes, on 151 it is stopped. The sum
    // is made in 64 bits so that it cannot overflow an int.
    const int per_purchase = age < 16 ? 50 : 100, in_all = age < 16 ? 200 : 400;
    if (buy_price <= per_purchase && int64_t{buy_price} + total <= in_all) return false;
    BuyForbidTip::Instance()->ShowBuyForbidTip(1);
    return true;
}
