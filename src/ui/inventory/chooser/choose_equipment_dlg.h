#pragma once

#include "core/singleton.h"
#include "items/char_type.h"
#include "items/equipment/equipment.h"

class ChooseEquipAttrType;
class EquipmentItemControl;
class Label;
class ScrollView;

// Puts a piece from the bag on the hero of the hero screen, swaps it for the worn one, or takes that off.
class ChooseEquipmentDlg : public Singleton<ChooseEquipmentDlg> {
public:
    using Equipments = std::vector<std::shared_ptr<Equipment>>;

    ChooseEquipmentDlg() { inst = this; }

    // False, with a tip, when the slot is empty and nothing in the bag fits it.
    bool ShowSelectEquipmentDlg(int slot_index, std::shared_ptr<Equipment> cur_equp, bool popup_dlg,
                                eCharType main_attr);
    // The best first.
    Equipments GetEquipmentBySP(eEquipmentChooseSP equip_sp) const;
    // A candidate's card was chosen.
    void NotifySelect(std::shared_ptr<Equipment> equipment) { OnSelectEquipment(std::move(equipment)); }
    void OnSelectEquipment(std::shared_ptr<Equipment> equipment);
    void DropCurrentEquipment();
    void OnClickCloseDlg();

private:
    void OnCreate() override;
    void OnFrame() override;
    void MakeChips();
    // For the candidates from `from` up to `to`, those that have none yet.
    void MakeCards(int from, int to);
    void OnChooseEquipSP(const ChooseEquipAttrType& chip);

    Ref<Object> _equipment_select_dlg, _equipment_select_parent, _equiptype_sel_p, _empty_show;
    Ref<Label> _sel_equip_title, _empty_show_content;
    Ref<EquipmentItemControl> _cur_equipment;
    Equipments _all_equip_list;
    // Those of the chosen chip. Only those near the view have cards.
    Equipments _candidates;
    std::vector<Ref<Object>> _candidate_places;
    int _made_cards = 0;
    Ref<ScrollView> _candidates_scroll;
    std::shared_ptr<Equipment> _orig_equipment;
    int _slot_index = 0;
    eEquipmentAttrType _hero_main_attr = eEquipmentAttrType::Attr_Str;
};
