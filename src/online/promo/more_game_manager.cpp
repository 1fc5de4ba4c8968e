/*
 * Fetches the list of other games and keeps it in one shared object for the panel to read.
 * CheckMoreGame waits, builds the address, downloads the reply and hands it to ReadList, which
 * checks the whole body before it changes a field. A failed download or an unreadable reply
 * therefore leaves the earlier list standing, and listeners of the signal still find usable data.
 */
#include "online/promo/more_game_manager.h"

#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/net/http.h"
#include "platform/system/settings.h"
#include "platform/text/json.h"
#include "platform/text/text.h"

namespace {

// A key that the entry lacks leaves the field's default, so an entry may come out with an empty
// name or address and is still a valid Game.
MoreGameManager::Game ReadGame(const Json& entry) {
    MoreGameManager::Game game;
    if (entry.Has("name")) game._name = entry["name"].AsString();
    if (entry.Has("desc")) game._desc = entry["desc"].AsString();
    if (entry.Has("image")) game._imageUrl = MoreGameManager::WebAddressOnly(entry["image"].AsString());
    if (entry.Has("url")) game._downloadUrl = MoreGameManager::WebAddressOnly(entry["url"].AsString());
    if (entry.Has("hot")) game._hot = entry["hot"].AsBool();
    return game;
}

}  // namespace

MoreGameManager& MoreGameManager::Instance() {
    static MoreGameManager instance;
    return instance;
}

std::string MoreGameManager::ListUrl(bool chinese) {
    const std::string base = settings::Get("more_games_url");
    if (base.empty()) return {};
    // The page is appended as it is, with no slash added: a setting that ends in "promo/" gives
    // "promo/checkmore_en_a.php".
    return base + (chinese ? "checkmore_a.php" : "checkmore_en_a.php");
}

std::string MoreGameManager::WebAddressOnly(std::string url) {
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    return web ? url : std::string();
}

int MoreGameManager::TextHash(std::string_view utf8) {
    // Units at even positions feed h1 and those at odd positions feed h2; a zero unit ends the
    // text. For "a", h1 becomes 177573 ^ 97 = 177604 and h2 stays 5381. Cache files are found
    // again by this number, so another formula would orphan the pictures already stored.
    const std::u16string units = Utf16Units(utf8);
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
        h1 = (h1 * 33) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        h2 = (h2 * 33) ^ units[i + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

bool MoreGameManager::ReadList(std::string_view body, const std::string& thisgame_name) {
    // 999 units pass and 1000 do not. UTF-8 needs at most 3 bytes for a UTF-16 unit, so an
    // acceptable list has at most 2997 bytes and fits the 4000-byte transfer limit.
    if (body.empty() || Utf16Length(body) >= kMaxListUnits) return false;
    const std::optional<Json> list = Json::Parse(body, {.float_numbers = true, .raw_strings = true});
    if (!list || !list->Has("count")) return false;
    _count = (*list)["count"].AsInt();
    if (list->Has("title")) _title = (*list)["title"].AsString();
    if (list->Has("desc")) _desc = (*list)["desc"].AsString();
    if (list->Has("games")) {
        // Cleared only when the reply has "games": without that key the old entries stay, while an
        // empty array empties the list.
        _gameList.clear();
        for (const Json& entry : (*list)["games"].items()) {
            Game game = ReadGame(entry);
            if (game._name != thisgame_name) _gameList.push_back(std::move(game));
        }
    }
    return true;
}

Routine MoreGameManager::CheckMoreGame(std::string thisgame_name) {
    co_await Seconds(3);
    // Asked after the wait, so a review flag that arrives during the three seconds still counts.
    if (_in_review()) co_return;
    const std::string url = ListUrl(text::CurrentLanguage() == Language::Chinese);
    if (url.empty()) {
        LogDebug("more games: no list service is set");
    } else {
        // A list that is longer than the limit is not read anyway, so a long reply is cut off in transfer.
        const http::Request request{.url = url, .max_reply_bytes = 4 * kMaxListUnits};
        const http::Reply reply = co_await http::Call(request);
        if (!reply.ok()) {
            LogWarning("more games: {}", reply.error);
        } else {
            LogDebug("more games: {}", reply.body);
            if (!ReadList(reply.body, thisgame_name)) LogWarning("more games: the list was not readable");
        }
    }
    _CheckEvent.Emit();
}
