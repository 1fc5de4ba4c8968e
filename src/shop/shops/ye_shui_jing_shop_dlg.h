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

// The night-crystal (YeShuiJing) shop of the eternal night: souls and pieces of quality 4 and 5 for crystals. One free
// refresh a trusted day; paid ones from 10 crystals, 5 more each time that day, at most 150. The one-time pack
// "328_yy" adds a soul and a quality-5 piece, also to a stock stored before it was bought.
class YeShuiJingShopDlg : public Singleton<YeShuiJingShopDlg> {
public:
    static constexpr const char* kPrefix = "ei_";

    void ShowShop();
    // `remain_pre`: keep the stored stock and add the pack's extras to it.
    void Refresh(bool remain_pre);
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
    void OnClickChangeYYQuickRefresh();

    // Whether the one-time pack is owned: set by the wiring.
    std::function<bool()> _got_yongye_liyu = [] { return false; };

    Ref<Object> _dlg, _soul_row, _equip_row, _confirm_reset_dlg, _refresh_lefttime_show, _free_refresh_show;
    Ref<Object> _tip_unsold_taigu, _quick_refresh_inside, _free_refresh_part, _cost_diamond_refresh_part;
    Ref<Label> _label_refresh_time, _reset_cost, _yeshuijing_lb;
    std::vector<Ref<RewardItemControl>> _items;
    shop_day::Countdown _refresh_time;
    bool _free_refresh = false;
    bool _is_quick_refresh = false;

private:
    void OnStart() override;
    void OnFixedStep() override;
    void Build();
};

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
