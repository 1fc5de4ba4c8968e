// The cross-promotion list and its pictures, as the title asks for them. The lists and pictures are whatever lies in
// the data folder's "more_games/": "list_zh.json" and "list_en.json", each an object with "count", "title", "desc"
// and "games" ("name", "desc", "image", "url", "hot"), and the pictures that they name. An "image" given as a bare
// file name is served from that folder. Without a list the answer is an empty one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_server.h"

namespace {

// The game reads no list of this many characters or more.
constexpr size_t kMaxListCharacters = 1000;
constexpr const char* kPictures = "/more_games/";

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool IsBareName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

Answer List(const std::filesystem::path& folder, const char* language, const httplib::Request& request) {
    const std::optional<std::string> text = ReadFile(folder / (std::string("list_") + language + ".json"));
    std::optional<Json> list = text ? Json::Parse(*text) : std::nullopt;
    if (text && (!list || !list->is_object()))
        std::fprintf(stderr, "more games: list_%s.json is no JSON object\n", language);
    if (!list || !list->is_object()) return Answer::Of(Json::MakeObject({{"count", 0}, {"games", Json::MakeArray()}}));

    // Pictures of this folder are named by address on the port that the game reached.
    const std::string base = "http://127.0.0.1:" + std::to_string(request.local_port) + kPictures;
    Json games = Json::MakeArray();
    for (const Json& game : (*list)["games"].items()) {
        Json entry = game;
        const std::string image = game["image"].AsString();
        if (IsBareName(image)) entry.Set("image", base + image);
        games.Push(std::move(entry));
    }
    list->Set("games", std::move(games));
    Answer answer = Answer::Of(*list);
    if (answer.body.size() >= kMaxListCharacters) {
        std::fprintf(stderr, "more games: list_%s.json is too long for the game to read\n", language);
    }
    return answer;
}

Answer Picture(const std::filesystem::path& folder, const std::string& name) {
    const bool jpeg = name.ends_with(".jpg");
    const std::optional<std::string> bytes = IsBareName(name) ? ReadFile(folder / name) : std::nullopt;
    if (!bytes) return {.status = 404, .body = "", .content_type = "text/plain"};
    return {.body = *bytes, .content_type = jpeg ? "image/jpeg" : "image/png"};
}

}  // namespace

void AddMoreGames(GameServer& server, const std::string& data_folder) {
    const std::filesystem::path folder = std::filesystem::path(data_folder) / "more_games";
    std::filesystem::create_directories(folder);
    server.Page("/checkmore_a.php", [folder](const httplib::Request& request) { return List(folder, "zh", request); });
    server.Page("/checkmore_en_a.php",
                [folder](const httplib::Request& request) { return List(folder, "en", request); });
    server.Page(R"(/more_games/([A-Za-z0-9_-]+\.(?:png|jpg)))",
                [folder](const httplib::Request& request) { return Picture(folder, request.matches[1]); });
}
