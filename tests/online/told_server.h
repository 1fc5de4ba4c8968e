#pragma once

#include <httplib.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/loopback.h"

// A game server on loopback that answers its addresses as told, and keeps what it was sent.
class ToldServer {
public:
    struct Received {
        std::string path;
        std::string name;  // what the address pattern's first group caught
        std::string body, verify;
    };

    // Each pattern is a regular expression of a whole path.
    explicit ToldServer(std::initializer_list<std::string> patterns) {
        for (const std::string& pattern : patterns) {
            _server.Post(pattern, [this](const httplib::Request& request, httplib::Response& response) {
                std::scoped_lock lock(_mutex);
                _received.push_back({request.path, request.matches.size() > 1 ? request.matches.str(1) : "",
                                     request.body, request.get_header_value("verify")});
                response.status = _status;
                response.set_content(_answer, "application/json");
            });
        }
    }

    std::string Url() const { return _serving.Url(""); }
    // What every request is answered from now on: `{"code":0}` with 200 until told otherwise.
    void Tell(int status, std::string body) {
        std::scoped_lock lock(_mutex);
        _status = status;
        _answer = std::move(body);
    }
    std::vector<Received> TakeReceived() {
        std::scoped_lock lock(_mutex);
        return std::exchange(_received, {});
    }

private:
    httplib::Server _server;
    std::mutex _mutex;
    std::vector<Received> _received;
    int _status = 200;
    std::string _answer = R"({"code":0})";
    // Last, so that it stops serving before the rest goes.
    Serving _serving{_server};
};
