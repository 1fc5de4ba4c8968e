#pragma once

#include <functional>

#include "core/singleton.h"

class Label;

// The watchdog of the rules for minors. In the Chinese edition on a Chinese system it asks an unregistered player,
// once a scene load, to register, and keeps a registered minor from playing: the stop notice can only quit.
class Chenmi : public Singleton<Chenmi> {
public:
    Chenmi() { inst = this; }

    // SH, shenhe: while an app store reviews the game, the texts change but no notice opens.
    std::function<bool()> _in_review = [] { return false; };

    // Whether the rules apply to this build at all.
    static bool IsNeedFangChenMi();
    void SetAge() { _age = GetAge(); }
    static int GetAge();
    int age() const { return _age; }

    void Show();
    void Hide();
    void OnConfirmClicked();
    bool showing() const;
    bool watching() const { return _need_check_update; }

    Ref<Object> _dlg;
    Ref<Label> _desc;

private:
    // Game seconds after launch before the watchdog looks.
    static constexpr double kFirstLook = 10;

    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;

    Ref<Object> _edit_btn;
    Ref<Label> _confirm_text;
    bool _need_check_update = true;
    int _age = 0;
    bool _closetip = false;
};
