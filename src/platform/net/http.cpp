/*
 * Runs http transfers through libcurl's multi interface, a little each frame. `Get`, `Post` and
 * `Send` only queue a `Transfer` in `transfers`; `Pump` drives the ones under way, delivers those
 * that have ended and begins those still waiting. A transfer that fails to begin also counts as
 * ended and is delivered with `error` set, so failure reaches the caller by the same path as
 * success. The list has no lock, so all calls belong on one thread.
 */
#include "platform/net/http.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <algorithm>
#include <cctype>

#include "platform/base/numbers.h"
#include "platform/text/text.h"

namespace http {
namespace {

using Done = std::function<void(const Reply&)>;

CURLM* Multi() {
    // It lasts as long as the process, and so outlives every transfer.
    static CURLM* const multi = [] {
        // Global set-up has to come before other libcurl calls. `Pump` gets here through
        // `TakeEnded` before `Begin` creates the first easy handle.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_multi_init();
    }();
    return multi;
}

bool IsLoopback(std::string_view url) {
    // The match must sit at the first colon, the one after the scheme, so the same text further on
    // in a path or query does not count. For a loopback address over http both searches give 4.
    return url.find("://127.0.0.1:") == url.find(':') || url.find("://localhost:") == url.find(':');
}

class Transfer {
public:
    Transfer(Request request, Done done) : _request(std::move(request)), _done(std::move(done)) {}
    // The handle must leave the multi handle before it is cleaned up, and this body runs before
    // `_easy` is destroyed.
    ~Transfer() { curl_multi_remove_handle(Multi(), _easy.get()); }

    bool begun() const { return _easy != nullptr; }
    bool ended() const { return _ended; }

    void Begin() {
        _easy.reset(curl_easy_init());
        if (!SetHeaders()) return Fail("a header holds a line break");
        Set(CURLOPT_URL, _request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // To libcurl 0 means no limit, so a time-out below a millisecond is raised to 1.
        Set(CURLOPT_TIMEOUT_MS, std::max(1L, Truncate<long>(_request.timeout_seconds * 1000)));
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L);  // or a time-out would stall the frame until the name look-up ends
        Set(CURLOPT_PRIVATE, this);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Receive);
        if (IsLoopback(_request.url)) Set(CURLOPT_PROXY, "");
        if (_request.body) {
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body->size()));
            // libcurl keeps this pointer and copies nothing, so the body must stay in `_request`
            // until the transfer is over. The explicit size lets it hold null bytes.
            Set(CURLOPT_POSTFIELDS, _request.body->data());
        } else {
            // A post may hold a password, and goes only where it was sent.
            Set(CURLOPT_FOLLOWLOCATION, 1L);
            Set(CURLOPT_MAXREDIRS, 5L);
        }
        if (const CURLMcode code = curl_multi_add_handle(Multi(), _easy.get())) Fail(curl_multi_strerror(code));
    }

    void End(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        _reply.status = static_cast<int>(status);
        _ended = true;
        if (code == CURLE_WRITE_ERROR) return Fail("the reply is too large");
        if (code != CURLE_OK) return Fail(curl_easy_strerror(code));
        // Unlike `Fail`, this keeps the body, so the caller can read what the server said about
        // the error.
        if (status / 100 != 2) _reply.error = fmt::format("HTTP status {}", status);
    }

    void Deliver() const { _done(_reply); }

private:
    template <class T>
    void Set(CURLoption option, T value) {
        curl_easy_setopt(_easy.get(), option, value);
    }

    bool SetHeaders() {
        std::vector<std::string> lines{"Expect:"};  // a long post does not wait for leave to go on
        for (const auto& [name, value] : _request.headers) lines.push_back(name + ": " + value);
        for (const std::string& line : lines) {
            if (line.find_first_of("\r\n") != std::string::npos) return false;
            // Appending returns the head of the same list, so the old pointer is released first;
            // otherwise `reset` would free the list just extended.
            _headers.reset(curl_slist_append(_headers.release(), line.c_str()));
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());
        return true;
    }

    static size_t Receive(char* bytes, size_t, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        // A return value other than `count` makes libcurl stop with CURLE_WRITE_ERROR, which `End`
        // reports as a reply that is too large.
        if (transfer._reply.body.size() + count > transfer._request.max_reply_bytes) return CURL_WRITEFUNC_ERROR;
        transfer._reply.body.append(bytes, count);
        return count;
    }

    void Fail(std::string error) {
        _reply.body.clear();
        _reply.error = std::move(error);
        _ended = true;
    }

    Request _request;
    Done _done;
    Reply _reply;
    bool _ended = false;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    // Declared after `_headers` and so destroyed before it, since the handle refers to that list.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{nullptr, curl_easy_cleanup};
};

std::vector<std::unique_ptr<Transfer>> transfers;

// Every request names the game's language, so that a server with texts in several can answer in it.
void AddLanguage(Headers& headers) {
    const auto named = [](const auto& header) {
        return std::ranges::equal(header.first, std::string_view("accept-language"),
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (std::ranges::any_of(headers, named)) return;
    headers.emplace_back("Accept-Language", text::CurrentLanguage() == Language::Chinese ? "zh-CN" : "en");
}

void Queue(Request request, Done done) {
    AddLanguage(request.headers);
    transfers.push_back(std::make_unique<Transfer>(std::move(request), std::move(done)));
}

std::vector<std::unique_ptr<Transfer>> TakeEnded() {
    int count = 0;
    curl_multi_perform(Multi(), &count);
    while (const CURLMsg* message = curl_multi_info_read(Multi(), &count)) {
        void* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        static_cast<Transfer*>(transfer)->End(message->data.result);
    }
    std::vector<std::unique_ptr<Transfer>> ended;
    for (auto& transfer : transfers) {
        // This also collects transfers that failed in `Begin`, for which libcurl has no message.
        if (transfer->ended()) ended.push_back(std::move(transfer));
    }
    std::erase(transfers, nullptr);
    return ended;
}

}  // namespace

// The queued callback shares ownership of the slot, so it can still write the reply after the call
// itself is gone.
Call::Call(Request request) : _wait(Until([reply = _reply] { return reply->has_value(); })) {
    Queue(std::move(request), [slot = _reply](const Reply& reply) { *slot = reply; });
}

Call Get(std::string url) {
    return Call({.url = std::move(url)});
}

Call Post(std::string url, std::string body, Headers headers) {
    return Call({.url = std::move(url), .body = std::move(body), .headers = std::move(headers)});
}

void Send(Request request, const Tracked& owner, std::function<void(const Reply&)> done) {
    Queue(std::move(request), [owner = Ref<const Tracked>(&owner), done = std::move(done)](const Reply& reply) {
        if (owner) done(reply);
    });
}

bool Busy() {
    return !transfers.empty();
}

// Ended transfers have left the list before a callback runs, so a callback may queue another
// request without upsetting the loop. The second loop then begins it in the same call.
void Pump() {
    if (transfers.empty()) return;
    // What begins here ends in a later frame at the earliest.
    for (const auto& transfer : TakeEnded()) transfer->Deliver();
    for (const auto& transfer : transfers) {
        if (!transfer->begun()) transfer->Begin();
    }
}

void Abandon() {
    transfers.clear();
}

}  // namespace http
