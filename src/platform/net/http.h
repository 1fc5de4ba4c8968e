#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ref.h"
#include "platform/routine/routine.h"

// Requests over http and https, with certificates verified. A reply never comes in the frame that asked for it.
//
//     const http::Reply reply = co_await http::Get(url);
//     if (!reply.ok()) ...
namespace http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string url;
    std::optional<std::string> body;  // makes it a POST: a form, unless a Content-Type header says otherwise
    Headers headers;
    float timeout_seconds = 20;  // on the wall clock
    size_t max_reply_bytes = 8 << 20;
};

struct Reply {
    int status = 0;  // 0 when no server answered
    std::string body;
    std::string error;  // empty only after a whole reply with a status of 2xx

    bool ok() const { return error.empty(); }
};

// A request under way, for a routine to await. It runs to its end whether or not anything still waits.
class Call {
public:
    explicit Call(Request request);

    bool await_ready() const { return _reply->has_value(); }
    void await_suspend(Routine::Frame frame) { _wait.await_suspend(frame); }
    Reply await_resume() const { return **_reply; }

private:
    std::shared_ptr<std::optional<Reply>> _reply = std::make_shared<std::optional<Reply>>();
    Wait _wait;
};

// g++ 12 mishandles braced temporaries inside a co_await expression: name the headers or the request first.
Call Get(std::string url);
Call Post(std::string url, std::string body, Headers headers);

// `done` is not called once `owner` is gone.
void Send(Request request, const Tracked& owner, std::function<void(const Reply&)> done);

// Whether any reply is still to come.
bool Busy();

// For the engine. `Abandon` breaks off every request, and calls nobody.
void Pump();
void Abandon();

}  // namespace http
