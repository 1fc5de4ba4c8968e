#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/routine/routine.h"
#include "platform/ui/view.h"

class ButtonState;
class ItemBase;
class Label;
class ProgressBar;
class RewardItemControl;
class Sprite;

// The daily chests: three a day on the same "DailyChest" flag and "lastdailychesttime" as the quests. Each chest
// fills from 0 to 100 % and opens by hand, or by itself three seconds after it is full; the next chest is of a richer
// kind. The daily quests serve in its stead: nothing fills it and the map has no button for it.
class DailyChestDlg : public Singleton<DailyChestDlg> {
public:
    static constexpr int kChestsADay = 3;
    static constexpr int kFull = 100;
    static constexpr int kKinds = 3;
    static constexpr int kRewardCells = 4;
    static constexpr float kAutoClaimDelay = 3;

    // The day check: a new trusted day brings three chests of the first kind back, empty.
    void OnTimeRefresh(int64_t now);
    // Fills the current chest by so many percent; a chest that becomes full opens on its own a little later.
    void AddProgress(int percent);
    // Opens the current chest when it is full. False when nothing was opened.
    bool OnClickGetReward();
    void OnClickOpenDlg();
    void OnClickCloseDlg();
    void Refresh();

    // What a chest of that kind holds at that average hero level, in the order of the reward cells.
    static std::vector<std::shared_ptr<ItemBase>> RewardsOf(int kind, int avg_level);
    // The kind of the next chest once `left` chests remain today.
    static int KindAfter(int left) { return left <= 0 ? 0 : std::min(kKinds - 1, kChestsADay - left); }

    Ref<Object> _dlg, _reward_p, _done_tip, _chest_part;
    Ref<Sprite> _chest_icon;
    Ref<ProgressBar> _progress;
    Ref<Label> _progress_lb, _count_lb, _kind_lb;
    Ref<ButtonState> _get_btn;
    std::vector<Ref<RewardItemControl>> _rewards;

private:
    void OnCreate() override;
    static Routine AutoClaimAsyc(Ref<DailyChestDlg> self, int left);
};
