/*
 * Runs the daily refresh shared by shops that differ in currency, price cap and stored records,
 * all reached through `_records`. A derived shop calls StartDay when it opens, makes its goods
 * itself and hands them to Restock, which calls back into its SetShopItem. `_free_refresh` ties
 * the parts together: StartDay and the countdown raise it, the derived shop lowers it before
 * restocking, and the page and the question read it. The page must be built, and its Refs bound,
 * before StartDay or AskRefresh runs.
 */
#include "shop/shops/refreshing_shop.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/scene/timing.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/shop_parts.h"
#include "ui/theme/theme.h"

int RefreshingShop::RefreshCost(const Records& records) {
    // With a cap of 100, three paid refreshes make the next one cost 10 + 15 = 25; after eighteen
    // the price is 100 and stays there.
    return std::min(records.highest_cost, 10 + 5 * records.paid_today());
}

void RefreshingShop::SaveItemSoldout() {
    DataControl::SetShopItems(shop_parts::ItemsOf(_items), shop_parts::MoHunsOf(_items), _records.prefix);
}

void RefreshingShop::StartDay() {
    _free_refresh = false;
    _refresh_time.Start();
    // When a new day is found the stamp is left alone, so a free refresh that goes unused is
    // offered again at the next opening. Restock writes the stamp.
    if (shop_day::NewDay(_records.last_refresh(), _records.set_last_refresh)) {
        _free_refresh = true;
        _records.set_paid_today(0);
    }
    RefreshRefreshTime();
}

void RefreshingShop::Restock(const std::vector<std::shared_ptr<ItemBase>>& items,
                             const std::vector<std::shared_ptr<MoHun>>& souls) {
    DataControl::SetShopItems(items, souls, _records.prefix);
    SetShopItem(items, souls);
    _records.set_last_refresh(shop_day::Stamp());
    RefreshRefreshTime();
}

void RefreshingShop::OnFixedStep() {
    if (!_dlg || !_dlg->active_in_scene() || !shop_day::Trusted()) return;
    _refresh_time.Step(timing::RealDelta());
    RefreshRefreshTime();
}

void RefreshingShop::RefreshRefreshTime() {
    // Due also sets the countdown back to a full day, so it must be asked before the text is set.
    if (_refresh_time.Due()) {
        _free_refresh = true;
        _records.set_paid_today(0);
    }
    _refresh_lefttime_show->SetActive(!_free_refresh);
    _free_refresh_show->SetActive(_free_refresh);
    _label_refresh_time->SetText(_refresh_time.Text());
}

void RefreshingShop::AskRefresh() {
    _free_refresh_part->SetActive(_free_refresh);
    _cost_diamond_refresh_part->SetActive(!_free_refresh);
    _reset_cost->SetText(Utils::GetNumberStr(RefreshCost(_records), 0));
}

void RefreshingShop::OnClickCloseConfirmDlg() {
    if (_confirm_reset_dlg) _confirm_reset_dlg->SetActive(false);
}

void RefreshingShop::OnClickClose() {
    OnClickCloseConfirmDlg();
    if (_dlg) _dlg->SetActive(false);
}

View RefreshingShop::NextFree() {
    return shop_parts::Countdown("ui_shop_next_free", _label_refresh_time).Bind(_refresh_lefttime_show);
}

// Starts hidden; RefreshRefreshTime then shows either this mark or the countdown.
View RefreshingShop::FreeMark() {
    return theme::Line(Icon(Picture("Theme/Tick"), 48).Tint(theme::kGood),
                       theme::Body("ui_shop_free_refresh_ready").TextColor(theme::kGood))
        .AlignItems(Align::Centre)
        .Hidden()
        .Bind(_free_refresh_show);
}

View RefreshingShop::RefreshButton(std::string name) {
    return theme::Button(std::move(name), "ui_shop_refresh", [this] { OnClickRefresh(); }).MinSize(300, 0);
}

View RefreshingShop::FreeAsk() {
    return theme::Message("ui_shop_free_refresh_ask").Bind(_free_refresh_part);
}

View RefreshingShop::PaidAsk(Picture currency) {
    return theme::Lines(theme::Message("ui_shop_refresh_ask"),
                        Row(theme::Price(std::move(currency), theme::Value().Bind(_reset_cost))).Justify(Align::Centre))
        .Bind(_cost_diamond_refresh_part);
}

View RefreshingShop::AskButtons(const std::string& name) {
    return theme::Buttons(theme::QuietButton(name + "_cancel", "ui_cancel", [this] { OnClickCloseConfirmDlg(); }),
                          theme::Button(name + "_ok", "ui_confirm", [this] { OnClickConfirmReset(); }));
}
