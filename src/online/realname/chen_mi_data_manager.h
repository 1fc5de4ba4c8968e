#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data/player_store.h"
#include "platform/base/date_time.h"

// The player's registered legal name and national ID number, and what follows from them. The name and the number
// are kept with the secrets, never in the store; the birthday and the day's play record are plain store keys.
class ChenMiDataManager : protected PlayerStore {
public:
    // The name stored for a player from outside the mainland.
    static constexpr std::string_view kNotMainLand = "NoMainLand";

    static std::string GetRealName();
    static void SetRealName(std::string_view name);
    // Empty: the player has not registered.
    static std::string GetShenFenZheng();
    static void SetShenFenZheng(std::string_view sfz);
    // Forgets both, as logging out and a restore do.
    static void ForgetIdentity();

    // As a day number; none is stored until a number has been accepted.
    static bool HasBirthDay() { return HasKey("birthday"); }
    static int GetBirthDay() { return ReadInt("birthday", kNoBirthday); }
    static void SetBirthDay(int day) { WriteInt("birthday", day); }
    static int GetLastGameDay() { return ReadInt("lastgameday"); }
    static void SetLastGamehDay(int day) { WriteInt("lastgameday", day); }
    static float GetGameSecond() { return ReadFloat("gamesecond"); }
    static void SetGameSecond(float seconds) { WriteFloat("gamesecond", seconds); }
    static bool IsShenfenPass() { return ReadInt("shenfenpass") == 1; }
    static void SetShenfenPass(bool pass) { WriteInt("shenfenpass", pass ? 1 : 0); }

    // Year x 366 + the day of the year, 1 to 366.
    static int DayNumber(const DateTime& date);
    static int Today();

    // The birthday that an 18-character number holds, when its date is a calendar date and its check code is right.
    // Nothing is stored.
    static std::optional<int> Validate(std::string_view idcard);
    // Its three steps, for the older panel and the tests.
    static bool HasIdLength(std::string_view idcard) { return idcard.size() == 18; }
    static std::optional<int> ValidBirthday(std::string_view idcard);
    static bool ValidateCode(std::string_view idcard);
    // Validates and, on success, stores the birthday.
    static bool Check(std::string_view idcard);

    // Whole years from the stored birthday to `today`; 0 while none is stored.
    static int AgeOn(int today);

private:
    static constexpr int kNoBirthday = 740052;  // year 2022, day 0
    static const int _factors[18];
    static const int _codes[11];
};
