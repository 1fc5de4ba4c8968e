#pragma once

#include "core/singleton.h"

// YueKa: the monthly card.
class YueKaManager : public Singleton<YueKaManager> {
public:
    // It holds through the whole of its last day. Without a trusted time it is void when `check_online`, and
    // otherwise judged by the device's clock.
    static bool YueKaValid(bool check_online);
};
