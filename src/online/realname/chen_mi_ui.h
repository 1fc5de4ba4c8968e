#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/singleton.h"

class InputField;

// The dialog in which a player registers a legal name and an ID number. A number that passes the local check goes
// to the game server, whose answer comes back through `OnCheckedSfz`.
class Label;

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

    // A stored number as the dialog shows it: its first few characters and a row of stars, so that the characters
    // that reset the password and delete the account never stand on the screen.
    static std::string MaskedIdNumber(std::string_view sfz);
    // What the player typed into a field that showed `before`: the characters that `after` gained in between the
    // parts the two share at either end (none after an erasure).
    static std::string TypedOver(std::string_view before, std::string_view after);

    Ref<Object> _editinfo_dlg;
    Ref<InputField> _realname, _shenfenzheng;
    Ref<Label> _refusal;  // why the last entry was refused, once the tip that said so has faded
    // The notice that a successful registration closes.
    Ref<Object> _chenmi_dlg;

private:
    void OnCreate() override;
    void OnIdNumberEdited(const std::string& text);

    // The stored number's mask while the field shows it; confirming it keeps the stored number.
    std::string _shown_mask;
};
