/*
 * Runs the gold shop with day logic of its own: a new day or a countdown that runs out replaces
 * the stock at once, with no free refresh to claim. ShowShop, the countdown and a paid refresh all
 * lead to Refresh, which makes a stock with MakeStock, stores it, shows it through SetShopItem and
 * stamps the day. Cells report a sale through a callback that stores the stock again.
 * OnClickRefresh fixes the price in `_cost_coin`, and OnClickConfirmReset charges that amount,
 * with or without the question in between.
 */
#include "shop/shops/shop_dlg.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/shop_parts.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/theme/theme.h"

using enum eEquipMatItemType;

namespace {

std::shared_ptr<ItemBase> Stack(eEquipMatItemType type, int count) {
    return EquipMatItem::GenerateEquipMatByType(type, count, 0);
}

// One of the three drawn consumables. A later draw overrides an earlier one.
std::shared_ptr<ItemBase> RandomConsumable(int level, Random& random) {
    // The first type stands if all three overrides miss: 0.9 x 0.9 x 0.8, or about 65 times in 100
    // if Value is uniform. The count waits until the type is settled, since three types have rules
    // of their own.
    auto type = static_cast<eEquipMatItemType>(random.Range(300, 305));
    const float f1 = random.Value(), f2 = random.Value(), f3 = random.Value();
    const int n = random.Range(3, 6);
    if (f1 < 0.1f) type = XianRenZhangDeCi;
    if (f2 < 0.1f) type = Other_MoCao;
    if (f3 < 0.2f) type = Other_ExpBook2;
    int count = n + level / 10;
    if (type == Other_ExpBook2) count = random.Range(3, 8) + level / 5;
    if (type == Other_ChongXiuJuanZhou) count = 1;
    // The division comes first and drops the remainder: at level 34 this adds 2 x 6 = 12 to a draw
    // of 3 to 7.
    if (type == Other_ExpBook) count = random.Range(3, 8) + 2 * (level / 5);
    return Stack(type, count);
}

}  // namespace

// Five fixed stacks, three drawn consumables, four materials and four pieces of equipment make up
// the sixteen offers of kOffers.
std::vector<std::shared_ptr<ItemBase>> ShopDlg::MakeStock(int level) {
    Random& random = Random::Shared();
    std::vector<std::shared_ptr<ItemBase>> stock;
    stock.push_back(Stack(Other_ShengMingYaoShui, random.Range(4, 9)));
    stock.push_back(Stack(Other_FaLiYaoShui, random.Range(4, 9)));
    stock.push_back(Stack(Other_ExpBook, random.Range(4, 8) + 2 * (level / 5)));
    stock.push_back(Stack(XianRenZhangDeCi, random.Range(3, 6) + level / 10));
    stock.push_back(Stack(Other_MoCao, level / 10 + random.Range(6, 10)));
    for (int i = 0; i < 3; ++i) stock.push_back(RandomConsumable(level, random));
    for (int i = 0; i < 4; ++i) stock.push_back(EquipMatItem::GenerateEquipMat(level, random.Range(15, 25), 0));
    for (int i = 0; i < 4; ++i) {
        int quality = random.Range(2, 4);
        // Quality is 2 or 3, and from level 30 on about one piece in ten is raised to 4. Below
        // that level the roll is not made at all.
        if (level >= 30 && random.Value() < 0.1f) quality = 4;
        stock.push_back(EquipmentGenerator::GenerateEquipment(level + random.Range(-2, 5), 2, 6, eEquipmentType::None,
                                                              -1, quality, 0, 0, 0));
    }
    return stock;
}

void ShopDlg::OnStart() {
    // Build hands both flags to the switches as their first state, so they must be loaded before
    // the page is built.
    _is_quick_buy = DataControl::GetShopQuickBuy();
    _is_quick_refresh = DataControl::GetShopQuickRefresh();
}

