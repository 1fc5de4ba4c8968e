/*
 * Holds whether automatic battle is on and which mode it uses, with the handlers that the button
 * and the tabs call to change them.
 */
#pragma once

#include "platform/scene/object.h"

class Label;
class Sprite;
namespace theme {
class Selectable;
}

// The automatic-battle button, with its three modes above it.
class AutoBattleControl : public Component {
public:
    // The numbers double as places in `_autotype_sels` and as the value stored through
    // `DataControl`, so renumbering touches both.
    enum Mode { kOnlyBasic = 0, kFullPower = 1, kNoAnger = 2 };

    bool IsAutoBattle() const { return _is_auto_on; }
    int AutoBattleType() const { return _auto_type; }

    void OnClickSwithAutoBattle();
    void SetAutoTypeOnlyBasic() { SetAutoType(kOnlyBasic); }
    void SetAutoTypeFullPower() { SetAutoType(kFullPower); }
    void SetAutoTypeNoAnger() { SetAutoType(kNoAnger); }

private:
    void OnCreate() override;
    void SetAutoType(Mode mode);
    void RefreshAutoOn();
    void RefreshAutoType();

    Ref<Object> _button, _autotype_panel;
    std::vector<Ref<theme::Selectable>> _autotype_sels;
    bool _is_auto_on = false;
    int _auto_type = kOnlyBasic;
};
