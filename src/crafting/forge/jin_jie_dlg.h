#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/equipment/equipment.h"
#include "ui/inventory/equipment/equipment_item_control.h"

class ButtonState;
class Label;
class Sprite;

// Advancement (JinJie): a level for one YiShiYunTie, and past the highest level a forge level for YuanGuYuShi.
class JinJieDlg : public Singleton<JinJieDlg> {
public:
    // `equipment` is the card of the pop-up that asked, which is redrawn after each step.
    void ShowJinJie(EquipmentItemControl& equipment);
    void ShowJinJie(std::shared_ptr<Equipment> equipment, EquipmentItemType from_type, int hero_index, int slot_index);
    static int GetJinJieCost(const EquipmentData& equip, bool lv_or_forge_lv);
    static std::shared_ptr<Equipment> GetJinJieEquipment(const Equipment& equip_orig);
    // The material that the next step takes.
    static eEquipMatItemType CostMaterial(const EquipmentData& equip);
    void Refresh();
    void OnClickJinJie();
    void OnClickClose();
    void OnClickShowHelp();
    void OnClickCloseHelp();
    void ShowShine();

    const std::shared_ptr<Equipment>& piece() const { return _equipment_orig; }
    const std::shared_ptr<Equipment>& preview() const { return _equipment_result; }

private:
    void OnCreate() override;
    Routine Flash(Ref<Object> shine);

    Ref<Object> _dlg, _jinjie_help, _shine_orig, _shine_result;
    Ref<EquipmentItemControl> _equip_orig, _equip_result;
    Ref<EquipmentItemControl> _asked_by;
    std::shared_ptr<Equipment> _equipment_orig, _equipment_result;
    EquipmentItemType _from_type = EquipmentItemType::Bag;
    int _hero_index = -1, _slot_index = -1;
    Ref<Label> _jinjine_btn_lb, _jinjie_cost, _yushi_count;
    Ref<ButtonState> _jinjie_btn;
    std::vector<Ref<Sprite>> _mat_icons;
};
