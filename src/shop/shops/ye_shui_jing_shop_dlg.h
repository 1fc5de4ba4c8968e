#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"
#include "shop/shops/refreshing_shop.h"

class Label;
class RewardItemControl;

// The night-crystal (YeShuiJing) shop of the eternal night: souls and pieces of quality 4 and 5 for crystals. One free
// refresh a trusted day; paid ones from 10 crystals, 5 more each time that day, at most 150. The one-time pack
// "328_yy" adds a soul and a quality-5 piece, also to a stock stored before it was bought.
class YeShuiJingShopDlg : public Singleton<YeShuiJingShopDlg, RefreshingShop> {
public:
    static constexpr const char* kPrefix = "ei_";

    YeShuiJingShopDlg();

    void ShowShop();
    // `remain_pre`: keep the stored stock and add the pack's extras to it.
    void Refresh(bool remain_pre);
    void SetShopItem(const std::vector<std::shared_ptr<ItemBase>>& items,
                     const std::vector<std::shared_ptr<MoHun>>& mohuns) override;
    void RefreshSellInfo();
    static int GetRefreshCost();

    void OnClickRefresh() override;
    void OnClickConfirmReset() override;
    void OnClickChangeYYQuickRefresh();

    // Whether the one-time pack is owned: set by the wiring.
    std::function<bool()> _got_yongye_liyu = [] { return false; };

    Ref<Object> _soul_row, _equip_row, _tip_unsold_taigu, _quick_refresh_inside;
    bool _is_quick_refresh = false;

private:
    void OnStart() override;
    void Build();
};
