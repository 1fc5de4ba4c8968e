#include "shop/shops/shop_diamond_dlg.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/shop_parts.h"
#include "ui/theme/theme.h"
#include "world/enemy_special_type.h"

std::vector<std::shared_ptr<MoHun>> ShopDiamondDlg::MakeSouls() {
    std::vector<std::shared_ptr<MoHun>> souls;
    for (int i = 0; i < 3; ++i) souls.push_back(MoHun::GenerateMoHun(true, eEnemySpecialType::Normal, false));
    souls.push_back(MoHun::GenerateMoHun(true, eEnemySpecialType::EvenIce, false));
    for (int i = 0; i < 2; ++i) souls.push_back(MoHun::GenerateMoHun(false, eEnemySpecialType::Normal, false));
    return souls;
}

std::vector<std::shared_ptr<ItemBase>> ShopDiamondDlg::MakeEquipment(int level) {
    Random& random = Random::Shared();
    std::vector<std::shared_ptr<ItemBase>> pieces;
    for (int i = 0; i < 6; ++i) {
        const int quality = random.Range(4, 6);
        pieces.push_back(EquipmentGenerator::GenerateEquipment(level + random.Range(-2, 5), 2, 6, eEquipmentType::None,
                                                               -1, quality, 0.35f, 0, 0));
    }
    return pieces;
}

int ShopDiamondDlg::GetRefreshCost() {
    return std::min(100, 10 + 5 * DataControl::GetDiamondRefreshTime());
}

void ShopDiamondDlg::Build() {
    using namespace shop_parts;
    const View free_mark = theme::Line(Icon(Picture("Theme/Tick"), 48).Tint(theme::kGood),
                                       theme::Body("ui_shop_free_refresh_ready").TextColor(theme::kGood))
                               .AlignItems(Align::Centre);
    theme::Page(
        "shop_diamond", "ui_shop_diamond_title", [this] { OnClickClose(); },
        Row(theme::Paragraph("ui_shop_diamond_help").Grow(), Balance(theme::DiamondIcon(), _yeshuijing_lb))
            .Gap(theme::kGap),
        Offers(_shop_item_p, 6),
        theme::Line(
            Spacer(), Countdown("ui_shop_next_free", _label_refresh_time).Bind(_refresh_lefttime_show),
            free_mark.Hidden().Bind(_free_refresh_show),
            theme::Button("shop_diamond_refresh", "ui_shop_refresh", [this] { OnClickRefresh(); }).MinSize(300, 0))
            .AlignItems(Align::Centre))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    _confirm_reset_dlg =
        &theme::Dialog(
             "shop_diamond_confirm", "ui_shop_refresh", [this] { OnClickCloseConfirmDlg(); },
             theme::Message("ui_shop_free_refresh_ask").Bind(_free_refresh_part),
             theme::Lines(
                 theme::Message("ui_shop_refresh_ask"),
                 Row(theme::Price(theme::DiamondIcon(), theme::Value().Bind(_reset_cost))).Justify(Align::Centre))
                 .Bind(_cost_diamond_refresh_part),
             theme::Buttons(
                 theme::QuietButton("shop_diamond_confirm_cancel", "ui_cancel", [this] { OnClickCloseConfirmDlg(); }),
                 theme::Button("shop_diamond_confirm_ok", "ui_confirm", [this] { OnClickConfirmReset(); })))
             .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void ShopDiamondDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    _free_refresh = false;
    _refresh_time.Start();
    if (shop_day::NewDay(DataControl::GetLastRefreshDiamondShopTime(), &DataControl::SetLastRefreshDiamondShopTime)) {
        _free_refresh = true;
        DataControl::SetDiamondRefreshTime(0);
    }
    RefreshRefreshTime();
    const auto items = DataControl::GetShopItems(kPrefix);
    if (items.empty()) return Refresh();
    SetShopItem(items, DataControl::GetShopMoHuns(kPrefix));
}

void ShopDiamondDlg::Refresh() {
    _free_refresh = false;
    const auto souls = MakeSouls();
    const auto pieces = MakeEquipment(DataControl::Instance()->GetHeroAvgLevel());
    DataControl::SetShopItems(pieces, souls, kPrefix);
    SetShopItem(pieces, souls);
    DataControl::SetLastRefreshDiamondShopTime(shop_day::Stamp());
    RefreshRefreshTime();
}

void ShopDiamondDlg::SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                                 const std::vector<std::shared_ptr<MoHun>>& mohuns) {
    if (!_dlg) Build();
    _items = shop_parts::FillOffers(
        *_shop_item_p, items, mohuns, eShopCoinType::Diamond,
        [this] {
            SaveItemSoldout();
            RefreshSellInfo();
        },
        true);
    RefreshSellInfo();
}

void ShopDiamondDlg::RefreshSellInfo() {
    for (const Ref<RewardItemControl>& cell : _items) {
        if (cell) cell->SetupToSell(eShopCoinType::Diamond);
    }
    if (_yeshuijing_lb) _yeshuijing_lb->SetText(std::to_string(DataControl::Instance()->GetDiamond()));
}

void ShopDiamondDlg::SaveItemSoldout() {
    DataControl::SetShopItems(shop_parts::ItemsOf(_items), shop_parts::MoHunsOf(_items), kPrefix);
}

void ShopDiamondDlg::OnFixedStep() {
    if (!_dlg || !_dlg->active_in_scene() || !shop_day::Trusted()) return;
    _refresh_time.Step(timing::RealDelta());
    RefreshRefreshTime();
}

void ShopDiamondDlg::RefreshRefreshTime() {
    if (_refresh_time.Due()) {
        _free_refresh = true;
        DataControl::SetDiamondRefreshTime(0);
    }
    _refresh_lefttime_show->SetActive(!_free_refresh);
    _free_refresh_show->SetActive(_free_refresh);
    _label_refresh_time->SetText(_refresh_time.Text());
}

void ShopDiamondDlg::OnClickRefresh() {
    _free_refresh_part->SetActive(_free_refresh);
    _cost_diamond_refresh_part->SetActive(!_free_refresh);
    _reset_cost->SetText(Utils::GetNumberStr(GetRefreshCost(), 0));
    Utils::PopupDialog(*_confirm_reset_dlg);
}

void ShopDiamondDlg::OnClickConfirmReset() {
    if (_free_refresh) {
        Refresh();
        DataControl::SetDiamondRefreshTime(0);
    } else {
        const int cost = GetRefreshCost();
        DataControl& data = *DataControl::Instance();
        if (data.GetDiamond() < cost || !data.AddDiamond(-cost)) return Utils::ShowTip(text::Get("tip_no_diamond"));
        Refresh();
        DataControl::SetDiamondRefreshTime(DataControl::GetDiamondRefreshTime() + 1);
    }
    RefreshSellInfo();
    OnClickCloseConfirmDlg();
}

void ShopDiamondDlg::OnClickCloseConfirmDlg() {
    if (_confirm_reset_dlg) _confirm_reset_dlg->SetActive(false);
}

void ShopDiamondDlg::OnClickClose() {
    OnClickCloseConfirmDlg();
    if (_dlg) _dlg->SetActive(false);
}
