#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/item_base.h"
#include "platform/ui/view.h"
#include "shop/shops/shop_day.h"

class Label;
class RewardItemControl;

// The gold shop: sixteen offers for gold, scaled to the heroes' average level. Its stock is stored, so that sold offers
// stay sold; it is made anew on the first opening of a trusted day, when its countdown runs out while open, and for a
// price. Quick buy takes a material at a tap; quick refresh skips the question.
class ShopDlg : public Singleton<ShopDlg> {
public:
    static constexpr int kOffers = 16;

    void ShowShop();
    void Refresh();
    void SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items);
    void RefreshSellInfo();
    void SaveItemSoldout();
    void RefreshRefreshTime();

    bool IsShowing() const;
    bool IsQuickBuy() const { return _is_quick_buy; }
    bool IsQuickRefresh() const { return _is_quick_refresh; }

    void OnClickRefresh();
    void OnClickConfirmReset();
    void OnClickCloseConfirmDlg();
    void OnClickClose();
    void OnClickChangeQuickBuy();
    void OnClickChangeQuickRefresh();

    // The rules, apart from the dialog. L is the heroes' average level.
    static std::vector<std::shared_ptr<ItemBase>> MakeStock(int avg_level);
    static int64_t RefreshCost(int avg_level) { return avg_level / 10 * 500 + 1000; }

    Ref<Object> _dlg, _shop_item_p, _confirm_reset_dlg, _quick_buy_inside, _quick_refresh_inside;
    Ref<Label> _label_refresh_time, _reset_cost, _gold_lb;
    std::vector<Ref<RewardItemControl>> _items;
    shop_day::Countdown _refresh_time;
    int64_t _cost_coin = 1000;

private:
    void OnStart() override;
    void OnFixedStep() override;
    void Build();

    bool _is_quick_buy = false, _is_quick_refresh = false;
};