void ShopDlg::Build() {
    using namespace shop_parts;
    const View options = theme::Line(Switch(
                                         "shop_quick_buy", "ui_shop_quick_buy", _is_quick_buy,
                                         [this] { OnClickChangeQuickBuy(); }, _quick_buy_inside),
                                     Switch(
                                         "shop_quick_refresh", "ui_shop_quick_refresh", _is_quick_refresh,
                                         [this] { OnClickChangeQuickRefresh(); }, _quick_refresh_inside));
    theme::Page(
        "shop", "ui_shop_title", [this] { OnClickClose(); },
        Row(theme::Paragraph("ui_shop_help").Grow(), Balance(theme::GoldIcon(), _gold_lb)).Gap(theme::kGap),
        Offers(_shop_item_p, 8),
        theme::Line(options, Spacer(), Countdown("ui_shop_next_refresh", _label_refresh_time),
                    theme::Button("shop_refresh", "ui_shop_refresh", [this] { OnClickRefresh(); }).MinSize(300, 0))
            .AlignItems(Align::Centre))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    _confirm_reset_dlg =
        &theme::Dialog(
             "shop_confirm", "ui_shop_refresh", [this] { OnClickCloseConfirmDlg(); },
             theme::Message("ui_shop_refresh_ask"),
             Row(theme::Price(theme::GoldIcon(), theme::Value().Bind(_reset_cost))).Justify(Align::Centre),
             theme::Buttons(
                 theme::QuietButton("shop_confirm_cancel", "ui_cancel", [this] { OnClickCloseConfirmDlg(); }),
                 theme::Button("shop_confirm_ok", "ui_confirm", [this] { OnClickConfirmReset(); })))
             .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void ShopDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    bool regenerate = false;
    _refresh_time.Start();
    // Finds a new day but does not stamp it; Refresh below does, so later openings that day keep
    // the stock.
    if (shop_day::NewDay(DataControl::GetLastRefreshShopTime(), &DataControl::SetLastRefreshShopTime))
        regenerate = true;
    RefreshRefreshTime();
    // Read after RefreshRefreshTime, which may itself restock: opened at 23:59:59, the countdown
    // starts at 0 and is due at once.
    const auto stock = DataControl::GetShopItems("");
    if (regenerate || stock.empty()) {
        Refresh();
    } else {
        SetShopItem(stock);
    }
}

void ShopDlg::Refresh() {
    SingleItemShowControl::Instance()->OnClickClose();
    SingleMatShow::Instance()->OnClickClose();
    const auto stock = MakeStock(DataControl::Instance()->GetHeroAvgLevel());
    DataControl::SetShopItems(stock, {}, "");
    SetShopItem(stock);
    DataControl::SetLastRefreshShopTime(shop_day::Stamp());
}

void ShopDlg::SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items) {
    if (!_dlg) Build();
    _items = shop_parts::FillOffers(
        *_shop_item_p, items, {}, eShopCoinType::Gold,
        [this] {
            SaveItemSoldout();
            RefreshSellInfo();
        },
        false);
    RefreshSellInfo();
}

void ShopDlg::RefreshSellInfo() {
    for (const Ref<RewardItemControl>& cell : _items) {
        if (cell) cell->SetupToSell(cell->coin_type());
    }
    if (_gold_lb) _gold_lb->SetText(Utils::GetNumberStr(DataControl::Instance()->GetGold()));
}

void ShopDlg::SaveItemSoldout() {
    DataControl::SetShopItems(shop_parts::ItemsOf(_items), {}, "");
}

void ShopDlg::OnFixedStep() {
    // The countdown stands still while the page is hidden; ShowShop starts it afresh from the
    // clock.
    if (!_dlg || !_dlg->active_in_scene() || !shop_day::Trusted()) return;
    _refresh_time.Step(timing::RealDelta());
    RefreshRefreshTime();
}

void ShopDlg::RefreshRefreshTime() {
    if (_refresh_time.Due()) Refresh();
    _label_refresh_time->SetText(_refresh_time.Text());
}

bool ShopDlg::IsShowing() const {
    return _dlg && _dlg->active_in_scene();
}

void ShopDlg::OnClickRefresh() {
    // At level 37 this is 3 x 500 + 1000 = 2500. It is kept so that the price shown is the price
    // charged, even if the average level changes while the question is open.
    _cost_coin = RefreshCost(DataControl::Instance()->GetHeroAvgLevel());
    _reset_cost->SetText(Utils::GetNumberStr(static_cast<double>(_cost_coin), 0));
    _reset_cost->SetColor(DataControl::Instance()->GetGold() >= _cost_coin ? kWhite : theme::kBad);
    // Skips the question but not the payment check, which is made in OnClickConfirmReset.
    if (_is_quick_refresh) return OnClickConfirmReset();
    Utils::PopupDialog(*_confirm_reset_dlg);
}

void ShopDlg::OnClickConfirmReset() {
    // The purse says it cannot pay, and the shop says so over its question; the two show as one tip.
    if (!DataControl::Instance()->AddGold(-static_cast<double>(_cost_coin))) {
        return Utils::ShowTip(text::Get("tip_no_gold"));
    }
    Refresh();
    OnClickCloseConfirmDlg();
}

void ShopDlg::OnClickCloseConfirmDlg() {
    if (_confirm_reset_dlg) _confirm_reset_dlg->SetActive(false);
}

void ShopDlg::OnClickClose() {
    // The question is a dialog of its own and would otherwise stay on screen after the shop has
    // closed.
    OnClickCloseConfirmDlg();
    if (_dlg) _dlg->SetActive(false);
}

void ShopDlg::OnClickChangeQuickBuy() {
    // The field leads: the mark and the stored setting are both set from it.
    _is_quick_buy = !_is_quick_buy;
    _quick_buy_inside->SetActive(_is_quick_buy);
    DataControl::SetShopQuickBuy(_is_quick_buy);
}

void ShopDlg::OnClickChangeQuickRefresh() {
    _is_quick_refresh = !_is_quick_refresh;
    _quick_refresh_inside->SetActive(_is_quick_refresh);
    DataControl::SetShopQuickRefresh(_is_quick_refresh);
}
