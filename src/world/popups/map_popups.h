#pragma once

#include "platform/scene/object.h"

class Label;
class Sprite;

// Pop-ups of the map's interface, which rise, fade and destroy themselves. Their routines run on `Utils`.

// The gold of a heap in the Mine.
class GetGoldTip : public Component {
public:
    void Setup(int count, Object& target, float delay);

    Ref<Object> _allp;  // the part that rises
    Ref<Label> _count;
    Ref<Sprite> _icon;

private:
    void OnCreate() override;
    Routine SetupAsyc(float delay);
};

// The gold of a battle, over the beaten group.
class MapGetGoldTip : public Component {
public:
    void Setup(int gold_count, float delay);

    Ref<Label> _text;

private:
    void OnCreate() override;
    Routine ShowUp(float delay);
};

// Makes such a pop-up of any widget.
class MoveUpAndDestroy : public Component {
public:
    explicit MoveUpAndDestroy(float show_delay = 0) : _show_delay(show_delay) {}

    float _show_delay;

private:
    void OnStart() override;
    Routine Showup();
};
