#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"
#include "shop/shops/refreshing_shop.h"

// The diamond shop: six souls and six pieces of quality 4 or 5. A trusted day brings a free refresh and makes paid
// refreshes cheap again: 10 diamonds, 5 more for each one that day, at most 100.
class ShopDiamondDlg : public Singleton<ShopDiamondDlg, RefreshingShop> {
public:
    static constexpr const char* kPrefix = "dia_";

    ShopDiamondDlg();

    void ShowShop();
    void Refresh();
    void SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                     const std::vector<std::shared_ptr<MoHun>>& mohuns) override;
    void RefreshSellInfo();
    static int GetRefreshCost();

    void OnClickRefresh() override;
    void OnClickConfirmReset() override;

    static std::vector<std::shared_ptr<MoHun>> MakeSouls();
    static std::vector<std::shared_ptr<ItemBase>> MakeEquipment(int avg_level);

    Ref<Object> _shop_item_p;

private:
    void Build();
};
