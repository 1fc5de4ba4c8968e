#pragma once

#include <string_view>

#include "core/singleton.h"

class InputField;
class Label;

// An older real-name panel that checks the name's form itself and asks no server. Nothing in the game opens it; it
// records only whether its check passed and, with a pass, the birthday.
class Shiming : public Singleton<Shiming> {
public:
    Shiming() { inst = this; }

    void Show();
    void Hide();
    void OnConfirmClicked();
    void OnClosePanelClicked();
    bool showing() const;
    bool result_showing() const;

    // Two to five characters, each a CJK ideograph or later.
    static bool CheckName(std::string_view name);
    static bool Check(std::string_view idcard);

    Ref<InputField> _name_input, _code_input;
    Ref<Object> _confirm_panel;
    Ref<Label> _confirm_lable, _confirm_state;

private:
    void OnCreate() override;

    Ref<Object> _panel;
};
