#pragma once

#include "platform/scene/component.h"

class ButtonState;
class Label;

// The buy button of one product in the diamond store: buyable or bought, and for a limited product the purchases
// left. The look never blocks the tap: the store tests the limit again.
class BuyDiamondButton : public Component {
public:
    void SetValid(bool is_valid);
    // Purchases left; 0 or fewer is sold out.
    void SetBuyTime(int time);
    bool valid() const { return _valid; }

    Ref<ButtonState> _btn;
    Ref<Label> _btn_text;
    Ref<Object> _soldout;
    Ref<Label> _lb_lefttime;  // only on limited products

private:
    bool _valid = true;
};
