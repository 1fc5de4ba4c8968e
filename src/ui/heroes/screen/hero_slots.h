#pragma once

#include <memory>

#include "ui/inventory/tiles/tile_marks.h"

class Equipment;
class Label;
class MoHun;
class MoHunItemControl;

// What the hero screen's hero wears in one place: 0 head, 1 chest, 2 feet, 3 weapon, 4 off-hand.
class HeroEquipmentSlot : public Component, public EquipmentMarks {
public:
    explicit HeroEquipmentSlot(int slot_index) : _slot_index(slot_index) {}

    void Setup(std::shared_ptr<Equipment> equipment, int slot_index);
    void OnClickSlot();

    std::shared_ptr<Equipment> _equipment;
    int _slot_index;
    Ref<Sprite> _draw, _bg, _icon_bg, _empty_add;
    Ref<Label> _name, _lv;
    Ref<Object> _tulu_sign;

private:
    void OnCreate() override;
    void ShowWorn();
    void ShowEmpty(int slot_index);

    // The slot is empty, and every piece for it in the bag is above the hero's level: its mark is orange.
    bool _only_too_high = false;
};

// The soul that the hero screen's hero carries.
class HeroMoHunSlot : public Component {
public:
    void Setup(std::shared_ptr<MoHun> item);
    void OnClickSlot();

    std::shared_ptr<MoHun> _item;
    Ref<MoHunItemControl> _mohun;
    Ref<Object> _empty_show, _empty_add;
    Ref<Sprite> _bg;
    Ref<Label> _name;

private:
    void OnCreate() override;
};

inline constexpr Color kUnusedGrey{0.5f, 0.5f, 0.5f};
inline constexpr Color kReadyGreen{0, 1, 0};
