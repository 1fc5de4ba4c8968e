/*
 * Converts civil dates to and from a count of seconds, and reads the device clock. Both clock
 * readings, Local and FileTime, first look at the shared `replacement`; while it is set, they add
 * the time elapsed on timing::RealNow to the replaced start.
 */
#include "platform/base/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/scene/timing.h"

namespace {

namespace chrono = std::chrono;

constexpr int64_t kDay = 86400;
constexpr chrono::sys_days kFirstDay = chrono::year(1) / 1 / 1;
constexpr chrono::sys_days kLastDay = chrono::year(9999) / 12 / 31;

struct Replacement {
    int64_t seconds;
    double since;
};
std::optional<Replacement> replacement;

DateTime ReadClock(std::tm* (*convert)(const std::time_t*, std::tm*), int hours_from_replacement) {
    if (replacement) {
        const auto elapsed = static_cast<int64_t>(std::max(0.0, timing::RealNow() - replacement->since));
        return DateTime::FromSeconds(replacement->seconds + elapsed + hours_from_replacement * 3600);
    }
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    convert(&now, &t);
    // A leap second can read as 60, which DateTime would not count as valid, so it is held at 59.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, std::min(t.tm_sec, 59)};
}

}  // namespace

DateTime DateTime::FromSeconds(int64_t seconds) {
    // The upper bound is the last second of 9999-12-31.
    seconds = std::clamp<int64_t>(seconds, 0, ((kLastDay - kFirstDay).count() + 1) * kDay - 1);
    const chrono::year_month_day date = kFirstDay + chrono::days(seconds / kDay);
    const int time = static_cast<int>(seconds % kDay);
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), time / 3600, time / 60 % 60,
            time % 60};
}

int64_t DateTime::ToSeconds() const {
    // Counting from the first of the month lets an excess day run on: 30 February 2023 counts as 2
    // March.
    const chrono::sys_days first_of_month = chrono::year(year) / month / 1;
    return ((first_of_month - kFirstDay).count() + day - 1) * kDay + hour * int64_t{3600} + minute * int64_t{60} +
           second;
}

bool DateTime::valid() const {
    // An impossible date or time comes back from the round trip changed, as 30 February does, and
    // so fails the comparison. The year and month are checked first because the conversion relies
    // on them.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && FromSeconds(ToSeconds()) == *this;
}

int DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, was a Monday, hence the 1 added; day 6 gives 7 % 7 = 0, Sunday.
    return static_cast<int>((ToSeconds() / kDay + 1) % 7);
}

int DateTime::DaysInMonth(int year, int month) {
    return static_cast<int>(unsigned((chrono::year(year) / month / chrono::last).day()));
}

namespace device_clock {

DateTime Local() {
    return ReadClock(localtime_r, 0);
}

int64_t FileTime() {
    constexpr int64_t kUnitsPerSecond = 10'000'000;
    constexpr int64_t kCivilHours = 8;
    const int64_t from_1601 = DateTime{.year = 1601}.ToSeconds();
    if (replacement) {
        const double elapsed = std::max(0.0, timing::RealNow() - replacement->since);
        // The replaced time is in UTC+8, so eight hours come off to reach UTC. Elapsed time keeps
        // its fraction: 1.5 seconds add 15,000,000 units.
        return (replacement->seconds - kCivilHours * 3600 - from_1601) * kUnitsPerSecond +
               std::llround(elapsed * kUnitsPerSecond);
    }
    using Units = chrono::duration<int64_t, std::ratio<1, kUnitsPerSecond>>;
    const int64_t since_1970 = chrono::floor<Units>(chrono::system_clock::now().time_since_epoch()).count();
    return since_1970 + (DateTime{.year = 1970}.ToSeconds() - from_1601) * kUnitsPerSecond;
}

void Replace(DateTime local) {
    replacement = {local.ToSeconds(), timing::RealNow()};
}

void Restore() {
    replacement.reset();
}

}  // namespace device_clock
