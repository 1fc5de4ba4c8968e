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

    // How long a tip stands, in real seconds, before it fades.
    static constexpr float kHeld = 1.5f;

    void Setup(std::string tip, Picture tex = {});
    void SetColor(Color color);

    Ref<Label> _tip;
    Ref<Sprite> _icon, _bg;

private:
    void OnCreate() override;
    Routine ShowTipEffect();

    bool _with_icon;
};

// On the tips' parent: older tips slide up to make room, so that each can be read. The newest stands in the middle
// of the parent, unless `shift` moves the whole stack aside (the map keeps it off the team).
class TipStack : public Component {
public:
    Vec2 shift{0};
    // Where the stack stands once its tips have slid into place, on the canvas, without the shift; empty without tips.
    Rect Extent();

private:
    void OnLateFrame() override;

    static constexpr float kArriving = 0.1f;  // how long the newest tip goes straight wherever its place is
    Ref<Object> _newest;                      // which comes straight to its place, where the others slide
    float _newest_for = 0;                    // real seconds since it came
};
