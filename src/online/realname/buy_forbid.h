#pragma once

#include "core/singleton.h"

class Label;

// The notice that a purchase was stopped: 0 none at this age, 1 over the limits of the age, 2 no account bound.
class BuyForbidTip : public Singleton<BuyForbidTip> {
public:
    BuyForbidTip() { inst = this; }

    void ShowBuyForbidTip(int index);
    void OnClickClose();
    bool showing() const;
    int shown_index() const { return _index; }

private:
    void OnCreate() override;

    Ref<Object> _dlg;
    Ref<Label> _desc;
    int _index = -1;
};

// The spending gate that every real-money purchase passes first. `buy_price` is in whole yuan; true: stopped.
bool CheckBuyForbid(int buy_price);
