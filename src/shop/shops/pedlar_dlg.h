#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/item_base.h"
#include "platform/ui/view.h"

class Label;
class RewardItemControl;

// The pedlar of the eternal night: sixteen offers, the first eight for gold and the rest for diamonds. Nothing is
// stored; the stock lasts until the map brings the pedlar again or the scene is loaded anew.
class ShopEIDlg : public Singleton<ShopEIDlg> {
public:
    static constexpr int kOffers = 16;

    void ShowShop();
    void ResetItems() { _force_refresh = true; }
    void Refresh();
    void SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items);
    void RefreshSellInfo();
    void OnClickClose();

    static std::vector<std::shared_ptr<ItemBase>> MakeStock(int avg_level);

    Ref<Object> _dlg, _gold_row, _diamond_row;
    Ref<Label> _gold_lb, _diamond_lb;
    std::vector<Ref<RewardItemControl>> _items;
    bool _force_refresh = false;

private:
    void Build();
};
