#pragma once

#include <array>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "items/souls/mo_hun.h"
#include "platform/ui/view.h"
#include "shop/shops/shop_day.h"

class Label;
class Sprite;

// One of the mist shop's eight packs: how often it can still be bought today.
class MistShopItem : public Component {
public:
    MistShopItem(int index, int price, int max_left_time)
        : _index(index), _price(price), _max_left_time(max_left_time), _cur_left_time(max_left_time) {}

    // -1 stands for the day's full count. An unlimited offer (a negative maximum) shows no count.
    void SetLeftTime(int left_time);
    void OnClicked();

    int _index;
    int _price;
    int _max_left_time;
    int _cur_left_time;
    Ref<Label> _lb_price, _left_buy_time, _lb_name;
    Ref<Object> _sold_out, _lv;

private:
    void OnCreate() override;
};

// The mist shop: eight fixed packs for diamonds, each a few times a trusted day. Only the purchases left are stored.
class MistShopDlg : public Singleton<MistShopDlg> {
public:
    static constexpr int kOffers = 8;

    void ShowShop();
    // The daily reset: every pack full again.
    void Refresh();
    void RefreshSellInfo(const std::vector<int>& left_times);
    // Pays and grants pack `index`. The delay before the confirmation closes, or -1 when nothing was bought.
    float BuyItem(int index);
    void RefreshRefreshTime();
    void OnClickClose();

    // The packs' goods, apart from the dialog.
    static std::vector<std::shared_ptr<Equipment>> MakeEquipmentPack(int offer);
    static eMoHunType DrawSoulType();

    Ref<Object> _dlg;
    std::vector<Ref<MistShopItem>> _items;
    shop_day::Countdown _refresh_time;
    Ref<Label> _label_refresh_time, _diamond_lb;
    bool _start_refresh = false;

private:
    void OnFixedStep() override;
    void Build();
    void StoreState();
    void Grant(int index);
};

// Asks before a pack is bought. The offer cells of the night-crystal counter use it as well.
class MistShopSingleItemDlg : public Singleton<MistShopSingleItemDlg> {
public:
    void Show(int index, int price);
    void OnClickBuy();
    void OnClickClose();

    Ref<Object> _dlg;
    Ref<Label> _lb_price, _lb_name, _lb_desc;
    std::vector<Ref<Object>> _icons;
    int _cur_index = 0;

private:
    void Build();
};
