#pragma once

#include "core/singleton.h"
#include "platform/base/named_enum.h"
#include "platform/base/signal.h"

class ButtonState;
class Label;
class Sprite;
class Widget;

NAMED_ENUM(eArchiveRewardType, diamond = 0, yeshuijing = 1, yishiyuntie = 2);

// One rung of a reward ladder: the eternal night's, by the best difficulty beaten, or the collection book's (TuLu),
// by the entries collected. It pays once.
class EvenIceRewardItem : public Component {
public:
    void Init(bool even_ice_or_tulu, int need_clear_lv, eArchiveRewardType reward_type, int reward_count, bool is_got,
              bool can_get);
    void Refresh();
    void OnClickGetReward();
    // Reached, and not yet taken.
    bool TipGet() const { return _can_get && !_is_got; }

    int _need_clear_lv = 0;
    eArchiveRewardType _reward_type = eArchiveRewardType::diamond;
    int _reward_count = 0;
    bool _is_got = false;
    bool _can_get = false;
    bool _even_ice_or_tulu = true;

private:
    void OnCreate() override;
    void Pay() const;

    Ref<Label> _title, _desc, _lb_reward_count;
    Ref<ButtonState> _get_reward_btn;
    Ref<Sprite> _reward_icon;
    Ref<Widget> _bg;
    Ref<Object> _already_got;
};

// The eternal night's ladder: a reward at every fifth difficulty beaten, with a badge for those that wait.
class EvenIceRewardManager : public Singleton<EvenIceRewardManager> {
public:
    static constexpr int kRungs = 26, kStep = 5, kRewardCount = 100;

    // Builds the ladder again from the store.
    void Init();
    void ShowUp();
    void OnClickClose();
    void RefreshTip();

    // For the collection book, whose ladder is built again after a claim.
    Signal<> _tulu_reward_claimed;

    std::vector<Ref<EvenIceRewardItem>> _reward_list;  // in ladder order

private:
    void OnCreate() override;

    Ref<Object> _dlg, _reward_p, _tip_reward_count;
    Template _reward_obj;  // a row
    Ref<Label> _tip_count_label;
};
