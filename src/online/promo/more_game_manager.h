#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/signal.h"
#include "platform/routine/routine.h"

// The maker's other games, fetched from the cross-promotion list service for the title's more-games panel. One list
// for the whole run: it outlasts scene loads, and a failed check keeps what an earlier one brought.
class MoreGameManager {
public:
    struct Game {
        std::string _name, _desc;
        std::string _imageUrl, _downloadUrl;  // only http or https addresses; anything else is left empty
        bool _hot = false;
    };

    static MoreGameManager& Instance();

    // Waits 3 s, asks the list service for the display language's list and raises `_CheckEvent`, whatever came of
    // it; in review mode it asks nothing and raises nothing. The entry named `thisgame_name` is left out.
    Routine CheckMoreGame(std::string thisgame_name);

    // Applies one reply of the list service. A body that is empty, of 1000 UTF-16 units or more, not JSON or without
    // "count" changes nothing. False then.
    bool ReadList(std::string_view body, const std::string& thisgame_name);

    Signal<> _CheckEvent;
    // The game server's review flag. Unconnected, there is no review.
    std::function<bool()> _in_review = [] { return false; };

    int _count = 0;
    std::string _title, _desc;
    std::vector<Game> _gameList;

    // The list service's address for a language: the "more_games_url" setting and the page; empty when unset.
    static std::string ListUrl(bool chinese);
    // The 32-bit hash of the text's UTF-16 units that names a picture's cache file.
    static int TextHash(std::string_view utf8);
    // The address itself when it begins "http://" or "https://", else nothing.
    static std::string WebAddressOnly(std::string url);

    static constexpr size_t kMaxListUnits = 1000;
};
