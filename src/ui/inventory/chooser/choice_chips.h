#pragma once

#include <optional>

#include "items/equipment/equipment_type.h"
#include "platform/scene/object.h"

class Label;

// One of a row of chips, of which one is chosen.
class ChoiceChip : public Component {
public:
    // Does nothing when it is the chosen one already.
    void OnChooseType();
    void SetChoosed(bool choosed);

    Ref<Label> _title;

protected:
    // Without a name the title stays as it was.
    void Fill(std::optional<std::string> name, int count, std::function<void()> notify);

private:
    void OnCreate() override;

    std::function<void()> _notify;
    bool _is_choosed = false;
};

// Filters equipment by what it is good for (SP: a speciality).
class ChooseEquipAttrType : public ChoiceChip {
public:
    // Empty for `None`.
    static std::string GetEquipmentSPName(eEquipmentChooseSP equip_sp);

    void Setup(eEquipmentChooseSP equip_sp, std::function<void(ChooseEquipAttrType&)> notify, int count);
    eEquipmentChooseSP GetEquipSP() const { return _equip_sp; }

private:
    eEquipmentChooseSP _equip_sp = eEquipmentChooseSP::None;
};

// Filters equipment by its type.
class ChooseEquipType : public ChoiceChip {
public:
    void Setup(std::vector<eEquipmentType> equip_types, std::function<void(ChooseEquipType&)> notify, int count);
    const std::vector<eEquipmentType>& GetEquipTypes() const { return _equip_types; }

private:
    std::vector<eEquipmentType> _equip_types;
};

// A speciality that the recommendation may go by, with its place in the order of preference.
class AutoEquipSelType : public Component {
public:
    void Setup(eEquipmentChooseSP equip_sp, std::function<void(AutoEquipSelType&)> notify);
    // 0 when it is not chosen.
    void SetOrder(int order);
    void OnClicked();
    eEquipmentChooseSP GetSP() const { return _equip_sp; }

    int _order = 0;
    Ref<Label> _title, _lb_order;

private:
    void OnCreate() override;

    eEquipmentChooseSP _equip_sp = eEquipmentChooseSP::None;
    std::function<void(AutoEquipSelType&)> _notify;
};
