#pragma once

#include "core/singleton.h"
#include "items/equipment/suit.h"
#include "platform/ui/view.h"

class ButtonState;
class EquipmentAttrSuit;
class EquipmentItemControl;
class Label;

// A suit's name and its two bonuses.
class SuitBonuses {
public:
    View Layout();
    // The bonuses beyond `lit_count` pieces are dimmed.
    void Show(eSuitType suit_type, int suit_count, int lit_count);

private:
    Ref<Label> _suit_name;
    std::vector<Ref<Label>> _descs;
};

class ShowSuitDlg : public Singleton<ShowSuitDlg> {
public:
    void ShowSuitAttr(eSuitType suit_type, int suit_count);
    void OnClickCloseSuitDlg() { _show_suit_dlg->SetActive(false); }

private:
    void OnCreate() override;

    Ref<Object> _show_suit_dlg;
    SuitBonuses _bonuses;
};

// Gives a piece a suit, for one yin-yang stone.
class SuitDlg : public Singleton<SuitDlg> {
public:
    // `hero_or_bag` is true for a worn piece.
    void ShowGetSuit(bool hero_or_bag, EquipmentItemControl& equipment);
    void OnSelectSuit(EquipmentAttrSuit& sel_suit);
    void OnClickConfirmSelectSuit();
    void OnClickGetSuit();
    void OnClickClose() { _dlg->SetActive(false); }

private:
    void OnCreate() override;
    void InitSuitAttr();

    Ref<Object> _dlg, _pre_suit_empty, _next_suit_empty, _suit_attr_p, _sel_suit_dlg;
    Ref<ButtonState> _getsuit_btn;
    Ref<EquipmentAttrSuit> _pre_suit, _ready_get_suit, _cur_sel_suit, _conrifm_sel_suit;
    SuitBonuses _bonuses;
    bool _hero_or_bag = false;
    Ref<EquipmentItemControl> _equipment;
};
