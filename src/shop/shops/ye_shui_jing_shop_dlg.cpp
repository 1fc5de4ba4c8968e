#include "shop/shops/ye_shui_jing_shop_dlg.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "items/my_random.h"
#include "items/storage/material_bag.h"
#include "platform/base/random.h"
#include "platform/scene/timing.h"
#include "platform/text/text.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/shop_parts.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/theme/theme.h"
#include "world/enemy_special_type.h"

using enum eEquipMatItemType;

namespace {

int Crystals() {
    return MaterialBag::Instance()->GetItemCount(YeShuiJing);
}

std::shared_ptr<ItemBase> Piece(int level, int quality, float ancient, int stream, float suit) {
    return EquipmentGenerator::GenerateEquipment(level + Random::Shared().Range(-2, 5), 2, 6, eEquipmentType::None, -1,
                                                 quality, ancient, stream, suit);
}

// A row of offer cells, as the shops lay them.
View OfferRow(Ref<Object>& row, const char* name) {
    return Row().Gap(theme::kSmallGap).Justify(Align::Centre).Name(name).Bind(row);
}

}  // namespace

// The night-crystal shop

int YeShuiJingShopDlg::GetRefreshCost() {
    return std::min(150, 10 + 5 * DataControl::GetYSJRefreshTime());
}

void YeShuiJingShopDlg::OnStart() {
    _is_quick_refresh = DataControl::GetYYShopQuickRefresh();
}

void YeShuiJingShopDlg::Build() {
    using namespace shop_parts;
    const View free_mark = theme::Line(Icon(Picture("Theme/Tick"), 48).Tint(theme::kGood),
                                       theme::Body("ui_shop_free_refresh_ready").TextColor(theme::kGood))
                               .AlignItems(Align::Centre);
    // Souls above, equipment below.
    const View rows =
        theme::List(Column(OfferRow(_soul_row, "ysj_souls"), OfferRow(_equip_row, "ysj_equipment")).Gap(theme::kGap),
                    "ui_shop_empty");
    theme::Page(
        "shop_ysj", "ui_shop_ysj_title", [this] { OnClickClose(); },
        Row(theme::Paragraph("ui_shop_ysj_help").Grow(),
            Balance(GlobalThings::Instance()->_icon_yeshuijing, _yeshuijing_lb))
            .Gap(theme::kGap),
        rows.Grow(),
        theme::Line(Switch(
                        "ysj_quick_refresh", "ui_shop_quick_refresh", _is_quick_refresh,
                        [this] { OnClickChangeYYQuickRefresh(); }, _quick_refresh_inside),
                    Spacer(), Countdown("ui_shop_next_free", _label_refresh_time).Bind(_refresh_lefttime_show),
                    free_mark.Hidden().Bind(_free_refresh_show),
                    theme::Button("ysj_refresh", "ui_shop_refresh", [this] { OnClickRefresh(); }).MinSize(300, 0))
            .AlignItems(Align::Centre))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    _confirm_reset_dlg =
        &theme::Dialog(
             "ysj_confirm", "ui_shop_refresh", [this] { OnClickCloseConfirmDlg(); },
             theme::Message("ui_shop_free_refresh_ask").Bind(_free_refresh_part),
             theme::Lines(
                 theme::Message("ui_shop_refresh_ask"),
                 Row(theme::Price(GlobalThings::Instance()->_icon_yeshuijing, theme::Value().Bind(_reset_cost)))
                     .Justify(Align::Centre))
                 .Bind(_cost_diamond_refresh_part),
             theme::Message("ui_shop_unsold_taigu").TextColor(theme::kBad).Bind(_tip_unsold_taigu),
             theme::Buttons(theme::QuietButton("ysj_confirm_cancel", "ui_cancel", [this] { OnClickCloseConfirmDlg(); }),
                            theme::Button("ysj_confirm_ok", "ui_confirm", [this] { OnClickConfirmReset(); })))
             .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void YeShuiJingShopDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    _yeshuijing_lb->SetText(std::to_string(Crystals()));
    _free_refresh = false;
    _refresh_time.Start();
    if (shop_day::NewDay(DataControl::GetLastRefreshYSJShopTime(), &DataControl::SetLastRefreshYSJShopTime)) {
        _free_refresh = true;
        DataControl::SetYSJRefreshTime(0);
    }
    RefreshRefreshTime();
    const auto items = DataControl::GetShopItems(kPrefix);
    const auto souls = DataControl::GetShopMoHuns(kPrefix);
    if (items.empty()) return Refresh(false);
    if (_got_yongye_liyu() && items.size() + souls.size() <= 11) return Refresh(true);
    SetShopItem(items, souls);
}

