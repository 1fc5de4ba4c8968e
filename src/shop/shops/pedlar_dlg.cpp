/*
 * Runs a shop with a random stock, one half for gold and the other for diamonds. ShowShop keeps
 * the stock between openings and draws a new one through Refresh when there is none or
 * `_force_refresh` is set. MakeStock lists the gold half first and SetShopItem splits the list in
 * the middle, so the two must agree. RefreshSellInfo redraws prices and balances, on opening and
 * after a sale.
 */
#include "shop/shops/pedlar_dlg.h"

#include "core/data_control.h"
#include "core/utils.h"
#include "items/equipment/gem.h"
#include "items/materials/equip_mat_item.h"
#include "platform/base/random.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/shop_parts.h"
#include "ui/inventory/equipment/single_item_show_control.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/theme/theme.h"

using enum eEquipMatItemType;

std::vector<std::shared_ptr<ItemBase>> ShopEIDlg::MakeStock(int level) {
    Random& random = Random::Shared();
    std::vector<std::shared_ptr<ItemBase>> stock;
    // Each pass adds eight goods: a rune stack, a QianNengShi stack, two gem stacks and four
    // pieces, sixteen in all. SetShopItem cuts the list at 8, so the first pass is sold for gold
    // and the second, with its higher additions, for diamonds. Both passes must add the same
    // number.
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
            stock.push_back(shop_parts::Piece(level, quality, 0.5f + 0.1f * tier, 0, 15 + 10 * tier));
        }
    }
    return stock;
}

void ShopEIDlg::Build() {
    const View rows = theme::Well().Add(
        theme::Line(theme::Heading("ui_shop_for_gold").Grow(), shop_parts::Balance(theme::GoldIcon(), _gold_lb)),
        shop_parts::OfferRow(_gold_row, "pedlar_gold"),
        theme::Line(theme::Heading("ui_shop_for_diamonds").Grow(),
                    shop_parts::Balance(theme::DiamondIcon(), _diamond_lb)),
        shop_parts::OfferRow(_diamond_row, "pedlar_diamonds"));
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
    // Runs even when the stock is kept, because the balances may have changed while the shop was
    // closed.
    RefreshSellInfo();
}

void ShopEIDlg::Refresh() {
    // The detail pop-ups are closed first, since they may still show an old offer with its buy
    // action.
    SingleItemShowControl::Instance()->OnClickClose();
    SingleMatShow::Instance()->OnClickClose();
    SetShopItem(MakeStock(DataControl::Instance()->GetHeroAvgLevel()));
}

void ShopEIDlg::SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items) {
    if (!_dlg) Build();
    // With an odd count the extra item goes to the diamonds: 5 / 2 = 2 leaves three there.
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
        // Each cell is priced again in the currency it already has, which recolours what the
        // player can no longer pay.
        if (cell) cell->SetupToSell(cell->coin_type());
    }
    if (_gold_lb) _gold_lb->SetText(Utils::GetNumberStr(DataControl::Instance()->GetGold()));
    if (_diamond_lb) _diamond_lb->SetText(std::to_string(DataControl::Instance()->GetDiamond()));
}

void ShopEIDlg::OnClickClose() {
    if (_dlg) _dlg->SetActive(false);
}
