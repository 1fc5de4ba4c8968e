#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"

class ButtonState;
class ChooseEquipmentLvup;
class Label;

// Refining (TiLian): the epic attribute of a legendary moves onto a piece of the same family, for gold. The material
// comes from the bag, which loses it, or once a trusted day from a design of the collection book, which keeps it. The
// hammer, a legendary pike, refines any family and raises the level instead.
class ForgeTiLianDlg : public Singleton<ForgeTiLianDlg> {
public:
    static constexpr double kDaySeconds = 86'400;
    static constexpr int kTargetQuality = 4, kMaterialQuality = EquipmentData::kLegendary;

    ForgeTiLianDlg() { inst = this; }

    static const std::vector<eEquipmentType>& WeaponTypes();
    static const std::vector<eEquipmentType>& OffhandTypes();
    static const std::vector<eEquipmentType>& ArmorTypes();
    static const std::vector<eEquipmentType>& FamilyOf(eEquipmentType type);
    // year x 1000 + day of the year, of a trusted time.
    static int DayKey(int64_t seconds);
    static double GetCost(int result_level);
    // Stored as the last book use when there is no trusted clock: a clock that comes back later sets it right.
    static int64_t FarFuture();

    void OpenTiLian();
    void Reset();
    void OnClickClose();
    void ShowHelp();
    void OnClickCloseHelp();
    std::shared_ptr<Equipment> GetTargetEquipment() const;

    void ShowSelectType();
    void OnClickCancelType();
    void ShowSelectMatSource();
    void OnClickCancelSelectMatSource();
    void OnClickSelectWeapon();
    void OnClickSelectOffset();
    void OnClickSelectArmor();
    bool SelectWeapon(int quality, std::shared_ptr<Equipment> except_equip, bool from_bag_or_book, bool include_hammer);
    bool SelectOffset(int quality, std::shared_ptr<Equipment> except_equip, bool from_bag_or_book, bool include_hammer);
    bool SelectArmor(int quality, std::shared_ptr<Equipment> except_equip, bool from_bag_or_book, bool include_hammer);
    void OnClickSelectMatFromBag();
    void OnClickSelectMatFromBook();
    // The picker's choice: the target or the material, whichever is being chosen.
    void ConfirmChooseEquipment(std::shared_ptr<Equipment> equipment);

    void RefreshResult();
    // Refused with its tip, and nothing spent, when the gold is short, the book is not free or a chosen piece has
    // left the bag.
    void OnClickTiLian();
    void RefreshUseBook();
    void RefreshRefreshTime();

    Ref<ChooseEquipmentLvup> _target_equip, _mat_equip, _result_equip;
    bool _selecting_target_or_mat = true;
    // Where the material in its slot came from: true the bag, false the book.
    bool _mat_from_bag_or_book = true;
    double _refresh_time = 36'000;
    bool _can_use_book = false;
    Ref<Object> _dlg, _help_dlg, _choose_type_panel, _select_mat_source_panel;
    Ref<Object> _can_use_book_tip, _waiting_book_tip, _cost_group, _result_add_attr, _result_remove_attr;
    Ref<Label> _attr_change_tip, _lb_add_attr, _lb_remove_attr, _cost_gold, _label_refresh_time;
    Ref<ButtonState> _tilian_btn, _mat_from_bag_btn, _mat_from_book_btn;

private:
    void OnCreate() override;
    void OnFixedStep() override;
    void BuildPanels();
    bool SelectFamily(const std::vector<eEquipmentType>& types, int quality, std::shared_ptr<Equipment> except_equip,
                      bool from_bag_or_book, bool include_hammer);
    void OpenTargetPicker(const std::vector<eEquipmentType>& types);
    void ShowSuccess();

    // The source of the material picker that is open, until its choice arrives.
    bool _choosing_from_bag = true;
    double _cost = 0;
};
