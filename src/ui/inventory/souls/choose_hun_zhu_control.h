#pragma once

#include "ui/inventory/tiles/tile_marks.h"

class EquipMatItem;
class Label;

// A row of the soul pop-up's gem panel: the gem in the socket, or a stack that could go there.
class ChooseHunZhuControl : public Component {
public:
    // Null shows an empty socket. `drop_or_plug` is true for the socket's own row.
    void Setup(std::shared_ptr<EquipMatItem> item, int count, bool drop_or_plug);
    void OnClickSelected();

    Ref<Sprite> _icon, _bg;
    Ref<Label> _name, _desc, _count_lb, _right_btn_lb;
    Ref<HunZhuUI> _stars;

private:
    void OnCreate() override;

    std::shared_ptr<EquipMatItem> _item;
    bool _drop_or_plug = false;
};

// Only marks an object.
class ChooseHunZhuTarget : public Component {};
