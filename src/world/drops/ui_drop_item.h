#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/scene/object.h"

class Label;
class Sprite;

// The name that floats over a drop.
class UIDropItem : public Component {
public:
    void Setup(Object& follow, const std::string& name, Color color, int depth_step);
    void SetNameFrameColor(Color name_frame_color);

    // How many names stand between it and its drop.
    int row() const { return _row; }
    void SetRow(int row);

    Ref<Label> _name;
    Ref<Sprite> _bg;

private:
    void OnCreate() override;

    int _row = 0;
};
