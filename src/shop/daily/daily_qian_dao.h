#pragma once

#include <memory>
#include <vector>

#include "core/data/daily_records.h"
#include "core/singleton.h"
#include "items/materials/equip_mat_item_type.h"
#include "items/souls/mo_hun_type.h"
#include "platform/ui/view.h"

class ButtonState;
class EquipMatItem;
class Label;
class MoHunSelfChoose;
class ProgressBar;
class Sprite;
namespace content {
class Node;
}

// A day's reward of the sign-in calendar.
struct DailyRewardItem {
    eEquipMatItemType _type = eEquipMatItemType::Other_MoneyBag;
    int _star = 0;
    int _count = 1;

    static DailyRewardItem Read(const content::Node& node);
};

// One day of the calendar. `_day` counts from 0.
class QianDaoItemControl : public Component {
public:
    void Setup(int month, int day, std::shared_ptr<EquipMatItem> item, eQianDaoState state);
    void Refresh();
    eQianDaoState GetCurState() const { return _cur_state; }
    void OnClickQianDao();
    // Signs today, or a day within the last three once paid for. False when nothing changed.
    bool DoQianDao();

    std::shared_ptr<EquipMatItem> _item;
    int _month = 1;
    int _day = 0;
    eQianDaoState _cur_state = eQianDaoState::Future;
    Ref<Sprite> _icon, _bg;
    Ref<Label> _count, _day_info;
    Ref<Object> _passed_sign, _current_sign, _buqian_sign, _got_sign;

private:
    void OnCreate() override;
};

// One of the four milestones of signed days in the month.
class QianDaoTotalItem : public Component {
public:
    QianDaoTotalItem(int index, int need) : _index(index), _need_qiandao_count(need) {}

    void Setup(bool is_get_reward, int count);
    void RefreshProgress();
    bool IsQuestComplete() const { return _is_get_reward; }
    bool Vaild() const { return !_is_get_reward; }
    bool CanGetReward() const { return !_is_get_reward && _progress_count >= _need_qiandao_count; }
    void OnClickGetReward();
    void SetGotReward();

    int _index = 0;
    int _need_qiandao_count = 1;
    bool _is_get_reward = false;
    int _progress_count = 0;
    Ref<ProgressBar> _progress;
    Ref<Object> _bg, _already_get_reward_tip;
    Ref<Label> _progress_lb;
    Ref<ButtonState> _get_reward_btn;

private:
    void OnCreate() override;
};

// QianDao: the monthly sign-in calendar. A day a cell, today's free, the three before it for 30 diamonds each, and
// four milestones of signed days. It is built once a run, at the first trusted time, and keeps that month and day.
class DailyQianDao : public Singleton<DailyQianDao> {
public:
    static constexpr int kBuQianPrice = 30;
    static constexpr int kBuQianDays = 3;
    static constexpr int kMilestones = 4;
    static constexpr int kSoulMilestone = 1;

    // The reward of each day, repeating, and the signed days that the milestones need (content/daily/).
    std::vector<DailyRewardItem> _rewards;
    std::vector<int> _milestone_needs;

    // One entry a day of the trusted month, 1 when signed.
    void SetupAllQianDao(const std::vector<int>& day_state);
    void RefreshQianDaoTotal();
    void RefreshQDTotalTip();
    void ShowConfirmBuQian(QianDaoItemControl& cell);
    void OnClickCancelBuQian();
    void OnClickConfirmBuQian();
    void NotifyQianDao(eQianDaoState state);
    void GetQianDaoTotalReward(int index);

    // The boss soul of milestone 1, chosen from a fixed list.
    static const std::vector<eMoHunType>& SelfChooseTypes();
    void SetupMohunSelfChoose();
    void OnSelectMoHunSelf(MoHunSelfChoose& cell);
    void OnClickSelectMoHunSelf(eMoHunType type);
    void OnClickChooseMoHunSelf();
    void OnClickCloseMoHunSelfChoose();

    // The calendar's button on the map opens it; nothing else does.
    void OnClickOpenDlg();
    void OnClickCloseDlg();

    bool IsInited() const { return _is_inited; }
    // The arena has its own marks where the button stands.
    void ShowButton(bool shown) { _button->SetActive(shown); }

    Ref<Object> _dlg, _qiandao_p, _buqian_dlg, _mohun_self_choose_dlg, _mohun_self_choose_p;
    Ref<QianDaoItemControl> _cur_buqian;
    std::vector<Ref<QianDaoItemControl>> _qiandao_list;
    std::vector<Ref<Object>> _empty_tips;
    std::vector<Ref<QianDaoTotalItem>> _qiandao_totals;
    Ref<Label> _qiandao_total_info, _buqian_info;
    Ref<MoHunSelfChoose> _cur_mh_self;
    Ref<ButtonState> _choose_mohun_self_btn;
    std::vector<Ref<MoHunSelfChoose>> _mh_self_chooses;
    Ref<Object> _qd_tip_point, _qdtotal_tip_point;
    Ref<Sprite> _qd_btn_tip_valid;
    Ref<Object> _button;

private:
    void OnCreate() override;
    void BuildDialog();
    void BuildChoices();
    void TintButton(bool lit);
    void Close(Object& dlg);

    bool _is_inited = false;
};
