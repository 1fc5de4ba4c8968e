/*
 * Sells souls and equipment for diamonds on top of RefreshingShop's day and price. ShowShop builds
 * the page once, starts the day, then shows the stored stock or makes a new one. A refresh goes
 * from OnClickRefresh through the question to OnClickConfirmReset, which takes the price if one is
 * due and calls Refresh; that ends in SetShopItem by way of Restock. A sale runs the callback
 * given to the cells, which stores the stock with its sold flags and redraws prices and purse.
 */
#include "shop/shops/shop_diamond_dlg.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "platform/base/random.h"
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
        // Range leaves out its upper end, so this draws 4 or 5.
        const int quality = random.Range(4, 6);
        pieces.push_back(shop_parts::Piece(level, quality, 0.35f, 0, 0));
    }
    return pieces;
}

namespace {

const RefreshingShop::Records kRecords{ShopDiamondDlg::kPrefix,
                                       &DataControl::GetLastRefreshDiamondShopTime,
                                       &DataControl::SetLastRefreshDiamondShopTime,
                                       &DataControl::GetDiamondRefreshTime,
                                       &DataControl::SetDiamondRefreshTime,
                                       100};

}  // namespace

ShopDiamondDlg::ShopDiamondDlg() : Singleton(kRecords) {}

int ShopDiamondDlg::GetRefreshCost() {
    return RefreshCost(kRecords);
}

void ShopDiamondDlg::Build() {
    using namespace shop_parts;
    theme::Page(
        "shop_diamond", "ui_shop_diamond_title", [this] { OnClickClose(); },
        Row(theme::Paragraph("ui_shop_diamond_help").Grow(), Balance(theme::DiamondIcon(), _yeshuijing_lb))
            .Gap(theme::kGap),
        Offers(_shop_item_p, 6),
        theme::Line(Spacer(), NextFree(), FreeMark(), RefreshButton("shop_diamond_refresh")).AlignItems(Align::Centre))
        .Bind(_dlg)
        .Build(Canvas::Layer(CanvasLayer::Dialogs));
    _confirm_reset_dlg = &theme::Dialog(
                              "shop_diamond_confirm", "ui_shop_refresh", [this] { OnClickCloseConfirmDlg(); },
                              FreeAsk(), PaidAsk(theme::DiamondIcon()), AskButtons("shop_diamond_confirm"))
                              .Build(Canvas::Layer(CanvasLayer::Dialogs));
}

void ShopDiamondDlg::ShowShop() {
    if (!_dlg) Build();
    Utils::PopupDialog(*_dlg);
    // Needs the labels bound by Build, and must come before Refresh, which uses up the free
    // refresh that this may grant.
    StartDay();
    const auto items = DataControl::GetShopItems(kPrefix);
    // A first stock counts as the day's refresh: Refresh clears `_free_refresh` and stamps the
    // day.
    if (items.empty()) return Refresh();
    SetShopItem(items, DataControl::GetShopMoHuns(kPrefix));
}

void ShopDiamondDlg::Refresh() {
    // Lowered before Restock, whose last step shows the mark or the countdown by this flag.
    _free_refresh = false;
    const auto souls = MakeSouls();
    Restock(MakeEquipment(DataControl::Instance()->GetHeroAvgLevel()), souls);
}

void ShopDiamondDlg::SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                                 const std::vector<std::shared_ptr<MoHun>>& mohuns) {
    if (!_dlg) Build();
    _items = shop_parts::FillOffers(
        *_shop_item_p, items, mohuns, eShopCoinType::Diamond,
        [this] {
            // Saved at each sale, so that a sold offer is still sold when the shop is opened
            // again.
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

void ShopDiamondDlg::OnClickRefresh() {
    AskRefresh();
    Utils::PopupDialog(*_confirm_reset_dlg);
}

void ShopDiamondDlg::OnClickConfirmReset() {
    if (_free_refresh) {
        Refresh();
        // The day's count starts over, so the next paid refresh costs 10.
        DataControl::SetDiamondRefreshTime(0);
    } else {
        const int cost = GetRefreshCost();
        DataControl& data = *DataControl::Instance();
        // On failure the stock and the count stay as they were, and the question stays open.
        if (data.GetDiamond() < cost || !data.AddDiamond(-cost)) return Utils::ShowTip(text::Get("tip_no_diamond"));
        Refresh();
        // Raised after the price was taken: with a count of 3 this refresh costs 25 and the next
        // 30.
        DataControl::SetDiamondRefreshTime(DataControl::GetDiamondRefreshTime() + 1);
    }
    RefreshSellInfo();
    OnClickCloseConfirmDlg();
}
