/*
 * Counts days by the clock of OfflineManager, and keeps the countdown that a shop starts at
 * opening, steps while open and checks through Due.
 */
#include "shop/shops/shop_day.h"

#include <algorithm>

#include "core/offline_manager.h"
#include "core/utils.h"
#include "platform/base/date_time.h"

int shop_day::DayKey(int64_t seconds) {
    const DateTime day = DateTime::FromSeconds(seconds);
    const int64_t new_year = DateTime{day.year, 1, 1}.ToSeconds();
    // Three digits leave room for day 366, so keys sort by date: 31 December 2023 gives 2023365,
    // below 2024001.
    return day.year * 1000 + static_cast<int>((seconds - new_year) / 86'400) + 1;
}

int64_t shop_day::FarFuture() {
    return DateTime{2999, 12, 1}.ToSeconds();
}

bool shop_day::Trusted() {
    return OfflineManager::Instance()->ServerValid();
}

int64_t shop_day::Now() {
    return OfflineManager::Instance()->GetTime();
}

int64_t shop_day::Stamp() {
    return Trusted() ? Now() : FarFuture();
}

void shop_day::Countdown::Start() {
    if (!Trusted()) {
        _left = kDaySeconds;
        return;
    }
    // At 06:00:00 this leaves 86400 - 1 - 21600 = 64799 seconds.
    const int64_t into_day = Now() % static_cast<int64_t>(kDaySeconds);
    _left = std::min(kDaySeconds, static_cast<double>(kDaySeconds - 1 - into_day));
}

bool shop_day::Countdown::Due() {
    if (_left > 0) return false;
    _left = kDaySeconds;
    return true;
}

std::string shop_day::Countdown::Text() const {
    return Utils::SecondToTime(static_cast<int>(_left));
}
