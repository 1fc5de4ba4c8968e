#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "items/materials/equip_mat_item.h"
#include "platform/ui/view.h"

class ButtonState;
class Label;
class Sprite;
class YinYangMat;

// The place of one of the two elemental materials in yin-yang combining. It is filled with a hundred units.
class YinYangCombineSlot : public Component {
public:
    explicit YinYangCombineSlot(eEquipMatItemType target) : _target_mat_type(target) {}

    // Shows the stack's copy, or the empty look for null.
    void Setup(std::shared_ptr<EquipMatItem> mat);
    bool IsEmpty() const;

    Ref<Sprite> _icon, _icon_bg;
    Ref<Label> _name;
    eEquipMatItemType _target_mat_type;
    std::shared_ptr<EquipMatItem> _mat;

private:
    void OnCreate() override;
};

// Yin-yang combining, which the fire-source stone opens away from the FireLand: a hundred of the essence of heat
// (ZhiReRongHe) and a hundred of the essence of cold (ZhiHanBinJing) make one yin-yang stone (YinYangShenShi) of a
// random suit, which goes straight into the material bag.
class YinYangCombineDlg : public Singleton<YinYangCombineDlg> {
public:
    static constexpr int kUnits = 100;
    static constexpr int kLastCommonSuit = 18, kFirstHeroSuit = 101, kLastHeroSuit = 116;

    // Empty slots and the bag's stacks of both materials anew.
    void ShowUp();
    void OnClickClose();
    // Into the empty slot of its kind; false when there is none.
    bool AddMat(std::shared_ptr<EquipMatItem> mat);
    // Whether both slots are filled, which the combine button shows.
    bool CheckSlotState();
    // Refused with its tip, and nothing spent or drawn, while a slot is empty, the bag no longer holds what was
    // placed, or the material bag would still be full once the inputs have left it.
    void OnClickCombine();

    // From the seeded yin-yang stream: 8 in 10 an ordinary suit (1 to 18), 2 in 10 a hero's suit (101 to 116).
    static int DrawSuit();

    Ref<Object> _dlg, _mat_p;
    std::vector<Ref<YinYangMat>> _mats;
    std::vector<Ref<YinYangCombineSlot>> _mat_slots;
    Ref<ButtonState> _combine_btn;

private:
    void Build();
    View Recipe();
};
