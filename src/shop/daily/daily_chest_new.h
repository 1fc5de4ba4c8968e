#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/routine/routine.h"
#include "platform/ui/view.h"
#include "world/enemies/enemy_group_define.h"

class ButtonState;
class ItemBase;
class Label;
class ProgressBar;
class RewardItemControl;
class Sprite;

// One of the five daily quests: win so many battles against groups of a kind (`Normal`: of any kind). Row 4 counts
// only while the monthly card is valid.
class QuestItemControl : public Component {
public:
    static constexpr int kYueKaQuest = 4;

    QuestItemControl(int index, eEnemyGroupType type, int count)
        : _index(index), _need_enemy_type(type), _need_enemy_count(count) {}

    void Setup(bool is_get_reward, int progress);
    void RefreshProgress();
    bool IsQuestComplete() const { return _is_get_reward; }
    bool Vaild() const;
    bool CanGetReward() const { return !_is_get_reward && _progress_count >= _need_enemy_count; }
    void OnEnemyKilled(int type);
    void OnClickGetReward();

    int _index = 0;
    eEnemyGroupType _need_enemy_type = eEnemyGroupType::Normal;
    int _need_enemy_count = 1;
    bool _is_get_reward = false;
    int _progress_count = 0;
    Ref<Label> _title, _request, _progress_lb;
    Ref<Object> _bg, _already_get_reward_tip;
    Ref<ProgressBar> _progress;
    Ref<ButtonState> _get_reward_btn;

private:
    void OnCreate() override;
};

// The short note by the quest button that a quest is done. It fades in, stays four seconds and goes.
class QuestCompleteTip : public Component {
public:
    void ShowUp(int index);

    Ref<Sprite> _icon;
    Ref<Label> _title, _request;

private:
    void OnCreate() override;
    static Routine ShowUpAsyc(Ref<QuestCompleteTip> self);
};

// The daily quests. They open with the story ("DailyChest") and start again on each new trusted day.
class DailyChestNew : public Singleton<DailyChestNew> {
public:
    static constexpr int kQuests = 5;
    static constexpr int kRewardCells = 4;

    struct QuestDefine {
        eEnemyGroupType type = eEnemyGroupType::Normal;
        int count = 1;
    };
    std::vector<QuestDefine> _defines;  // content/daily/quests.yaml

    void SetupAllQuest();
    void RefreshQuestTip();
    void OnEnemyKilled(int type);
    void OnTimeRefresh(int64_t now);
    void StartDailyChest();
    void RefreshYueKaQuestState();
    void ShowUpQuestComplete(int index);
    void GetReward(int index);
    // What a quest pays at that average level, in the order of the reward cells.
    static std::vector<std::shared_ptr<ItemBase>> RewardsOf(int index, int avg_level);

    void OnClickOpenDlg();
    void OnClickCloseDlg();
    void GetLiuFangZhiZheng();
    void OnClickCloseRewardDlg();

    bool IsValid() const { return _is_valid; }
    // The arena has its own marks where the button stands.
    void ShowButton(bool shown);

    // The monthly card; the shop answers.
    std::function<bool()> _yueka_valid = [] { return false; };

    std::vector<Ref<QuestItemControl>> _quests;
    Ref<Object> _dlg, _get_reward_dlg, _quest_btn, _tip_valid_quest, _tip_can_get_reward, _tip_inside_point;
    std::vector<Ref<RewardItemControl>> _rewards;
    Ref<Object> _reward_p;
    Ref<Label> _can_use_quest_count;
    Ref<Object> _get_liufangzhizheng_btn;
    bool _is_valid = false;
    bool _button_shown = true;
    View _quest_complete_tip_obj, _quest_complete_tip_left_obj;

private:
    void OnCreate() override;
    void OnStart() override;
    void BuildDialogs();
};
