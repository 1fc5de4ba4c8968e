#include "app/account_wiring.h"

#include "core/utils.h"
#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/frame/cloud_save.h"
#include "online/options/option_control.h"
#include "online/realname/chen_mi_data_manager.h"
#include "online/realname/chen_mi_ui.h"
#include "story/title_control.h"

void ConnectAccount() {
    AccountManager& accounts = *AccountManager::Instance();
    TitleControl& title = *TitleControl::Instance();
    title._check_account = [&accounts] { accounts.CheckAcountInfo(); };

    accounts._stored_id_number = [] { return ChenMiDataManager::GetShenFenZheng(); };
    ChenMiUI& real_name = *ChenMiUI::Instance();
    accounts._real_name_wanted = [&real_name] { real_name.ShowEditInfo(); };

    OptionControl& options = *OptionControl::Instance();
    // The deletion's confirm compares the typed characters with the end of the stored ID number.
    options._stored_id_number = [] { return ChenMiDataManager::GetShenFenZheng(); };
    accounts._account_changed.Connect(options, [&options] { options.SetOptionUUID(); });
    options._bind_asked.Connect(accounts, [&accounts](bool can_cancel) { accounts.ShowBind(can_cancel); });
    options._login_asked.Connect(accounts, [&accounts](bool can_cancel) { accounts.ShowLogin(can_cancel); });
    options._change_password_asked.Connect(accounts, [&accounts] { accounts.ShowChangePasswordDlg(); });
    // Both the real-name button and the edit-details button open the real-name entry, filled with what is stored.
    options._real_name_asked.Connect(real_name, [&real_name] { real_name.ShowEditInfo(); });
    options._edit_info_asked.Connect(real_name, [&real_name] { real_name.ShowEditInfo(); });
    options._unregister_asked.Connect(
        accounts, [&accounts](const std::string& sfz) { accounts.Start(accounts.UnregAccount(sfz)); });

    // A login refused for an old version opens the check-in's update dialog.
    accounts._tip_update_dlg = CheckInCall::Instance()->_tip_update_dlg;

    // The save-sync dialog's "use the cloud save" logs in, which downloads it.
    CheckInCall::Instance()->_login_asked.Connect(accounts,
                                                  [&accounts](const std::string& email, const std::string& password) {
                                                      accounts.ShowLoginFilled(email, password);
                                                  });
}
