/*
 * Sends two kinds of signed request about the player to the game server: a check of name and ID
 * number, and reports of a session's start and end. The check shows the waiting sign and passes
 * the verdict on through `_checked`; a report runs in the background and its outcome is at most
 * logged. Both go through CloudSave, which also holds the session id.
 */
#include "online/realname/real_name_requests.h"

#include <random>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "core/utils.h"
#include "online/frame/cloud_save.h"
#include "platform/base/log.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"

// Name and number are taken by value because the routine still needs them after the wait, when the
// caller's strings may be gone.
Routine RealNameRequests::CheckSFZAsyc(std::string real_name, std::string sfz) {
    CloudSave& cloud = *CloudSave::Instance();
    Utils::ShowWaiting(true);
    SignedFormPost form;
    form.Add("uuid", DataControl::GetUUID()).Add("realname", real_name).Add("sfz", sfz);
    // The frame logs the path, the error and the code; the name and number never reach the log.
    const ServerReply reply =
        co_await cloud.Post(cloud.ServiceUrl("sfzauth/checksfz_u8"), std::move(form), eSigning::Signed);
    // Taken down before the reply is looked at, so a failed call does not leave the waiting sign
    // up.
    Utils::ShowWaiting(false);
    // A reply that is not ok raises no signal, so listeners hear nothing; a refusal in an ok reply
    // is raised as false.
    if (!reply.ok()) co_return;
    _checked.Emit(reply.Succeeded(), real_name, sfz);
}

bool RealNameRequests::SendsSessionReports() {
    switch (application::Platform()) {
        case RunningPlatform::IPhone:
            return true;
        case RunningPlatform::Android:
            // Among the Android editions only Tap reports its sessions.
            return TestBed::Instance()->_android_platform == eAndroidPlatform::Tap;
        default:
            return false;
    }
}

void RealNameRequests::UploadDataU8(bool login_or_out) {
    // The platform test stands here and not in the routine, so reports should be started through
    // this method.
    if (SendsSessionReports()) Start(UploadDataU8Asyc(login_or_out));
}

Routine RealNameRequests::UploadDataU8Asyc(bool login_or_out) {
    CloudSave& cloud = *CloudSave::Instance();
    SignedFormPost form;
    // The flag is turned round for the server: true, a login, is sent as 0 and a logout as 1.
    form.Add("uuid", DataControl::GetUUID()).Add("sessionID", GetSessionId()).Add("actionType", login_or_out ? 0 : 1);
    const ServerReply reply =
        co_await cloud.Post(cloud.ServiceUrl("sfzauth/dataUpload_u8"), std::move(form), eSigning::Signed);
    // Not the session id: it would tie the log to the player's sessions.
    if (reply.Succeeded()) LogDebug("the session report went up");
}

std::string RealNameRequests::GetSessionId() {
    // A reference, so a newly made id is written back into CloudSave. The login and logout reports
    // carry the same id as long as nothing empties it.
    std::string& id = CloudSave::Instance()->_global_session_id;
    if (id.empty()) id = getRandomString(32);
    return id;
}

std::string RealNameRequests::getRandomString(int count) {
    constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::mt19937 generator(seed());
    std::string made;
    // Each step picks one of 36 characters; a count of 0 or less gives an empty text.
    for (int i = 0; i < count; ++i) made += kCharacters[generator() % kCharacters.size()];
    return made;
}

void RealNameRequests::CheckSFZTest() {
    // Both values come from the settings, so no person's name or number stands in the code.
    CheckSFZ(settings::Get("realname_test_name"), settings::Get("realname_test_id"));
}
