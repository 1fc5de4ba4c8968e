#pragma once

#include "items/materials/equip_mat_item_type.h"
#include "platform/scene/object.h"

class Sprite;

// The potion that falls over a hero who has drunk it.
class UseItem : public Component {
public:
    void Setup(eEquipMatItemType type, Vec3 position);

    Ref<Sprite> _icon;

private:
    void OnCreate() override;
    Routine ShowDrop();
};
