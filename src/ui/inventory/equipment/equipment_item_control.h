#pragma once

#include "items/equipment/equipment.h"
#include "ui/inventory/tiles/tile_actions.h"
#include "ui/inventory/tiles/tile_marks.h"

class ButtonState;
class EquipmentAttrSuit;
class EquipmentGemShow;
class Label;

// Where a piece is kept.
NAMED_ENUM(EquipmentItemType, Bag = 0, Hero = 1, Dock = 2);

// The card that shows one piece in full, with a button that depends on its role.
class EquipmentItemControl : public Component, public EquipmentMarks {
public:
    using Role = EquipmentItemBottomBtnType;
    // Narrow enough that the chooser's page holds the worn piece and two candidates side by side, each whole.
    static constexpr Vec2 kSize{736, 940};

    // Without a piece it shows an empty slot of `equip_type`. The hero and the slot are -1 when there are none.
    void Setup(std::shared_ptr<Equipment> equipment, eEquipmentType equip_type, Role showtype, EquipmentItemType type,
               int hero_index, int slot_index);
    void Refresh();
    void SetSelected(bool selected);
    // Who hears of a tap in the role `Select`.
    void SetNotifyTarget(std::function<void(std::shared_ptr<Equipment>)> target) { _notify_target = std::move(target); }

    const std::shared_ptr<Equipment>& GetCurEquipment() const { return _equipment; }
    EquipmentItemType GetFromType() const { return _type; }
    int GetHeroIndex() const { return _hero_index; }
    int GetSlotIndex() const { return _slot_index; }
    bool FromBagOrHero() const { return _type == EquipmentItemType::Bag; }

    // Stores the piece where it is kept, and redraws whatever shows it.
    void SaveCurrentEquipment();
    void OpenSlot();
    void ConfirmSell();
    // Closes whatever shows the card: its host hears of it through `_host_closing`.
    void OnCloseItemDetailDlg() { _host_closing.Emit(); }
    // For a host that offers the change among its own buttons.
    void HideChangeBtn();
    void SetBottomBtnEnable(bool enabled, const std::string& label);
    // The small socket and suit marks beside the picture.
    void CheckGemIcon();

    // The buttons, as a host's template may bind them.
    void OnClickBottomBtn();
    void OnClickSell();
    void OnClickLocked();
    void OnClickLevelUp();
    void OnClickBuy() { OnCloseItemDetailDlg(); }
    void OnClickEquip() { OnCloseItemDetailDlg(); }
    // The socket is opened and filled from the host, through the socket's row.
    void OnClickSlot() {}
    void OnClickOpenSlot() {}
    void OnClickSelect();
    void OnClickChange();
    void OnClickDrop();

    Signal<> _host_closing;
    Ref<EquipmentGemShow> _gem_attr;
    Ref<EquipmentAttrSuit> _suit_attr;

private:
    void OnCreate() override;
    void ShowRows();
    void ShowButtons();

    Role _show_type = Role::None;
    std::shared_ptr<Equipment> _equipment;
    EquipmentItemType _type = EquipmentItemType::Bag;
    int _hero_index = -1, _slot_index = -1;
    std::function<void(std::shared_ptr<Equipment>)> _notify_target;

    Ref<Sprite> _draw, _bg, _lock_state, _sell_mat_icon, _sell_mat_frame;
    Ref<Label> _name, _item_main_attr_name, _level, _weapon_spd, _sell_mat_count;
    Ref<Object> _lock_btn, _sell_btn, _detail_attr_parent;
    Ref<ButtonState> _bottom_btn;
};
