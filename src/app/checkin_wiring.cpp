/*
 * Lets the cloud save's due signal start the check-in's update check, passing 0 as its argument.
 */
#include "app/checkin_wiring.h"

#include "online/checkin/check_in_call.h"
#include "online/frame/cloud_save.h"

void ConnectCheckIn() {
    CloudSave& cloud = *CloudSave::Instance();
    CheckInCall& check_in = *CheckInCall::Instance();
    cloud._check_in_due.Connect(check_in, [&check_in] { check_in.CheckUpdateAsyc(0); });
}
