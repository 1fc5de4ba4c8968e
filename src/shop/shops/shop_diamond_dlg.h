#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"
#include "shop/shops/shop_day.h"

class Label;
class RewardItemControl;

// The diamond shop: six souls and six pieces of quality 4 or 5. A trusted day brings a free refresh and makes paid
// refreshes cheap again: 10 diamonds, 5 more for each one that day, at most 100.
class ShopDiamondDlg : public Singleton<ShopDiamondDlg> {
public:
    static constexpr const char* kPrefix = "dia_";

    void ShowShop();
    void Refresh();
    void SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                     const std::vector<std::shared_ptr<MoHun>>& mohuns);
    void RefreshSellInfo();
    void SaveItemSoldout();
    void RefreshRefreshTime();
    static int GetRefreshCost();

    void OnClickRefresh();
    void OnClickConfirmReset();
    void OnClickCloseConfirmDlg();
    void OnClickClose();

    static std::vector<std::shared_ptr<MoHun>> MakeSouls();
    static std::vector<std::shared_ptr<ItemBase>> MakeEquipment(int avg_level);

    Ref<Object> _dlg, _shop_item_p, _confirm_reset_dlg, _refresh_lefttime_show, _free_refresh_show;
    Ref<Object> _free_refresh_part, _cost_diamond_refresh_part;
    Ref<Label> _label_refresh_time, _reset_cost, _yeshuijing_lb;
    std::vector<Ref<RewardItemControl>> _items;
    shop_day::Countdown _refresh_time;
    bool _free_refresh = false;

private:
    void OnFixedStep() override;
    void Build();
};
