#pragma once

#include <string>

#include "core/singleton.h"

class InputField;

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

private:
    void OnCreate() override;
};
