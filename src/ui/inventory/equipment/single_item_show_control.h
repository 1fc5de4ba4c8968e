#pragma once

#include "core/singleton.h"
#include "ui/inventory/equipment/equipment_item_control.h"

// What the equipment pop-up hands on to the collection book, the crafts and the shops.
struct EquipmentLinks {
    using Piece = const std::shared_ptr<Equipment>&;

    Signal<Piece> _collecting;
    Signal<EquipmentItemControl&> _advancing;
    Signal<bool, Piece> _rerolling;  // true for a worn piece
};

// The pop-up that shows one piece, and cuts its socket and sets its gem.
class SingleItemShowControl : public Singleton<SingleItemShowControl>, public EquipmentLinks {
public:
    SingleItemShowControl() { inst = this; }

    void Show(std::shared_ptr<Equipment> equip, EquipmentItemBottomBtnType showtype, EquipmentItemType type,
              int hero_index = -1, int slot_index = -1, bool no_alpha = false);
    // After `Show`. `sold` lets the shop mark its offer sold out.
    void ShowAsShopItem(eShopCoinType coin_type, std::function<void()> sold);
    void RefreshShow();
    void ShowShine();
    void OnClickClose();

    void ShowOpenSlot();
    void ShowPlugGem();
    void PlugGem(std::shared_ptr<EquipMatItem> gem);
    void DropGem();
    static void ShowSuit(eSuitType suit_type, bool show_hero_suit_count);

    Ref<EquipmentItemControl> _equip_control;
    Ref<Object> _confirm_sell_taigu;

private:
    void OnCreate() override;
    void BuildQuestions();
    Equipment& piece() const { return *_equip_control->GetCurEquipment(); }
    bool worn() const { return _showtype == EquipmentItemBottomBtnType::Change; }
    void OnClickBuy();
    void OnClickQiangHua();

    void HidePlugGem();
    // Pays to move the gem from the socket to the bag.
    bool BuyGemBack();
    void ShowGemCost(Label& label) const;
    void DoPlugGem();
    void SetCurrentGem(int gem_info);

    EquipmentItemBottomBtnType _showtype = EquipmentItemBottomBtnType::None;
    eShopCoinType _coin_type = eShopCoinType::Gold;
    std::function<void()> _sold;
    std::shared_ptr<EquipMatItem> _cur_plug_gem;

    Ref<Object> _single_item_show_dlg, _shine, _tulu_tip, _sell_part, _xilian_part, _xilian_sel_btn, _qianghua_btns;
    Ref<Object> _open_slot_confirm_dlg, _confirm_drop_dlg, _confirm_replace_dlg;
    Ref<Object> _plug_gem_panel, _plug_cur_gem, _choose_gem_p;
    Ref<Sprite> _sell_icon;
    Ref<Label> _sell_value, _dakong_label, _lb_drop_cost, _lb_drop_replace_cost;
    Ref<ButtonState> _buy_btn, _dakong_btn;
};
