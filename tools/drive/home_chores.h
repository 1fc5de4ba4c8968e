#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "driver.h"

// What a player does at home between the maps, with the game's own currencies alone and no purchase: the sign-in
// calendar, the daily quests, the daily enemy and the cauldron; the storekeeper's and the mist trader's goods; and the
// smith's forge, fed with what the bag holds.
class HomeChores {
public:
    // What the run took and spent, for its last lines.
    struct Tally {
        int days = 0, signed_days = 0, milestones = 0, quests = 0, day_enemies = 0, cauldron_visits = 0;
        int boxes_opened = 0, bought = 0, new_stocks = 0, forged = 0, packs = 0;
        double gold_spent = 0;
        int diamonds_spent = 0;
    };

    // `walk` goes to a thing of the home map, and `fight` beats a group there, both counting what beats the team on
    // the way.
    HomeChores(Driver& driver, std::function<void(std::string_view)> walk, std::function<void(std::string_view)> fight);

    // The time server's answer: the player plays an evening of so many game minutes a day, from the first of a month.
    // Called often, it hands the game a new time every few game minutes, and a new day once the evening is over.
    void KeepTime();
    // Once on each day: the player comes back to the game for the evening, and starts it anew.
    bool NewEvening();
    // A day has begun whose daily rewards have not been tried for.
    bool DailiesDue() const { return _dailies_day != Day(); }
    // A hero waits in the tavern whom the purse can pay for.
    static bool CanHire();
    // Each is done at home, and each closes what it opened.
    void Dailies();
    // When `hard_pressed`, after a loss, it pays for new stock too.
    void Shop(bool hard_pressed);
    void Forge();

    const Tally& tally() const { return _tally; }
    std::string Summary() const;

private:
    int Day() const;
    bool DayEnemyStands() const;
    void SignIn();
    void Quests();
    void Cauldron();
    void BuyWhatHelps(double gold_kept);
    void MistShop();
    void Tap(std::string_view name, float then = 0.4f);
    bool Shown(std::string_view name) const;
    bool Reachable(std::string_view name) const;
    // Taps the dialog's own close, and waits for it to go.
    void Close(const std::string& dialog);

    Driver& _driver;
    std::function<void(std::string_view)> _walk, _fight;
    int _dailies_day = -1, _evening_day = 0;
    int64_t _fed_minute = -1000;
    Tally _tally;
};
