/*
 * Day keys come from calendar arithmetic on plain seconds, so a later date has a larger key.
 */
#include "shop/daily/trusted_day.h"

#include "platform/base/date_time.h"

namespace trusted_day {

int DayKey(int64_t seconds) {
    constexpr int64_t kDay = 86'400;
    const DateTime date = DateTime::FromSeconds(seconds);
    const int64_t new_year = DateTime{date.year, 1, 1}.ToSeconds();
    // 1 February 2024 is 31 days past new year, giving 2024032.
    return date.year * 1000 + static_cast<int>((seconds - new_year) / kDay) + 1;
}

int64_t FarFuture() {
    return DateTime{2999, 12, 1}.ToSeconds();
}

}  // namespace trusted_day
