/*
 * A toast is used once: `OnCreate` builds the widgets behind the refs, one `ShowTip` fills them
 * and starts the timed fade, and the object is destroyed at its end.
 */
#pragma once

#include "ui/inventory/tiles/tile_marks.h"

class EquipMatItem;
class Equipment;
class ItemBase;
class Label;
class MoHun;

// One toast of something obtained. It fades in, stays, fades out and removes itself.
class ShowGetTip : public Component, public EquipmentMarks {
public:
    static constexpr Vec2 kSize{860, 142};

    // `auto_fenjie` matters only for equipment, whose second line it changes.
    void ShowTip(const ItemBase& item, bool show_frame, bool auto_fenjie);
    void ShowTip(const MoHun& item, bool show_frame);

    Ref<Sprite> _draw, _bg;
    Ref<Label> _name, _type_desc;
    Ref<Object> _bg_back;
    Ref<HunZhuUI> _stars;

private:
    void OnCreate() override;
    void ShowEquipment(const Equipment& equip, bool auto_fenjie);
    void ShowMaterial(const EquipMatItem& stack);
    void SetKind(std::string key, Color tint);
    void Appear(bool show_frame);
    Routine ShowUp();
};
