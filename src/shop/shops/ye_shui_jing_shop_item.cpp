/*
 * Builds the cell of one fixed offer and opens the purchase prompt for it. Creation binds the
 * labels and both tiles that SetupAsItem switches between, so that call has to come after it. A
 * tap on the card or on its cover passes the offer number and price to MistShopSingleItemDlg.
 */
#include "shop/shops/ye_shui_jing_shop_item.h"

#include <string>

#include "items/materials/equip_mat_item.h"
#include "platform/text/text.h"
#include "platform/ui/widgets/label.h"
#include "shop/reward/reward_item_control.h"
#include "shop/shops/mist_shop_dlg.h"
#include "ui/inventory/tiles/bag_item_control.h"
#include "ui/inventory/tiles/mo_hun_item_control.h"
#include "ui/theme/theme.h"

void YeShuiJingShopItem::OnCreate() {
    const View price =
        theme::Price(theme::DiamondIcon(), theme::Value(Verbatim(std::to_string(_price))).Bind(_lb_price));
    const View soldout = SoldOutCover(_sold_out).Name("soldout");
    // The tiles show the goods; a tap anywhere on the cell asks before buying, so the cover above them takes it.
    const View tile = Stack(View::Of<BagItemControl>().Bind(_item), View::Of<MoHunItemControl>().Hidden().Bind(_mohun),
                            soldout, Stack().Cover().OnClick([this] { OnClicked(); }))
                          .Size(228)
                          .Add(Icon(Picture("Theme/Ring"), 228).Tint(theme::kGold).Bind(_lv));
    // The offer number goes into the card's name: offer 3 is built as "ysj_offer3".
    theme::Card("ysj_offer" + std::to_string(_index), [this] { OnClicked(); })
        .Add(Column(tile, theme::Body().TextAlign(Align::Centre).Bind(_lb_name), Row(price).Justify(Align::Centre),
                    theme::Caption().TextAlign(Align::Centre).OneLine().Bind(_left_buy_time))
                 .AlignItems(Align::Centre)
                 .Gap(8)
                 .Width(440))
        .BuildInto(object());
}

// The soul tile already starts hidden; switching it off here as well lets a cell that showed a
// soul turn to a material.
void YeShuiJingShopItem::SetupAsItem(std::shared_ptr<EquipMatItem> item) {
    _mohun->object().SetActive(false);
    _item->object().SetActive(true);
    _item->Setup(std::move(item), EquipmentItemBottomBtnType::Buy);
}

void YeShuiJingShopItem::OnClicked() {
    MistShopSingleItemDlg::Instance()->Show(_index, _price);
}
