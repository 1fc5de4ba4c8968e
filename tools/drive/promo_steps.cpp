/*
 * Runs a small HTTP server inside the tour's own process and points the game's `more_games_url`
 * setting at it. Constructing `PromoService` registers the handlers, binds a free loopback port
 * and starts the listening thread, in that order; the step then builds the base address from the
 * port. The two lists are put together on request, while the pictures are painted once beforehand.
 * The set-up step is registered under its name by the static table at the end.
 */
#include <httplib.h>

#include <fmt/core.h>

#include <memory>
#include <thread>

#include "platform/render/image.h"
#include "platform/system/settings.h"
#include "tour.h"

namespace {

// A far landscape: hills in two shades under a sun, for a game of the list.
std::string Landscape(const char* sky, const char* far, const char* near, const char* sun) {
    // Colours come without their `#`, which the template adds. The values follow the order of the
    // drawing, sky, sun, far hills, near hills, and not the order of the parameters.
    const std::string svg =
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 300">)"
                    R"(<rect width="300" height="300" fill="#{}"/><circle cx="210" cy="95" r="42" fill="#{}"/>)"
                    R"(<path d="M0 200 L70 120 L130 180 L190 105 L300 210 L300 300 L0 300 Z" fill="#{}"/>)"
                    R"(<path d="M0 250 Q80 200 160 240 T300 235 L300 300 L0 300 Z" fill="#{}"/></svg>)",
                    sky, sun, far, near);
    return Image::FromSvg(svg, 300, 300)->EncodePng();
}

// A list service on loopback with its pictures, for as long as the tour runs.
struct PromoService {
    PromoService() {
        // Nothing is formatted until a request arrives, so `Url` reads `_port` after it has been
        // bound, although the handlers are registered before that.
        const auto list = [this](bool chinese) {
            const auto game = [this](const char* name, const char* desc, const char* picture, bool hot) {
                // Doubled braces come out as single ones in the JSON. `picture` serves twice, as
                // the name of the PNG and as the end of the store address.
                return fmt::format(
                    R"({{"name":"{}","desc":"{}","image":"{}","url":"https://store.example/{}","hot":{}}})", name, desc,
                    Url("/pictures/" + std::string(picture) + ".png"), picture, hot);
            };
            return chinese
                       ? fmt::format(
                             R"({{"count":3,"title":"同门新作","desc":"出自同一工坊的另外两款游戏。","games":[{},{},{}]}})",
                             game("vellmoor", "", "own", false),
                             game("远山行", "骑马穿过群山，寻访失落的驿站。", "hills", true),
                             game("江上灯", "夜泊江船，以灯为号与敌周旋。", "river", false))
                       : fmt::format(
                             R"({{"count":3,"title":"From our workshop","desc":"Two more games by the same hands.","games":[{},{},{}]}})",
                             game("vellmoor", "", "own", false),
                             game("Far Hills", "Ride through the ranges to the lost posts.", "hills", true),
                             game("River Lanterns", "Moor by night and signal with lamps.", "river", false));
        };
        // The handler keeps its own copy of `list`, a local that is gone once the constructor
        // returns.
        _server.Get("/promo/checkmore_a.php",
                    [list](const auto&, auto& out) { out.set_content(list(true), "text/plain"); });
        _server.Get("/promo/checkmore_en_a.php",
                    [list](const auto&, auto& out) { out.set_content(list(false), "text/plain"); });
        // Painted here, on the main thread, and only handed out by the server's.
        for (const auto& [name, png] : {std::pair("hills", Landscape("f1c27d", "8a5a44", "4a3530", "fff1c8")),
                                        std::pair("river", Landscape("2b3a55", "3f5a6e", "1d2a33", "f4d27a"))}) {
            _server.Get(fmt::format("/pictures/{}.png", name),
                        [png](const auto&, auto& out) { out.set_content(png, "image/png"); });
        }
        // Binding comes before the thread starts, so the port is known and written before a
        // handler can read it.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~PromoService() {
        // Stopping makes the listening call return, so that the join can end. A thread still
        // joinable when destroyed would terminate the program.
        _server.stop();
        _thread.join();
    }

    std::string Url(const std::string& path) const { return fmt::format("http://127.0.0.1:{}{}", _port, path); }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

void MoreGamesService(Driver&, Arguments&) {
    // Being static, the service outlives the step and goes on answering until the program exits. A
    // second call reuses it and merely writes the setting again.
    static std::unique_ptr<PromoService> service;
    if (!service) service = std::make_unique<PromoService>();
    settings::Set("more_games_url", service->Url("/promo/"));
}

const TourSteps kSteps = {
    {"more-games-service", MoreGamesService, TourStep::Kind::SetUp},
};

}  // namespace
