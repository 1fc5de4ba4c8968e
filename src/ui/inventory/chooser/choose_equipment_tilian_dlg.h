#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "platform/base/named_enum.h"

class ChooseEquipType;
class EquipMatItem;
class EquipmentItemControl;
class Label;
class ScrollView;
class Sprite;

// The refine dialog's pickers. The refine picker offers the bag's pieces of some types, or the designs of the
// collection book, with a chip for each kind; the chosen piece goes to the refine dialog.
class ChooseEquipmentTiLianDlg : public Singleton<ChooseEquipmentTiLianDlg> {
public:
    using Equipments = std::vector<std::shared_ptr<Equipment>>;

    ChooseEquipmentTiLianDlg() { inst = this; }

    // False, with the tip "tip_no_equip_clear", when nothing fits; then nothing opens.
    bool ShowSelectEquipmentDlg(const std::vector<eEquipmentType>& equip_types, bool popup_dlg, int quality_require,
                                std::shared_ptr<Equipment> except_equip, bool from_tulu, bool include_hammer);
    // The offer for those types under the conditions of the last opening, in the bag's order.
    Equipments FindTargetEquipment(const std::vector<eEquipmentType>& equip_types) const;
    void OnChooseEquipType(const ChooseEquipType& chip) { OnEquipTypeChoosed(chip); }
    void NotifySelect(std::shared_ptr<Equipment> equipment) { OnSelectEquipment(std::move(equipment)); }
    void OnClickCloseDlg();
    bool IsShown() const;

    int _quality_require = 0;
    std::shared_ptr<Equipment> _except_equip;
    bool _from_tulu = false;
    bool _include_hammer = true;
    std::vector<Ref<EquipmentItemControl>> _choose_equips;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnEquipTypeChoosed(const ChooseEquipType& chip);
    void OnSelectEquipment(std::shared_ptr<Equipment> equipment);
    void MakeCards(int from, int to);

    Ref<Object> _equipment_select_dlg, _equipment_select_parent, _equiptype_sel_p;
    Ref<ScrollView> _candidates_scroll;
    Equipments _candidates;
    std::vector<Ref<Object>> _candidate_places;
    int _made_cards = 0;
};

// The role of a refine slot.
NAMED_ENUM(eChooseEquipTiLianType, Target = 0, Material = 1, Result = 2);

// One of the three slots of the refine dialog: it shows its piece and starts the choice for it.
class ChooseEquipmentLvup : public Component {
public:
    explicit ChooseEquipmentLvup(eChooseEquipTiLianType tilian_type = eChooseEquipTiLianType::Target)
        : _tilian_type(tilian_type) {}

    void Setup(std::shared_ptr<Equipment> equipment);
    void ClearSelect();
    void RefreshState();
    const std::shared_ptr<Equipment>& GetEquipment() const { return _equipment; }
    // Green when the result is a level above the target.
    void SetLevelUped(bool level_uped);
    void OnClickSlot();
    void OnClickRemove();

    eChooseEquipTiLianType _tilian_type;
    std::shared_ptr<Equipment> _equipment;
    Ref<Sprite> _draw, _bg, _icon_bg, _gem_icon;
    Ref<Label> _name, _lv;
    Ref<Object> _remove_btn, _yuangu_sign, _taigu_sign, _suit_icon, _shine;

private:
    void OnCreate() override;
    Picture IconDefault() const;
    const char* NameDefault() const;
};

// One row of the equipment pop-up's gem panel: the socket's gem with a button to take it out, or a gem stack of the
// bag with a button to set it.
class ChooseGemControl : public Component {
public:
    // `drop_or_plug` true: the socket's gem (none for an empty socket); false: a stack of `count`.
    // `socket_type` is the type of the piece whose socket it is.
    void Setup(std::shared_ptr<EquipMatItem> gem, int count, bool drop_or_plug, eEquipmentType socket_type);
    void OnClickSelected();

    std::shared_ptr<EquipMatItem> _gem;
    bool _drop_or_plug = false;
    Ref<Sprite> _icon, _bg;
    Ref<Label> _name, _desc, _count_lb, _right_btn_lb;
    Ref<Object> _button;

private:
    void OnCreate() override;
};

// A level-up picker over the bag's pieces of some types, which no screen opens yet: a choice only marks its card.
class ChooseEquipmentLvupDlg : public Singleton<ChooseEquipmentLvupDlg> {
public:
    // False, with a tip, when there is neither a worn piece nor anything to offer.
    bool ShowSelectEquipmentDlg(const std::vector<eEquipmentType>& equip_types, std::shared_ptr<Equipment> cur_equp,
                                bool popup_dlg);
    void OnSelectEquipment(const std::shared_ptr<Equipment>& equipment);
    void OnClickCloseDlg();

    std::vector<Ref<EquipmentItemControl>> _choose_equips;
    int _slot_index = -1;

private:
    void OnCreate() override;

    Ref<Object> _equipment_select_dlg, _equipment_select_parent;
};