void YeShuiJingShopDlg::Refresh(bool remain_pre) {
    _free_refresh = false;
    std::vector<std::shared_ptr<ItemBase>> items;
    std::vector<std::shared_ptr<MoHun>> souls;
    if (remain_pre) {
        items = DataControl::GetShopItems(kPrefix);
        souls = DataControl::GetShopMoHuns(kPrefix);
    } else {
        for (int i = 0; i < 3; ++i) souls.push_back(MoHun::GenerateMoHun(true, eEnemySpecialType::Normal, true));
        souls.push_back(MoHun::GenerateMoHun(true, eEnemySpecialType::EvenIce, true));
        souls.push_back(MoHun::GenerateMoHun(false, eEnemySpecialType::Normal, true));
    }
    const bool pack = _got_yongye_liyu();
    if (pack) {
        const int d1 = MyRandom::RangeGenEquip45(0, 100, MyRandom::kSoulStream);
        const int d2 = MyRandom::RangeGenEquip45(0, 100, MyRandom::kSoulStream);
        souls.push_back(
            MoHun::GenerateMoHun(d1 < 75, d2 < 25 ? eEnemySpecialType::EvenIce : eEnemySpecialType::Normal, true));
    }
    const int pieces = (pack ? 1 : 0) + (remain_pre ? 0 : 5);
    const int level = DataControl::Instance()->GetHeroAvgLevel();
    for (int i = 0; i < pieces; ++i) items.push_back(Piece(level, i < (pack ? 3 : 2) ? 5 : 4, 0.3f, 1, 0));
    DataControl::SetShopItems(items, souls, kPrefix);
    SetShopItem(items, souls);
    DataControl::SetLastRefreshYSJShopTime(shop_day::Stamp());
    RefreshRefreshTime();
}

void YeShuiJingShopDlg::SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                                    const std::vector<std::shared_ptr<MoHun>>& mohuns) {
    if (!_dlg) Build();
    const auto on_sold = [this] {
        SaveItemSoldout();
        RefreshSellInfo();
    };
    _items = shop_parts::FillOffers(*_soul_row, {}, mohuns, eShopCoinType::YeShuiJing, on_sold, true);
    for (const Ref<RewardItemControl>& cell :
         shop_parts::FillOffers(*_equip_row, items, {}, eShopCoinType::YeShuiJing, on_sold, true)) {
        _items.push_back(cell);
    }
    RefreshSellInfo();
}

void YeShuiJingShopDlg::RefreshSellInfo() {
    if (_yeshuijing_lb) _yeshuijing_lb->SetText(std::to_string(Crystals()));
    for (const Ref<RewardItemControl>& cell : _items) {
        if (cell) cell->SetupToSell(eShopCoinType::YeShuiJing);
    }
}

void YeShuiJingShopDlg::SaveItemSoldout() {
    DataControl::SetShopItems(shop_parts::ItemsOf(_items), shop_parts::MoHunsOf(_items), kPrefix);
}

void YeShuiJingShopDlg::OnFixedStep() {
    if (!_dlg || !_dlg->active_in_scene() || !shop_day::Trusted()) return;
    _refresh_time.Step(timing::RealDelta());
    RefreshRefreshTime();
}

void YeShuiJingShopDlg::RefreshRefreshTime() {
    if (_refresh_time.Due()) {
        _free_refresh = true;
        DataControl::SetYSJRefreshTime(0);
    }
    _refresh_lefttime_show->SetActive(!_free_refresh);
    _free_refresh_show->SetActive(_free_refresh);
    _label_refresh_time->SetText(_refresh_time.Text());
}

void YeShuiJingShopDlg::OnClickRefresh() {
    _free_refresh_part->SetActive(_free_refresh);
    _cost_diamond_refresh_part->SetActive(!_free_refresh);
    _reset_cost->SetText(Utils::GetNumberStr(GetRefreshCost(), 0));
    const bool unsold_taigu = std::ranges::any_of(_items, [](const Ref<RewardItemControl>& cell) {
        const auto* piece = cell ? dynamic_cast<const Equipment*>(cell->GetItem().get()) : nullptr;
        return piece && !cell->IsSoldout() && piece->_data._yuangu == EquipmentData::kPrimordial;
    });
    _tip_unsold_taigu->SetActive(unsold_taigu);
    if (unsold_taigu || !_is_quick_refresh) return Utils::PopupDialog(*_confirm_reset_dlg);
    OnClickConfirmReset();
}

