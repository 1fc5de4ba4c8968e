#pragma once

#include "platform/ui/view.h"

class CharControl;
class Label;
class Sprite;

// A hero's portrait and name, as the hero chooser lists them. A tap marks it, unmarks the heads beside it, and tells
// the chooser.
class UIHeroHeadRich : public Component {
public:
    // Without a hero it shows an empty place, which does not answer a tap.
    void Setup(CharControl* hero);
    void OnClicked() { OnSelected(true); }
    void OnSelected(bool selected);
    CharControl* GetHero() const { return _hero; }

    Ref<Sprite> _head_icon;
    Ref<Label> _lb_name;
    Ref<CharControl> _hero;
    Ref<Object> _sel_sign;

private:
    void OnCreate() override;
};
