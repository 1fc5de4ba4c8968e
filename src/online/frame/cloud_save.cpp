#include "online/frame/cloud_save.h"

#include <cctype>

#include "core/data_control.h"
#include "core/test_bed.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/numbers.h"
#include "platform/crypto/crypto.h"
#include "platform/scene/timing.h"
#include "platform/system/application.h"
#include "platform/system/settings.h"

namespace {

constexpr float kCheckInPeriod = 300;
constexpr float kOfflinePeriod = 300;

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The part of an address after its base, for the log: "usergameinfo/SaveHero".
std::string PathOf(std::string_view url) {
    const size_t at = url.find(ServerAddresses::kBasePath);
    if (at != std::string_view::npos) return std::string(url.substr(at + ServerAddresses::kBasePath.size()));
    const size_t scheme = url.find("://");
    const size_t slash = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
    return slash == std::string_view::npos ? std::string() : std::string(url.substr(slash + 1));
}

std::string BaseFrom(std::string_view key, const std::string& fallback) {
    std::string host = settings::Get(key);
    if (host.empty()) return fallback;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(ServerAddresses::kBasePath);
}

}  // namespace

int32_t ToSaveEpoch(int64_t trusted_seconds) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(trusted_seconds - kSaveEpoch)));
}

int64_t FromSaveEpoch(float reply_number) {
    return kSaveEpoch + Truncate<int64_t>(reply_number);
}

// ---- form

std::string SignedFormPost::Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

SignedFormPost& SignedFormPost::Add(std::string_view name, std::string_view value) {
    if (!_body.empty()) _body += '&';
    _body += Encode(name);
    _body += '=';
    _body += Encode(value);
    return *this;
}

SignedFormPost& SignedFormPost::Add(std::string_view name, int value) {
    return Add(name, std::to_string(value));
}

SignedFormPost& SignedFormPost::Add(std::string_view name, int64_t value) {
    return Add(name, std::to_string(value));
}

// ---- replies

Json ServerReply::Read(std::string_view text, eReplyForm form) {
    std::string prepared(text);
    if (form == eReplyForm::NoEscapedBreaks) {
        std::string out;
        out.reserve(prepared.size());
        for (size_t i = 0; i < prepared.size(); ++i) {
            if (prepared[i] == '\\' && i + 1 < prepared.size() && (prepared[i + 1] == 'n' || prepared[i + 1] == 't')) {
                ++i;
                continue;
            }
            out += prepared[i];
        }
        prepared = std::move(out);
    }
    std::optional<Json> json = Json::Parse(prepared, {.float_numbers = true, .raw_strings = true});
    if (!json || !json->is_object()) return Json::MakeObject();
    return *std::move(json);
}

std::string ServerReply::Unescape(std::string_view nested) {
    std::string out;
    out.reserve(nested.size());
    for (const char c : nested) {
        if (c != '\\') out += c;
    }
    return out;
}

std::string ServerReply::Text(std::string_view key) const {
    const Json& value = json[key];
    if (value.is_string()) return value.AsString();
    if (value.is_number()) return ShortestText(value.AsFloat());
    return {};
}

float ServerReply::Number(std::string_view key, float fallback) const {
    const Json& value = json[key];
    return value.is_number() ? value.AsFloat(fallback) : fallback;
}

// ---- one exchange

ServerCall::ServerCall(std::string path, eReplyForm form, std::optional<http::Request> request, std::string refusal)
    : _path(std::move(path)), _form(form), _refusal(std::move(refusal)), _next_frame(NextFrame()) {
    if (request) _call.emplace(*std::move(request));
}

bool ServerCall::await_ready() const {
    return _call && _call->await_ready();
}

void ServerCall::await_suspend(Routine::Frame frame) {
    if (_call) {
        _call->await_suspend(frame);
    } else {
        _next_frame.await_suspend(frame);
    }
}

ServerReply ServerCall::await_resume() const {
    ServerReply reply{.path = _path};
    if (!_call) {
        reply.error = _refusal;
    } else {
        const http::Reply answer = _call->await_resume();
        reply.status = answer.status;
        reply.error = answer.error;
        reply.text = answer.body;
        if (answer.ok()) reply.json = ServerReply::Read(reply.text, _form);
    }
    if (reply.json.is_null()) reply.json = Json::MakeObject();
    // Only the name, the error and the code: the bodies carry passwords, names and ID numbers.
    if (!reply.ok()) {
        LogDebug("game server {}: {}", reply.path, reply.error);
    } else if (reply.HasCode()) {
        LogDebug("game server {}: code {}", reply.path, reply.Code());
    } else {
        LogDebug("game server {}: answered", reply.path);
    }
    return reply;
}

// ---- addresses

ServerAddresses ServerAddresses::FromSettings() {
    ServerAddresses addresses;
    addresses._url_base = BaseFrom("game_server", "");
    addresses._url_base_bu = BaseFrom("game_server_editor_backup", addresses._url_base);
    addresses._url_base_android = BaseFrom("game_server_android", addresses._url_base);
    addresses._url_base_android_hw = BaseFrom("game_server_android_channel", addresses._url_base);
    addresses._url_base_backup = BaseFrom("game_server_backup", addresses._url_base);
    return addresses;
}

