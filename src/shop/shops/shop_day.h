#pragma once

#include <cstdint>
#include <string>

// The trusted day as the shops count it. A day key is year x 1000 + day of the year.
namespace shop_day {

inline constexpr double kDaySeconds = 86'400;

int DayKey(int64_t seconds);
// Stored for a refresh made without trusted time, so that the next trusted opening only restamps it.
int64_t FarFuture();
// What a refresh or purchase stores: the trusted time, or the far future.
int64_t Stamp();

// Whether a trusted day has begun since `last`. A stored day ahead of today is overwritten with now through `restamp`
// and begins nothing. False without trusted time.
template <class Restamp>
bool NewDay(int64_t last, Restamp restamp);
bool Trusted();
int64_t Now();

// The countdown of an open shop to its daily action. A double: a day of fixed steps of 0.02 s must add up to a day.
class Countdown {
public:
    // At opening: the seconds to 23:59:59 of the trusted day, at most a day; a whole day that stands still without
    // trusted time.
    void Start();
    // One fixed step of real time while the shop is open.
    void Step(double real_seconds) { _left -= real_seconds; }
    // True once it has run out, and then it restarts at a day.
    bool Due();
    double left() const { return _left; }
    std::string Text() const;

private:
    double _left = kDaySeconds;
};

template <class Restamp>
bool NewDay(int64_t last, Restamp restamp) {
    if (!Trusted()) return false;
    const int64_t now = Now();
    if (DayKey(last) < DayKey(now)) return true;
    if (DayKey(last) > DayKey(now)) restamp(now);
    return false;
}

}  // namespace shop_day
