// The local game server. It binds loopback only and keeps its data in the folder it is given.
//
//     vellmoor-server --data DIR --settings content/settings.yaml [--port N] [--port-file FILE]
//
// With --routes it lists what it would answer, one route a line, and does not serve.
//
// The same folder takes gifts and purchases for a player, and the state of the player's cloud save, without serving:
//
//     vellmoor-server --data DIR --settings FILE --player UUID [--gift ENTRY] [--purchase ITEM --price YUAN]
//                     [--save-version N] [--save-count N]
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <thread>

#include "game_server.h"

int main(int argc, char** argv) {
    CLI::App program("The local game server of Vellmoor", "vellmoor-server");
    std::string data_folder, settings_file, port_file;
    int port = 0;
    program.add_option("--data", data_folder, "Where the server keeps its data")->required();
    program.add_option("--settings", settings_file, "The game's settings, for the signing key")
        ->required()
        ->check(CLI::ExistingFile);
    program.add_option("--port", port, "0 for any free one")->check(CLI::Range(0, 65535));
    program.add_option("--port-file", port_file, "Written with the port once the server listens");
    QueuedThing queued;
    program.add_option("--player", queued.uuid, "Queue for this device account id, and do not serve");
    program.add_option("--gift", queued.gift, "A gift entry for the next check-in: a purchase name or c-TYPE-COUNT");
    program.add_option("--purchase", queued.purchase, "A product id for the next pay check");
    program.add_option("--price", queued.price, "The purchase's price in yuan, added to the paid total")
        ->check(CLI::Range(int64_t{0}, int64_t{1000000}));
    program.add_option("--save-version", queued.save_v, "The version of the save that the server holds")
        ->check(CLI::NonNegativeNumber);
    program.add_option("--save-count", queued.save_count, "Manual uploads left")->check(CLI::NonNegativeNumber);
    bool list_routes = false;
    program.add_flag("--routes", list_routes, "List the routes, one a line, and do not serve");
    CLI11_PARSE(program, argc, argv);

    std::string key, notify_key;
    std::vector<std::string> redeem_codes;
    int manual_uploads = 2;
    try {
        const YAML::Node settings = YAML::LoadFile(settings_file);
        key = settings["game_server_sign_key"].as<std::string>("");
        notify_key = settings["pay_notify_key"].as<std::string>("");
        // How many manual cloud uploads an account may make each day.
        manual_uploads = settings["manual_uploads_per_day"].as<int>(2);
        // "CODE:TYPE, CODE:TYPE"
        std::string codes = settings["local_redeem_codes"].as<std::string>("");
        for (size_t start = 0; start < codes.size();) {
            size_t comma = codes.find(',', start);
            if (comma == std::string::npos) comma = codes.size();
            std::string entry = codes.substr(start, comma - start);
            entry.erase(0, entry.find_first_not_of(' '));
            entry.erase(entry.find_last_not_of(' ') + 1);
            if (!entry.empty()) redeem_codes.push_back(entry);
            start = comma + 1;
        }
    } catch (const YAML::Exception& error) {
        std::fprintf(stderr, "vellmoor-server: %s: %s\n", settings_file.c_str(), error.what());
        return 2;
    }
    if (key.size() != 8) {
        std::fprintf(stderr, "vellmoor-server: the setting game_server_sign_key must be 8 characters\n");
        return 2;
    }

    if (!queued.uuid.empty()) {
        try {
            GameServer server(data_folder, key);
            QueueForPlayer(server.store(), queued);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "vellmoor-server: %s\n", error.what());
            return 1;
        }
        return 0;
    }

    // It goes when whoever started it goes, and stops in order on a signal.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    try {
        GameServer server(data_folder, key);
        AddServerServices(server);
        AddReceipts(server);
        AddAccounts(server);
        AddMoreGames(server, data_folder);
        AddCheckIn(server);
        AddSaves(server, manual_uploads);
        AddPayNotices(server, notify_key);
        AddRedeem(server, redeem_codes);
        if (list_routes) {
            for (const std::string& route : server.Routes()) std::printf("%s\n", route.c_str());
            return 0;
        }
        const int bound = server.Bind(port);
        if (bound <= 0) {
            std::fprintf(stderr, "vellmoor-server: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        std::thread([&server, stopping] {
            int signal_number = 0;
            sigwait(&stopping, &signal_number);
            server.Stop();
        }).detach();
        if (!port_file.empty()) {
            const std::string partial = port_file + ".part";
            std::ofstream(partial) << bound << "\n";
            std::rename(partial.c_str(), port_file.c_str());
        }
        std::fprintf(stderr, "vellmoor-server: listening on 127.0.0.1:%d\n", bound);
        server.Listen();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vellmoor-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
