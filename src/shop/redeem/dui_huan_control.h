#pragma once

#include <string>

#include "core/singleton.h"

class InputField;
class Label;

// DuiHuan: redeeming. The store's dialog for a promotion code, which brings diamonds.
class DuiHuanControl : public Singleton<DuiHuanControl> {
public:
    DuiHuanControl() { inst = this; }

    void OnClickDuiHuan();
    void OnClickCloseDuiHuan();
    void ConfirmDuiHuan();
    Routine StartDuiHuan(std::string code);

    static constexpr size_t kInputLimit = 40;

    Ref<Object> _duihuan_dlg, _duihuan_waiting;
    Ref<InputField> _duihuan_input;
    Ref<Label> _duihuan_refusal;  // why the last code was refused, while the tip that said so has faded

private:
    void OnCreate() override;
};
