#pragma once

#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/base/signal.h"

class RewardItemControl;

// YueKa: the monthly card. Bought, it is valid through the same day of the next month, and pays a reward once on
// each trusted day it is valid.
class YueKaManager : public Singleton<YueKaManager> {
public:
    YueKaManager() { inst = this; }

    // Through the whole of its end day. Without a trusted time it is void when `check_online`, and otherwise judged
    // by the device's clock.
    static bool YueKaValid(bool check_online);
    // Whether today's reward has been taken.
    static bool TodayRewardGot();
    // Pays today's reward, if it is due, and shows it.
    void GetYueKaReward();
    void OnClickClose();

    // A stored time's day: year × 1000 + day of the year.
    static int64_t DayKey(int64_t trusted_seconds);
    // The same day and time of the next month; a day that month lacks becomes its last.
    static int64_t AddOneMonth(int64_t trusted_seconds);

    static constexpr int kRewardDiamonds = 50, kRewardGold = 50000;

    // Today's reward has just been paid: the store redraws the card's state.
    Signal<> _reward_taken;

    Ref<Object> _dlg;
    Ref<Object> _rewards;  // the reward cells' row
    std::vector<Ref<RewardItemControl>> _cells;

private:
    void OnCreate() override;
};
