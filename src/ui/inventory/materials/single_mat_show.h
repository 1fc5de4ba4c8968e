#pragma once

#include "core/singleton.h"
#include "items/materials/equip_mat_item.h"
#include "platform/ui/view.h"
#include "ui/inventory/tiles/tile_actions.h"

class ButtonState;
class HunZhuUI;
class Label;
class Sprite;

// The pop-up of one material stack, where it is used, sold, chosen or bought.
class SingleMatShow : public Singleton<SingleMatShow> {
public:
    // For the shops: an offer has been paid for. Its cell may be null.
    Signal<Component*, eShopCoinType> _offer_bought;
    // For the hero chooser, which spends the scroll and closes this pop-up.
    Signal<> _skill_reset_asked;
    // For the cactus buff.
    Signal<> _auto_use_changed;
    // For soul refining: the gem to upgrade.
    Signal<const std::shared_ptr<EquipMatItem>&> _hunzhu_chosen;

    void Show(std::shared_ptr<EquipMatItem> item, EquipmentItemBottomBtnType show_type);
    void ShowShine();
    void OnClickClose();

    // Buying. `item_source` is the shop's cell.
    void ShowAsShopItem(eShopCoinType coin_type, Component* item_source);
    static void BuyItem(const EquipMatItem& item, eShopCoinType coin_type, Component* item_source);
    void OnClickBuy();

    // Using.
    void OnClickUse();
    void OnClickSwitchAutoUse();
    void RefreshAutoUseCheck();
    void OnClickChooseUpHunZhu();

    // Selling.
    void OnClickSell();
    void OnClickAddCount() { SetSellCount(_sell_count + 1); }
    void OnClickSubCount() { SetSellCount(_sell_count - 1); }
    void OnClickMaxCount() { SetSellCount(_item->_count); }
    void OnClickMinCount() { SetSellCount(1); }
    void RefreshSellInfo();
    void OnClickConfirmSell();
    void OnClickCancelSell();

    Ref<Object> _dlg, _shine, _sell_count_dlg;
    Ref<Sprite> _icon, _icon_frame, _sell_icon;
    Ref<Label> _count, _name, _desc, _suit_zhuanshu;
    Ref<HunZhuUI> _hunzhu_ui;
    Ref<Object> _use_part, _use_btn, _use_btn_use_part, _use_btn_autouse_part, _auto_use_check;
    Ref<Object> _sellto_part, _sellto_btn, _sell_part, _choose_up_hunzhu_part;
    Ref<Label> _sellto_value, _sell_value, _lb_sell_count, _lb_sell_gold;
    Ref<ButtonState> _buy_btn;

private:
    void OnCreate() override;
    View Actions();
    void BuildSellCountDialog();
    void ShowDetails();
    void SetSellCount(int count);

    std::shared_ptr<EquipMatItem> _item;
    bool _is_auto_use = true;
    eShopCoinType _coin_type = eShopCoinType::Gold;
    Ref<Component> _item_source;
    int _sell_count = 1;
};
