#pragma once

#include "core/singleton.h"
#include "items/item_base.h"
#include "items/souls/mo_hun.h"
#include "platform/base/signal.h"
#include "platform/ui/view.h"

class ButtonState;
class ChooseHunZhuControl;
class EquipMatItem;
class Label;
class MoHunItemControl;
class MoHunSelfChoose;
class Sprite;

// The pop-up of one soul, where it is fed, given a gem, sold or bought.
class SingleMoHunShow : public Singleton<SingleMoHunShow> {
public:
    // For the shops: the offer of that cell has been paid for.
    Signal<Component&, eShopCoinType> _offer_bought;
    // For the sign-in calendar, whose reward the player picks.
    Signal<eMoHunType> _kind_chosen;
    Signal<MoHunSelfChoose&> _cell_selected;

    // `from_hero_or_bag` is true for the soul that the current hero wears.
    void Show(std::shared_ptr<MoHun> item, eMoHunDetailShowType show_type, bool from_hero_or_bag, bool shine);
    void OnClickClose();

    // Feeding. Off centre, the button makes room for the one that changes a hero's soul.
    void SetAsFeed(bool in_center);
    void OnClickChooseMaterial();
    void SetMaterial(std::shared_ptr<MoHun> material);
    void OnClickFeed();
    void OnClickChoose();

    // Buying and selling. `item_source` is the shop's cell.
    void ShowAsShopItem(eShopCoinType coin_type, Component* item_source);
    void OnClickBuy();
    void ShowConfirmSellMoHun();
    void OnClickConfirmSellMoHun();
    void OnClickCancelSellMoHun();

    // The socket (single_mo_hun_show_gems.cpp)
    void ShowPlugHunZhu();
    void PlugHunZhu(std::shared_ptr<EquipMatItem> stack);
    void OnClickConfirmReplaceDirect();
    void OnClickConfirmDropAndReplace();
    void OnClickCloseConfirmReplaceDlg();
    void DropHunZhu(std::shared_ptr<EquipMatItem> gem);
    void OnClickConfirmDrop();
    void OnClickCloseConfirmDropDlg();

    Ref<Object> _dlg, _shine, _confirm_sell_mohun_dlg;
    Ref<MoHunItemControl> _mohun;

    Ref<Object> _sell_part, _feed_part, _change_btn;
    Ref<Sprite> _sell_icon, _mat_mohun_icon;
    Ref<Label> _sell_value, _lb_feed_btn, _lb_mocao_count, _lb_starup_need;
    Ref<ButtonState> _buy_btn, _feed_btn;

    Ref<Object> _plug_hunzhu_panel, _choose_hunzhu_p, _choose_hunzhu_empty_tip;
    Ref<ChooseHunZhuControl> _plug_cur_hunzhu;
    Template _choose_hunzhu_obj;
    Ref<Object> _confirm_drop_dlg, _confirm_replace_dlg;
    Ref<Label> _lb_drop_cost, _lb_drop_replace_cost;

private:
    void OnCreate() override;
    View FeedPart();
    View GemPanel();
    void BuildGemConfirmations();

    // Null while the card is blank.
    MoHun* soul() const;
    void StoreSoul();
    void RefreshFeedInfo();
    void RefreshStarUpPreview();
    bool ConsumeMoCao();
    bool ConsumeMaterial();
    void ShowShine();

    void HidePlugHunZhu();
    bool DoPlugHunZhu();
    void DoDrop();
    bool SetCurrentHunZhu(int code);

    bool _from_hero_or_bag = false;
    bool _feed_in_center = true;
    eShopCoinType _coin_type = eShopCoinType::YeShuiJing;
    Ref<Component> _item_source;
    std::shared_ptr<MoHun> _material_mohun;
    std::shared_ptr<EquipMatItem> _cur_drop_hunzhu, _cur_plug_hunzhu;
};
