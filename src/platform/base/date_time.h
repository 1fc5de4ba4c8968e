#pragma once

#include <cstdint>

// A civil date and time in the Gregorian calendar, without a zone.
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // Seconds count from 0001-01-01 00:00:00. A count outside the years 1 to 9999 gives the nearer end.
    static DateTime FromSeconds(int64_t seconds);
    int64_t ToSeconds() const;

    bool valid() const;
    int DayOfWeek() const;  // 0 is Sunday
    static int DaysInMonth(int year, int month);

    bool operator==(const DateTime&) const = default;
};

// The device's own clock, which the player can set to anything.
namespace device_clock {

DateTime Local();
// Now as a file time: 100-nanosecond units since 1601-01-01 00:00:00 UTC, fractions of a second included.
int64_t FileTime();

// For tests: the clock reads `local` now, in UTC+8, and from here on moves with the frames.
void Replace(DateTime local);
void Restore();

}  // namespace device_clock
