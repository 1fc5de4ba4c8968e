#pragma once

#include <string>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "platform/routine/routine.h"

// What the rules for minors ask of the game server: the check of a typed name and ID number, and the reports that
// the player came online and left, under a session id made once a run.
class RealNameRequests : public Singleton<RealNameRequests> {
public:
    RealNameRequests() { inst = this; }

    // The check's answer: whether it passed, with the name and number that were sent.
    Signal<bool, const std::string&, const std::string&> _checked;

    void CheckSFZ(const std::string& realname, const std::string& sfz) { Start(CheckSFZAsyc(realname, sfz)); }
    // A transfer error answers nothing, so that the player can confirm again.
    Routine CheckSFZAsyc(std::string real_name, std::string sfz);

    // Sent only by iOS builds and the Android build without a channel; true: online, false: left.
    void UploadDataU8(bool login_or_out);
    Routine UploadDataU8Asyc(bool login_or_out);
    static bool SendsSessionReports();

    // 32 digits and capital letters, the same for the whole run.
    std::string GetSessionId();
    static std::string getRandomString(int count);

    // A developer's checks: the name and number of the settings "realname_test_name" and "realname_test_id".
    void CheckSFZTest();
    void UploadDataU8Test() { UploadDataU8(true); }
};
