#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"
#include "platform/net/http.h"
#include "platform/routine/routine.h"
#include "platform/text/json.h"

class Label;

// The time base of the game server's forms: 2020-01-01 01:01:01, in seconds since 0001-01-01.
constexpr int64_t kSaveEpoch = 63713437261;

// A stored time as the server's forms carry it: seconds after the epoch, kept to their low 32 bits.
int32_t ToSaveEpoch(int64_t trusted_seconds);
// A reply's number (read as a float) back into a stored time.
int64_t FromSaveEpoch(float reply_number);

// A url-encoded form, its fields in the order in which they were added. The bytes of `Body` are what is sent, and
// what is signed.
class SignedFormPost {
public:
    SignedFormPost& Add(std::string_view name, std::string_view value);
    SignedFormPost& Add(std::string_view name, const char* value) { return Add(name, std::string_view(value)); }
    SignedFormPost& Add(std::string_view name, const std::string& value) { return Add(name, std::string_view(value)); }
    SignedFormPost& Add(std::string_view name, int value);
    SignedFormPost& Add(std::string_view name, int64_t value);

    const std::string& Body() const { return _body; }
    bool empty() const { return _body.empty(); }

    // Percent-encodes all but letters, digits and "-._~"; a space becomes "+".
    static std::string Encode(std::string_view text);

private:
    std::string _body;
};

// Whether a request goes out with the "verify" and "v" headers.
enum class eSigning { Signed, Unsigned };

// How a reply text is prepared before it is read as JSON.
enum class eReplyForm {
    AsReceived,
    // The day-info, hero, bag and dock downloads: every two-character "\n" and "\t" removed first.
    NoEscapedBreaks,
};

// What came back from one exchange. A reply that is not a JSON object reads as having no fields.
struct ServerReply {
    std::string path;   // the address's name after the base, for the log
    int status = 0;     // 0 when no server answered
    std::string error;  // a transfer error; empty only after a whole reply with a status of 2xx
    std::string text;   // the reply body as received
    Json json;          // string values raw (escapes undecoded), numbers as 32-bit floats

    bool ok() const { return error.empty(); }
    bool Has(std::string_view key) const { return json.Has(key); }
    const Json& operator[](std::string_view key) const { return json[key]; }
    bool HasCode() const { return json.Has("code") && json["code"].is_number(); }
    // The reply's "code", truncated; -1 when it has none.
    int Code() const { return HasCode() ? json["code"].AsInt() : -1; }
    // Whether the exchange was answered with "code" 0.
    bool Succeeded() const { return ok() && HasCode() && Code() == 0; }

    // The raw text of a string field, or the number's text; "" when absent.
    std::string Text(std::string_view key) const;
    float Number(std::string_view key, float fallback = 0) const;

    // The JSON reader's view of a reply body.
    static Json Read(std::string_view text, eReplyForm form = eReplyForm::AsReceived);
    // Nested JSON text inside a reply value: every backslash removed.
    static std::string Unescape(std::string_view nested);
};

// One exchange under way, for a routine to await:   const ServerReply reply = co_await cloud.Post(...);
// It ends in a later frame than the one that started it, also when it was refused before anything was sent.
class ServerCall {
public:
    ServerCall(std::string path, eReplyForm form, std::optional<http::Request> request, std::string refusal);

    bool await_ready() const;
    void await_suspend(Routine::Frame frame);
    ServerReply await_resume() const;

private:
    std::string _path;
    eReplyForm _form;
    std::optional<http::Call> _call;
    std::string _refusal;
    Wait _next_frame;
};

// The five base addresses, each a scheme and host followed by the fixed path below. Read from the settings
// "game_server" and "game_server_backup", "game_server_editor_backup", "game_server_android",
// "game_server_android_channel" (each of the last four falls back to "game_server" when empty).
struct ServerAddresses {
    static constexpr std::string_view kBasePath = "/rpgServer/public/index.php/index/";

    std::string _url_base, _url_base_bu, _url_base_android, _url_base_android_hw, _url_base_backup;

    static ServerAddresses FromSettings();
};

// Whether an address may carry account data: https, or any scheme to a loopback host. Anything else is refused and
// reads as a transfer error.
bool IsSafeServerAddress(std::string_view url);

// The game server's client: accounts, the cloud save in pieces, the check-in, payments, the real-name check, the
// notice, the FAQ, the review flag and the server time. Every exchange is a routine on the main thread.
class CloudSave : public Singleton<CloudSave>, public ServerAddresses {
public:
    CloudSave() { inst = this; }

    // Addresses.
    std::string GetUrlBase(bool back_up_svr) const;
    // "usergameinfodev" under the developer switch, else "usergameinfo".
    std::string GetSvrPath() const;
    // base + segment + "/" + name, for accounts and saves.
    std::string AccountUrl(std::string_view name) const;
    // base + directory/name, for services: "gettime/curTime", "wxpay2/prepay2".
    std::string ServiceUrl(std::string_view name, bool back_up_svr = false) const;

    // Signing. The key is the setting "game_server_sign_key": 8 ASCII characters shared with the server.
    http::Headers GenWWWHeader(const SignedFormPost& form) const;
    std::string GetRawPost(std::string_view orig) const;
    // The "verify" value: Base64 of the DES-ECB cipher of the body's lowercase hex MD5.
    static std::string Verify(std::string_view body, std::string_view key);

    // Sends a form to a full address. Signed posts carry "verify" and "v"; unsigned ones no extra header.
    // The log holds the address's name, the error text and the reply's "code", never a body.
    ServerCall Post(std::string url, SignedFormPost form, eSigning signing,
                    eReplyForm reply_form = eReplyForm::AsReceived) const;

    // The channel index sent as "platform": 1 to 5 for HuaWei to Bilibili, else 0.
    static int GetPlatformIndex();
    // The "platform" field of the logins and the user record: the channel index on Android (and in the editor while it
    // plays Android), nothing elsewhere.
    static std::optional<int> SentPlatform();
    // "yyyy-MM-dd HH:mm:ss" of a stored time; the year is not padded.
    static std::string GetPHPDateTime(int64_t tick);

    // The trusted clock accepted a time: the next check-in comes a second later.
    void CheckUpdate(float delay);
    void GoToUpdate();

    // Server time, offline flag, notice, review flag, FAQ.
    void RefreshCurTime();
    Routine RefreshCurTimeAsyc();
    void RefreshSvrOffline();
    Routine RefreshSvrOfflineAsyc();
    void GetNotice();
    Routine GetNoticeAsyc();
    Routine GetSHAsyc();
    void GetFAQ();
    Routine GetFAQAsyc();

    // What the frame starts but others build (the check-in, the real-name session report). Unconnected, nothing
    // happens.
    Signal<> _check_in_due;
    Signal<bool> _session_report_due;  // true at login, false at logout

    // Timers and flags; see the frame's fixed step.
    bool _is_checked_update = false;
    float _check_update_cd = 300;
    float _check_pay_cd = 0;
    bool _is_uploaddata_logout = false;
    float _refresh_svr_offline_cd = 180;
    bool _save_abort = false;
    int _last_svr_save = -1;
    bool _svr_offline = false;
    bool _sh = false;
    Ref<Label> _notice_lb;
    std::string _global_session_id;

    // The FAQ loop never goes past this many entries, whatever "count" says.
    static constexpr int kMaxFaqCount = 1000;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnPause(bool paused) override;
};
