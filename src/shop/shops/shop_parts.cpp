/*
 * Supplies the views and stock helpers from which the shop dialogs are put together. The view
 * parts bind the caller's Refs, by which the dialog later sets texts and shows or hides parts, so
 * those Refs must outlive the building of the page. FillOffers turns a stock into cells, and
 * ItemsOf and MoHunsOf turn the cells back into the two lists that are stored after a sale.
 */
#include "shop/shops/shop_parts.h"

#include "core/utils.h"
#include "items/equipment/equipment_generator.h"
#include "platform/base/random.h"
#include "shop/reward/reward_item_control.h"
#include "ui/theme/theme.h"

View shop_parts::Switch(std::string name, Words words, bool on, std::function<void()> flip, Ref<Object>& mark) {
    // The box's own state is dropped: `flip` lets the owner change its flag. The mark is found by
    // position, as the first child of the first child, so a change in how Toggle nests its parts
    // breaks this.
    return theme::Toggle(std::move(name), std::move(words), on, [flip](bool) { flip(); }).Then([&mark](Object& box) {
        mark = box.children().front()->children().front();
    });
}

View shop_parts::Balance(Picture currency, Ref<Label>& amount) {
    return theme::Counter(std::move(currency), theme::Value().Bind(amount)).Width(360);
}

View shop_parts::Offers(Ref<Object>& grid, int columns) {
    return theme::List(Grid(columns).Gap(20).Justify(Align::Centre).Name("shop_offers").Bind(grid), "ui_shop_empty");
}

View shop_parts::Countdown(Words caption, Ref<Label>& time) {
    return theme::Line(theme::Caption(std::move(caption)), theme::Value().Name("shop_countdown").Bind(time))
        .AlignItems(Align::Centre);
}

View shop_parts::OfferRow(Ref<Object>& row, const char* name) {
    return Row().Gap(theme::kSmallGap).Justify(Align::Centre).Name(name).Bind(row);
}

std::shared_ptr<ItemBase> shop_parts::Piece(int level, int quality, float ancient, int stream, float suit) {
    // At level 30 the piece is made for a level of 28 to 34.
    return EquipmentGenerator::GenerateEquipment(level + Random::Shared().Range(-2, 5), 2, 6, eEquipmentType::None, -1,
                                                 quality, ancient, stream, suit);
}

std::vector<Ref<RewardItemControl>> shop_parts::FillOffers(Object& grid,
                                                           const std::vector<std::shared_ptr<ItemBase>>& items,
                                                           const std::vector<std::shared_ptr<MoHun>>& mohuns,
                                                           eShopCoinType coin, std::function<void()> on_sold,
                                                           bool show_name) {
    Utils::ClearChildrenImmediate(grid);
    std::vector<Ref<RewardItemControl>> cells;
    const auto make = [&](auto&& shown) {
        // A null entry gets no cell and no number, so names run on from offer0 without a gap.
        if (!shown) return;
        auto& cell = grid.AddChild("offer" + std::to_string(cells.size())).Add<RewardItemControl>();
        cell.Setup(shown, show_name, true);
        cell.SetupToSell(coin);
        cell._on_sold = on_sold;
        cells.emplace_back(&cell);
    };
    for (const auto& soul : mohuns) make(soul);
    for (const auto& item : items) make(item);
    Utils::RefreshUIGrid(grid);
    return cells;
}

std::vector<std::shared_ptr<ItemBase>> shop_parts::ItemsOf(const std::vector<Ref<RewardItemControl>>& cells) {
    std::vector<std::shared_ptr<ItemBase>> items;
    for (const Ref<RewardItemControl>& cell : cells) {
        // Sold items are kept, since the list is stored with their flags; souls are left to
        // MoHunsOf.
        if (cell && cell->IsItem()) items.push_back(cell->GetItem());
    }
    return items;
}

std::vector<std::shared_ptr<MoHun>> shop_parts::MoHunsOf(const std::vector<Ref<RewardItemControl>>& cells) {
    std::vector<std::shared_ptr<MoHun>> souls;
    for (const Ref<RewardItemControl>& cell : cells) {
        if (cell && !cell->IsItem() && cell->GetMoHun()) souls.push_back(cell->GetMoHun());
    }
    return souls;
}
