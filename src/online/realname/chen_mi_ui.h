#pragma once

#include <functional>
#include <string>

#include "core/singleton.h"

class InputField;

// The dialog in which a player registers a legal name and an ID number. A number that passes the local check goes
// to the game server, whose answer comes back through `OnCheckedSfz`.
class ChenMiUI : public Singleton<ChenMiUI> {
public:
    ChenMiUI() { inst = this; }

    // The server's check of a name and a number. Without a game-server client there is no check, and no answer.
    std::function<void(const std::string& realname, const std::string& sfz)> _check_sfz;

    void ShowEditInfo();
    void CloseEditInfo();
    void OnClickConfirmEditInfo();
    void OnCheckedSfz(bool is_suc, const std::string& realname, const std::string& sfz);
    void OnClickNotMainLandInfo();
    bool showing() const;

    Ref<Object> _editinfo_dlg;
    Ref<InputField> _realname, _shenfenzheng;
    // The notice that a successful registration closes.
    Ref<Object> _chenmi_dlg;

private:
    void OnCreate() override;
};
