#pragma once

#include "items/souls/mo_hun_type.h"
#include "platform/scene/object.h"

class Label;
class Sprite;

// One of the souls among which the sign-in calendar lets the player pick a reward.
class MoHunSelfChoose : public Component {
public:
    void Setup(eMoHunType type);
    void OnClickSelect();
    // Selecting it unselects its siblings.
    void SetSelected(bool is_sel);

    eMoHunType _type = eMoHunType::None;
    bool _is_sel = false;
    Ref<Sprite> _icon;
    Ref<Label> _name;
    Ref<Object> _mask, _selected;

private:
    void OnCreate() override;
};
