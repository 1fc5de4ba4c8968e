#pragma once

#include "platform/scene/object.h"

class Label;
class Sprite;

// The map's counter of one kind of cactus thorn. It dims while they are not to be used automatically.
class XianRenZhangBuffShow : public Component {
public:
    explicit XianRenZhangBuffShow(bool normal_or_yongye = true) : _normal_or_yongye(normal_or_yongye) {}

    void Refresh();

    const bool _normal_or_yongye;
    Ref<Sprite> _xrz_icon, _xrz_frame;
    Ref<Label> _xrz_buff_count;

private:
    void OnCreate() override;
};
