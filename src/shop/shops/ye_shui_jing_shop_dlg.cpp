/*
 * Sells souls and equipment for crystals counted from the material bag, on top of RefreshingShop's
 * day and price. A plain stock is five souls and five pieces; while `_got_yongye_liyu()` returns
 * true it is one more of each. ShowShop starts the day, then shows the stored stock, makes a new
 * one, or tops up a plain one through Refresh(true). Quick refresh skips the question unless
 * unsold primordial equipment would be lost. Souls and equipment have a row each but share
 * `_items`, from which the stock is saved.
 */
#include "shop/shops/ye_shui_jing_shop_dlg.h"

#include <algorithm>

#include "core/data_control.h"
#include "core/global_things.h"
#include "core/utils.h"
#include "items/materials/equip_mat_item.h"
#include "items/my_random.h"
#include "items/storage/material_bag.h"
#include "platform/text/text.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/shop_parts.h"
#include "ui/theme/theme.h"
#include "world/enemy_special_type.h"

using enum eEquipMatItemType;

namespace {

int Crystals() {
    return MaterialBag::Instance()->GetItemCount(YeShuiJing);
}

// The cap of 150 is reached after 28 paid refreshes: 10 + 5 x 28.
const RefreshingShop::Records kCrystalRecords{
    YeShuiJingShopDlg::kPrefix,      &DataControl::GetLastRefreshYSJShopTime, &DataControl::SetLastRefreshYSJShopTime,
    &DataControl::GetYSJRefreshTime, &DataControl::SetYSJRefreshTime,         150};

}  // namespace

YeShuiJingShopDlg::YeShuiJingShopDlg() : Singleton(kCrystalRecords) {}

int YeShuiJingShopDlg::GetRefreshCost() {
    return RefreshCost(kCrystalRecords);
}

void YeShuiJingShopDlg::OnStart() {
    // Build reads this for the switch, so it must be loaded first.
    _is_quick_refresh = DataControl::GetYYShopQuickRefresh();
}

void YeShuiJingShopDlg::Build() {
    using namespace shop_parts;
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
                    Spacer(), NextFree(), FreeMark(), RefreshButton("ysj_refresh"))
            .AlignItems(Align::Centre))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    _confirm_reset_dlg = &theme::Dialog(
                              "ysj_confirm", "ui_shop_refresh", [this] { OnClickCloseConfirmDlg(); }, FreeAsk(),
                              PaidAsk(GlobalThings::Instance()->_icon_yeshuijing),
                              theme::Message("ui_shop_unsold_taigu").TextColor(theme::kBad).Bind(_tip_unsold_taigu),
                              AskButtons("ysj_confirm"))
                              .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void YeShuiJingShopDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    _yeshuijing_lb->SetText(std::to_string(Crystals()));
    StartDay();
    const auto items = DataControl::GetShopItems(kPrefix);
    const auto souls = DataControl::GetShopMoHuns(kPrefix);
    if (items.empty()) return Refresh(false);
    // A plain stock has 5 + 5 = 10 entries and topping it up gives 12, so the next opening does
    // not top it up again. Sold offers still count, as they stay in the stored lists.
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
        // Two separate rolls, one for the soul's first flag and one for its special type: 60 and
        // 10 give true with EvenIce, 80 and 40 give false with Normal.
        const int d1 = MyRandom::RangeGenEquip45(0, 100, MyRandom::kSoulStream);
        const int d2 = MyRandom::RangeGenEquip45(0, 100, MyRandom::kSoulStream);
        souls.push_back(
            MoHun::GenerateMoHun(d1 < 75, d2 < 25 ? eEnemySpecialType::EvenIce : eEnemySpecialType::Normal, true));
    }
    // A top-up adds one piece; a full stock has five, or six with the pack.
    const int pieces = (pack ? 1 : 0) + (remain_pre ? 0 : 5);
    const int level = DataControl::Instance()->GetHeroAvgLevel();
    // The first two pieces get quality 5, or the first three with the pack, and the rest 4. The
    // single piece of a top-up thus has quality 5, which brings a plain stock to the same three.
    for (int i = 0; i < pieces; ++i) items.push_back(shop_parts::Piece(level, i < (pack ? 3 : 2) ? 5 : 4, 0.3f, 1, 0));
    Restock(items, souls);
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
        // Both rows must be in `_items`: SaveItemSoldout writes the stock from it, and a row left
        // out would be gone from the store after the next sale.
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

void YeShuiJingShopDlg::OnClickRefresh() {
    AskRefresh();
    const bool unsold_taigu = std::ranges::any_of(_items, [](const Ref<RewardItemControl>& cell) {
        // dynamic_cast gives null for a null pointer and for items other than equipment, so such
        // cells do not count.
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
        // If the crystals fall short, the stock and the count stay as they are, and an open
        // question stays open.
        if (!MaterialBag::Instance()->ConsumeYeShuiJing(GetRefreshCost())) {
            return Utils::ShowTip(text::Get("tip_no_yeshuijing"));
        }
        _yeshuijing_lb->SetText(std::to_string(Crystals()));
        Refresh(false);
        // Counted after paying: at a count of 4 this refresh costs 30 and the next 35.
        DataControl::SetYSJRefreshTime(DataControl::GetYSJRefreshTime() + 1);
    }
    OnClickCloseConfirmDlg();
}

void YeShuiJingShopDlg::OnClickChangeYYQuickRefresh() {
    _is_quick_refresh = !_is_quick_refresh;
    _quick_refresh_inside->SetActive(_is_quick_refresh);
    DataControl::SetYYShopQuickRefresh(_is_quick_refresh);
}
