#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/json.h"
#include "store.h"

// A url-encoded form as the game sends it, its fields in order.
struct Form {
    std::vector<std::pair<std::string, std::string>> fields;
    // "zh" or "en", the first language an Accept-Language header names; "" when it names neither first.
    std::string language;

    static std::string LanguageOf(std::string_view accept_language);

    static Form Parse(std::string_view body);
    bool Has(std::string_view name) const;
    std::string Get(std::string_view name) const;  // "" when absent
};

// What a handler answers.
struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json; charset=utf-8";

    // JSON with raw UTF-8 and no escaped "/".
    static Answer Of(const Json& reply);
    static Answer Text(std::string text);
    static Answer Code(int code) { return Of(Json::MakeObject().Set("code", code)); }
};

using Handler = std::function<Answer(const Form&)>;

// The local game server: loopback only, its data in one folder, its log without bodies. Each group of endpoints
// adds its routes before `Listen`.
class GameServer {
public:
    static constexpr std::string_view kBasePath = "/rpgServer/public/index.php/index/";
    // The largest request body taken.
    static constexpr size_t kMaxBody = 4 << 20;

    GameServer(const std::string& data_folder, std::string sign_key);

    // A name with a "/" lies under the base path as it is ("gettime/curTime"); a bare one under both service
    // segments ("usergameinfo/Bind", "usergameinfodev/Bind"). Signed ones refuse a body whose "verify" is wrong.
    void Signed(const std::string& name, Handler handler);
    void Unsigned(const std::string& name, Handler handler);
    // A plain GET outside the base path; `pattern` is a regular expression of the whole path.
    void Page(const std::string& pattern, std::function<Answer(const httplib::Request&)> handler);
    // A POST outside the base path whose body is JSON; `handler` gets the body as sent.
    void JsonPost(const std::string& path, std::function<Answer(const std::string& body)> handler);

    // 0 picks a free port. Returns the port, or -1.
    int Bind(int port);
    void Listen();
    void Stop();

    Store& store() { return _store; }
    // Every route added so far, one a line: "POST signed PATH", "POST unsigned PATH" or "GET PATTERN".
    const std::vector<std::string>& Routes() const { return _routes; }
    // The signature of a body under this server's key.
    std::string Verify(std::string_view body) const;

    // The time of UTC+8 as "yyyy-MM-dd HH:mm:ss".
    static std::string NowText();

private:
    void Route(const std::string& name, Handler handler, bool is_signed);

    std::string _sign_key;
    Store _store;
    std::vector<std::string> _routes;
    httplib::Server _http;
};

// The groups of endpoints, each in a file of its own and added by main.cpp: a group makes its tables in the store
// and then registers its names with `Signed` or `Unsigned`.
void AddServerServices(GameServer& server);
void AddReceipts(GameServer& server);
// After `AddAccounts` and `AddCheckIn`, whose tables it reads.
void AddSaves(GameServer& server, int manual_uploads_per_day);
// Also the real-name check, which remembers the accepted ID number for the password reset and the deletion.
void AddAccounts(GameServer& server);
void AddMoreGames(GameServer& server, const std::string& data_folder);
// The check-in ("UserPrepareData") and the sandbox payments ("wxpay2/prepay2", "wxpay2/checkpay").
void AddCheckIn(GameServer& server);
// The payment providers' notices: Alipay's, WeChat Pay's and the app channel's, each signed under `notify_key` and
// queued once for the pay check. An empty key takes no notices.
void AddPayNotices(GameServer& server, std::string notify_key);
// The redeem service: "/index.php/index/act". `codes` are "CODE:TYPE" entries, put in when they are new; each code is
// good once.
void AddRedeem(GameServer& server, const std::vector<std::string>& codes);

// What the local command puts in for one player: a gift entry for the next check-in, a purchase (with its price in
// yuan) for the next pay check, the version and upload count of the save that the server holds. Empty texts and
// negative numbers leave their part alone.
struct QueuedThing {
    std::string uuid, gift, purchase;
    int64_t price = 0, save_v = -1, save_count = -1;
};
void QueueForPlayer(Store& store, const QueuedThing& thing);

// The user id of a device's account id, made on first use: the cloud save's record and, when the device binds, its
// account. Empty for an empty id.
std::optional<int64_t> DeviceUid(Store& store, const std::string& uuid);
// A new day gives a device that has uploaded its allowance of manual uploads again; the check-in, which tells the
// game how many are left, and the upload ask first.
void RefreshManualUploads(Store& store, const std::string& uuid);
