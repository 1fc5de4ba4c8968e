#pragma once

#include <memory>

#include "items/materials/equip_mat_item.h"
#include "platform/ui/view.h"

class Label;
class Sprite;

// One place of an offering: it holds one unit, the copy of the stack that it came from, shown once. It is emptied
// only by opening the dialog again.
class OfferSlot : public Component {
public:
    // Shows the unit, or the slot's empty look for null.
    void Setup(std::shared_ptr<EquipMatItem> mat);
    bool IsEmpty() const { return _mat == nullptr; }
    const std::shared_ptr<EquipMatItem>& mat() const { return _mat; }

    Picture _empty_icon_tex;
    Ref<Sprite> _icon, _icon_bg;
    Ref<Label> _name;

protected:
    explicit OfferSlot(Picture empty_icon) : _empty_icon_tex(std::move(empty_icon)) {}
    void OnCreate() override;
    // What the slot shows beyond the picture, under it and over it.
    virtual View Extra() { return {}; }
    virtual void ShowFilled(const EquipMatItem& mat) = 0;
    virtual void ShowEmpty() = 0;

    std::shared_ptr<EquipMatItem> _mat;
};

// A soul gem (HunZhu) of Pang Tong's offering, with its stars.
class HunZhuSlot : public OfferSlot {
public:
    HunZhuSlot();

    Ref<class HunZhuUI> _hunzhu_ui;

private:
    View Extra() override;
    void ShowFilled(const EquipMatItem& mat) override;
    void ShowEmpty() override;
};

// A star-5 gem of Tian Xin's offering, named once it is there.
class TianXinGemSlot : public OfferSlot {
public:
    TianXinGemSlot();

private:
    void ShowFilled(const EquipMatItem& gem) override;
    void ShowEmpty() override;
};

// A yin-yang stone of Zhou Yu's offering, with its suit.
class YinYangSlot : public OfferSlot {
public:
    YinYangSlot();

    Ref<Label> _yinyang_name;

private:
    View Extra() override;
    void ShowFilled(const EquipMatItem& mat) override;
    void ShowEmpty() override;
};
