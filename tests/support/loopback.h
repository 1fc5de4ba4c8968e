#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/net/background.h"
#include "platform/net/http.h"
#include "platform/system/engine.h"

// Serves on a free loopback port for as long as it lives. Give the server its routes first.
class Serving {
public:
    explicit Serving(httplib::Server& server)
        : _server(server), _port(server.bind_to_any_port("127.0.0.1")), _thread([&] { server.listen_after_bind(); }) {
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Serving() {
        _server.stop();
        _thread.join();
    }

    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server& _server;
    int _port;
    std::thread _thread;
};

// Delivers every reply that is under way, and those that they ask for, while the game's clock stands still.
inline void AwaitNetwork(Engine& engine) {
    while (http::Busy() || background::Busy()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Step(0, false);
    }
}
