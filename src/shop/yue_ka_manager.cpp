#include "shop/yue_ka_manager.h"

#include "core/data_control.h"
#include "core/offline_manager.h"
#include "platform/base/date_time.h"

bool YueKaManager::YueKaValid(bool check_online) {
    constexpr int64_t kDay = 24 * 60 * 60;
    OfflineManager& clock = *OfflineManager::Instance();
    const int64_t last_day = DataControl::GetYueKa();
    if (last_day <= 0 || (check_online && !clock.ServerValid())) return false;
    const int64_t now = clock.ServerValid() ? clock.GetTime() : device_clock::Local().ToSeconds();
    return last_day / kDay >= now / kDay;
}
