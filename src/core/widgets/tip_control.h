#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/render/picture.h"
#include "platform/scene/component.h"

class Label;
class Sprite;

// A floating tip, which pops up, holds, fades and destroys itself.
class TipControl : public Component {
public:
    explicit TipControl(bool with_icon = false) : _with_icon(with_icon) {}

    void Setup(std::string tip, Picture tex = {});
    void SetColor(Color color);

    Ref<Label> _tip;
    Ref<Sprite> _icon, _bg;

private:
    void OnCreate() override;
    Routine ShowTipEffect();

    bool _with_icon;
};

// On the tips' parent: older tips slide up to make room, so that each can be read.
class TipStack : public Component {
private:
    void OnLateFrame() override;
};
