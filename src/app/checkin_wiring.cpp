#include "app/checkin_wiring.h"

#include "online/account/account_manager.h"
#include "online/checkin/check_in_call.h"
#include "online/frame/cloud_save.h"
#include "platform/ui/widgets/input_field.h"

void ConnectCheckIn() {
    CloudSave& cloud = *CloudSave::Instance();
    CheckInCall& check_in = *CheckInCall::Instance();
    cloud._check_in_due.Connect(check_in, [&check_in] { check_in.CheckUpdateAsyc(0); });

    // Using the newer cloud save goes through the login, which then downloads it.
    AccountManager& accounts = *AccountManager::Instance();
    check_in._login_asked.Connect(accounts, [&accounts](const std::string& email, const std::string& password) {
        accounts.ShowLogin(true);
        if (!email.empty()) accounts._input_login_email->SetText(email);
        if (!password.empty()) accounts._input_login_password->SetText(password);
    });
}
