#pragma once

#include "items/equipment/equipment.h"
#include "platform/base/signal.h"
#include "platform/scene/object.h"

class Label;
class Sprite;

// A line of an equipment card, or of a dialog about one: an icon and a text that wraps.
class EquipmentRow : public Component {
public:
    void ShowSelect(bool selected);

    Signal<> clicked;
    Ref<Label> _desc;
    Ref<Sprite> _icon;

protected:
    // One that is `tappable` is a card, with room for a note at its end.
    void Build(const char* name, bool tappable);
    void ShowAttr(std::string desc, eEquipmentAttrQuality quality, bool after_xl);

    Ref<Label> _note;
};

// An attribute. XL, XiLian: rerolling.
class EquipmentAttrShow : public EquipmentRow {
public:
    void Setup(std::string desc, eEquipmentAttrQuality attr_quality, bool after_xl) {
        ShowAttr(std::move(desc), attr_quality, after_xl);
    }

private:
    void OnCreate() override { Build("attribute", false); }
};

// An attribute that can be picked for rerolling.
class EquipmentAttrXiLianShow : public EquipmentRow {
public:
    void Setup(const EquipmentAttr& attr, bool after_xl);
    const EquipmentAttr& GetAttr() const { return _attr; }

private:
    void OnCreate() override { Build("attribute", true); }

    EquipmentAttr _attr;
};

// What a reroll might give.
class EquipmentAttrCandidate : public EquipmentRow {
public:
    void Setup(eEquipmentAttrType attr_type, int lv, int yuangu, bool already_exist);

private:
    void OnCreate() override { Build("candidate", false); }
};

// The socket.
class EquipmentGemShow : public EquipmentRow {
public:
    // `dakongqi_count` is of socket cutters, for a piece without a socket.
    void Setup(int gem_info, const Equipment& own_equipment, bool can_edit, int dakongqi_count);
    void SetShowingPlugGem(bool is_showing) { ShowSelect(is_showing); }
    int GetGemInfo() const { return _gem_info; }

private:
    void OnCreate() override;
    void OnClicked();

    int _gem_info = 0;
    bool _can_edit = false;
};

// A suit. A tap shows its bonuses, unless `clicked` has been given another use.
class EquipmentAttrSuit : public EquipmentRow {
public:
    void Setup(eSuitType suit_type, int suit_count, bool show_hero_suit_count, bool short_name, int item_count);
    void SetSelected(bool selected) { ShowSelect(_is_sel = selected); }
    bool IsSelected() const { return _is_sel; }
    void OnClickShow();

    eSuitType _suit_type = eSuitType::None;
    bool _shows_bonuses = true;

private:
    void OnCreate() override;

    bool _is_sel = false, _show_hero_suit_count = false;
};