void YeShuiJingShopDlg::OnClickConfirmReset() {
    if (_free_refresh) {
        Refresh(false);
        DataControl::SetYSJRefreshTime(0);
    } else {
        if (!MaterialBag::Instance()->ConsumeYeShuiJing(GetRefreshCost())) {
            return Utils::ShowTip(text::Get("tip_no_yeshuijing"));
        }
        _yeshuijing_lb->SetText(std::to_string(Crystals()));
        Refresh(false);
        DataControl::SetYSJRefreshTime(DataControl::GetYSJRefreshTime() + 1);
    }
    OnClickCloseConfirmDlg();
}

void YeShuiJingShopDlg::OnClickCloseConfirmDlg() {
    if (_confirm_reset_dlg) _confirm_reset_dlg->SetActive(false);
}

void YeShuiJingShopDlg::OnClickClose() {
    OnClickCloseConfirmDlg();
    if (_dlg) _dlg->SetActive(false);
}

void YeShuiJingShopDlg::OnClickChangeYYQuickRefresh() {
    _is_quick_refresh = !_is_quick_refresh;
    _quick_refresh_inside->SetActive(_is_quick_refresh);
    DataControl::SetYYShopQuickRefresh(_is_quick_refresh);
}

// The pedlar

std::vector<std::shared_ptr<ItemBase>> ShopEIDlg::MakeStock(int level) {
    Random& random = Random::Shared();
    std::vector<std::shared_ptr<ItemBase>> stock;
    for (int tier = 0; tier < 2; ++tier) {
        const auto rune = static_cast<eEquipMatItemType>(random.Range(309, 314));
        stock.push_back(EquipMatItem::GenerateEquipMatByType(rune, random.Range(5, 8) + 2 * tier, 0));
        stock.push_back(EquipMatItem::GenerateEquipMatByType(QianNengShi, 2 * tier + random.Range(2, 5), 0));
        for (int i = 0; i < 2; ++i) {
            const auto gem = Gem::GetRandomGemType();
            const int count = tier + random.Range(1, 3);
            stock.push_back(EquipMatItem::GenerateEquipMatByType(gem, count, random.Range(1, 3)));
        }
        for (int i = 0; i < 4; ++i) {
            const int quality = random.Value() < 0.5f ? 5 : 4;
            stock.push_back(Piece(level, quality, 0.5f + 0.1f * tier, 0, 15 + 10 * tier));
        }
    }
    return stock;
}

void ShopEIDlg::Build() {
    const View rows = theme::Well().Add(
        theme::Line(theme::Heading("ui_shop_for_gold").Grow(), shop_parts::Balance(theme::GoldIcon(), _gold_lb)),
        OfferRow(_gold_row, "pedlar_gold"),
        theme::Line(theme::Heading("ui_shop_for_diamonds").Grow(),
                    shop_parts::Balance(theme::DiamondIcon(), _diamond_lb)),
        OfferRow(_diamond_row, "pedlar_diamonds"));
    theme::Page(
        "shop_pedlar", "ui_shop_pedlar_title", [this] { OnClickClose(); }, theme::Paragraph("ui_shop_pedlar_help"),
        rows.Grow())
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void ShopEIDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    if (_items.empty() || _force_refresh) {
        _force_refresh = false;
        Refresh();
    }
    RefreshSellInfo();
}

void ShopEIDlg::Refresh() {
    SingleItemShowControl::Instance()->OnClickClose();
    SingleMatShow::Instance()->OnClickClose();
    SetShopItem(MakeStock(DataControl::Instance()->GetHeroAvgLevel()));
}

void ShopEIDlg::SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items) {
    if (!_dlg) Build();
    const auto half = items.begin() + std::ssize(items) / 2;
    // Its cells store nothing: a sale only redraws the prices.
    const auto on_sold = [this] { RefreshSellInfo(); };
    _items = shop_parts::FillOffers(*_gold_row, {items.begin(), half}, {}, eShopCoinType::Gold, on_sold, false);
    for (const Ref<RewardItemControl>& cell :
         shop_parts::FillOffers(*_diamond_row, {half, items.end()}, {}, eShopCoinType::Diamond, on_sold, false)) {
        _items.push_back(cell);
    }
}

void ShopEIDlg::RefreshSellInfo() {
    for (const Ref<RewardItemControl>& cell : _items) {
        if (cell) cell->SetupToSell(cell->coin_type());
    }
    if (_gold_lb) _gold_lb->SetText(Utils::GetNumberStr(DataControl::Instance()->GetGold()));
    if (_diamond_lb) _diamond_lb->SetText(std::to_string(DataControl::Instance()->GetDiamond()));
}

void ShopEIDlg::OnClickClose() {
    if (_dlg) _dlg->SetActive(false);
}
