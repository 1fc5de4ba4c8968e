#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/singleton.h"

// The parameter server, apart from the game server: at each scene load it says whether an app store is reviewing
// the game (shenhe), which keeps the comment request away. It could also take a report of the account's key figures.
class WWWOnline : public Singleton<WWWOnline> {
public:
    WWWOnline() { inst = this; }

    // What a reply says of review mode: nothing when it is no JSON object or has no "shenhe".
    static std::optional<bool> ReadShenHe(std::string_view reply);
    // The statistics form, its fields in the server's order.
    static std::string UserStatsForm();

    Routine GetOnlineParam();
    // Nothing sends it yet.
    Routine ReportUserInfo();

    // Empty when the "param_server" setting names no server.
    std::string _url, _report_url;
    bool _shenhe = false;

private:
    void OnCreate() override;
    void OnStart() override;
};