bool IsSafeServerAddress(std::string_view url) {
    const size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return false;
    const std::string scheme = LowerCase(url.substr(0, scheme_end));
    std::string_view rest = url.substr(scheme_end + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    std::string host;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = LowerCase(authority.substr(0, close + 1));
    } else {
        host = LowerCase(authority.substr(0, authority.find(':')));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string CloudSave::GetUrlBase(bool back_up_svr) const {
    if (back_up_svr) return _url_base_backup;
    const TestBed& switches = *TestBed::Instance();
    const auto channel_rule = [&] {
        return switches._android_platform == eAndroidPlatform::Tap ? _url_base_android : _url_base_android_hw;
    };
    switch (application::Platform()) {
        case RunningPlatform::Editor:
            if (switches._svr_backup) return _url_base_bu;
            if (switches._android_editor) return channel_rule();
            return _url_base;
        case RunningPlatform::Android:
            return channel_rule();
        default:
            return _url_base;
    }
}

std::string CloudSave::GetSvrPath() const {
    return TestBed::Instance()->_svr_dev ? "usergameinfodev" : "usergameinfo";
}

std::string CloudSave::AccountUrl(std::string_view name) const {
    return GetUrlBase(false) + GetSvrPath() + "/" + std::string(name);
}

std::string CloudSave::ServiceUrl(std::string_view name, bool back_up_svr) const {
    return GetUrlBase(back_up_svr) + std::string(name);
}

// ---- signing

std::string CloudSave::Verify(std::string_view body, std::string_view key) {
    return crypto::ToBase64(crypto::DesEncrypt(crypto::Md5Hex(body), key));
}

std::string CloudSave::GetRawPost(std::string_view orig) const {
    return crypto::DesEncrypt(orig, settings::Get("game_server_sign_key"));
}

http::Headers CloudSave::GenWWWHeader(const SignedFormPost& form) const {
    return {{"verify", crypto::ToBase64(GetRawPost(crypto::Md5Hex(form.Body())))},
            {"v", FixedText(DataControl::Instance()->_game_version, 2)}};
}

ServerCall CloudSave::Post(std::string url, SignedFormPost form, eSigning signing, eReplyForm reply_form) const {
    std::string path = PathOf(url);
    if (url.empty()) return ServerCall(std::move(path), reply_form, std::nullopt, "no game server is set");
    if (!IsSafeServerAddress(url)) {
        return ServerCall(std::move(path), reply_form, std::nullopt,
                          "the game server's address must be https, or a loopback host");
    }
    http::Request request{.url = std::move(url), .body = form.Body()};
    if (signing == eSigning::Signed) {
        const std::string key = settings::Get("game_server_sign_key");
        if (key.size() != 8) {
            return ServerCall(std::move(path), reply_form, std::nullopt,
                              "the setting game_server_sign_key must be 8 characters");
        }
        request.headers = GenWWWHeader(form);
    }
    request.timeout_seconds = static_cast<float>(settings::GetInt("game_server_timeout"));
    return ServerCall(std::move(path), reply_form, std::move(request), {});
}

// ---- small helpers

int CloudSave::GetPlatformIndex() {
    const int channel = static_cast<int>(TestBed::Instance()->_android_platform);
    return channel >= 1 && channel <= 5 ? channel : 0;
}

std::optional<int> CloudSave::SentPlatform() {
    const RunningPlatform platform = application::Platform();
    const bool android = platform == RunningPlatform::Android ||
                         (platform == RunningPlatform::Editor && TestBed::Instance()->_android_editor);
    return android ? std::optional(GetPlatformIndex()) : std::nullopt;
}

std::string CloudSave::GetPHPDateTime(int64_t tick) {
    const DateTime time = DateTime::FromSeconds(tick);
    return fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}", time.year, time.month, time.day, time.hour, time.minute,
                       time.second);
}

void CloudSave::CheckUpdate(float /*delay*/) {
    if (_check_update_cd > 0) _check_update_cd = 1;
}

void CloudSave::GoToUpdate() {
    const std::string url = DataControl::GetReviewUrl();
    if (!url.empty()) application::OpenUrl(url);
}

// ---- lifecycle

void CloudSave::OnCreate() {
    static_cast<ServerAddresses&>(*this) = ServerAddresses::FromSettings();
}

void CloudSave::OnStart() {
    GetNotice();
    Start(GetFAQAsyc());
    Start(RefreshSvrOfflineAsyc());
}

void CloudSave::OnFixedStep() {
    const float elapsed = timing::RealDelta();
    if (_check_update_cd > 0 && !_is_checked_update) {
        _check_update_cd -= elapsed;
        if (_check_update_cd <= 0) {
            _check_update_cd = kCheckInPeriod;
            _check_in_due.Emit();
            _session_report_due.Emit(true);
        }
    }
    if (_check_pay_cd > 0) _check_pay_cd -= elapsed;
    if (_refresh_svr_offline_cd > 0) {
        _refresh_svr_offline_cd -= elapsed;
        if (_refresh_svr_offline_cd <= 0) {
            _refresh_svr_offline_cd = kOfflinePeriod;
            RefreshSvrOffline();
        }
    }
}

void CloudSave::OnPause(bool paused) {
    if (!paused || _is_uploaddata_logout) return;
    _session_report_due.Emit(false);
    _is_uploaddata_logout = true;
}
