#pragma once

#include <vector>

#include "core/singleton.h"

// The notice that a purchase was stopped: 0 none at this age, 1 over the limits of the age, 2 no account bound.
class BuyForbidTip : public Singleton<BuyForbidTip> {
public:
    BuyForbidTip() { inst = this; }

    void ShowBuyForbidTip(int index);
    void OnClickClose();
    bool showing() const;
    int shown_index() const { return _index; }
    // The text of each notice, by its index; only the shown notice's is active.
    const std::vector<Ref<Object>>& tip_content() const { return _tip_content; }
    bool login_close_shown() const { return _button_login_close && _button_login_close->active(); }

private:
    void OnCreate() override;

    Ref<Object> _dlg;
    std::vector<Ref<Object>> _tip_content;
    // Only the plain close is ever shown; the close that names the login stays hidden.
    Ref<Object> _button_close, _button_login_close;
    int _index = -1;
};

// The spending gate that every real-money purchase passes first. `buy_price` is in whole yuan; true: stopped.
bool CheckBuyForbid(int buy_price);
