/*
 * Routes requests from talks to the shop dialogs and reports bought offers back to the cells that
 * showed them. The pop-ups send a plain Component, so MarkSold tests its type before it marks the
 * cell as sold out.
 */
#include "app/shops_wiring.h"

#include "shop/reward/reward_item_control.h"
#include "shop/shops/mist_shop_dlg.h"
#include "shop/shops/pedlar_dlg.h"
#include "shop/shops/shop_diamond_dlg.h"
#include "shop/shops/shop_dlg.h"
#include "shop/shops/ye_shui_jing_shop_dlg.h"
#include "story/even_ice_map_manager.h"
#include "story/talk_manager.h"
#include "ui/inventory/materials/single_mat_show.h"
#include "ui/inventory/souls/single_mo_hun_show.h"
#include "world/map/map_control.h"

namespace {

// The pop-ups tell of a purchase by the cell that offered it; the cell's own shop stores.
void MarkSold(Component* source) {
    // The cast gives null for a null source and for a component that is not a RewardItemControl,
    // so both are passed over.
    if (auto* cell = dynamic_cast<RewardItemControl*>(source)) cell->SetSoldout(true);
}

}  // namespace

void ConnectShops() {
    ShopDlg& gold = *ShopDlg::Instance();
    TalkManager& talk = *TalkManager::Instance();
    // One listener covers four shops, and each dialog is looked up when it is asked for.
    talk._facility_asked.Connect(gold, [](eFacility facility) {
        if (facility == eFacility::Shop) ShopDlg::Instance()->ShowShop();
        if (facility == eFacility::DiamondShop) ShopDiamondDlg::Instance()->ShowShop();
        if (facility == eFacility::MistShop) MistShopDlg::Instance()->ShowShop();
        if (facility == eFacility::YeShuiJingShop) YeShuiJingShopDlg::Instance()->ShowShop();
    });
    ShopEIDlg& pedlar = *ShopEIDlg::Instance();
    talk._evenice_shop_asked.Connect(pedlar, [&pedlar] { pedlar.ShowShop(); });
    // New items are tied to the trader's appearance, while the connection above only shows the
    // shop.
    MapControl::Instance()->_evenice_trader_appeared.Connect(pedlar, [&pedlar] { pedlar.ResetItems(); });

    YeShuiJingShopDlg::Instance()->_got_yongye_liyu = &EvenIceMapManager::IsGotYongYeLiYu;
    // The callback belongs to the class, not to one cell, so it holds a Ref and tests it first. A
    // missing or hidden shop gives false before IsQuickBuy is asked.
    RewardItemControl::quick_buy = [shop = Ref<ShopDlg>(&gold)] {
        return shop && shop->IsShowing() && shop->IsQuickBuy();
    };

    // This pop-up sends its source as a pointer and the soul pop-up sends a reference, so the two
    // need separate lambdas. Neither uses the coin type.
    SingleMatShow::Instance()->_offer_bought.Connect(gold, [](Component* source, eShopCoinType) { MarkSold(source); });
    SingleMoHunShow::Instance()->_offer_bought.Connect(gold,
                                                       [](Component& source, eShopCoinType) { MarkSold(&source); });
}
