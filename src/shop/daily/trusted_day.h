#pragma once

#include <cstdint>

// The days of the trusted clock, on which the daily systems turn.
namespace trusted_day {

// Year × 1000 + day of the year (1 to 366) of a time in seconds since 0001-01-01.
int DayKey(int64_t seconds);
// 2999-12-01 00:00: stored in place of a time when none is trusted. Its day lies ahead of any real one, so the next
// trusted time replaces it and resets nothing.
int64_t FarFuture();

}  // namespace trusted_day
