#pragma once

#include <array>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class ButtonState;
class EnemyGroupDefine;
class Label;
class Sprite;

// MuZhuang: the training dummies at home. This sets up a bout with one to six of one kind of dummy, as a boss group
// or not.
class MuZhuangDlg : public Singleton<MuZhuangDlg> {
public:
    static constexpr int kMostDummies = 6;

    void ShowUp(int index);
    void OnClickMinus();
    void OnClickPlus();
    void OnClickIsBoss();
    void OnClickBattle();
    void OnClickClose();

    int _cur_index = 0;
    int _enemy_count = kMostDummies;
    bool _is_boss = true;

private:
    void OnCreate() override;
    void ShowCount();

    Ref<Object> _dlg, _muzhuang0_desc, _muzhuang1_desc, _isboss_inside;
    Ref<Label> _enemy_count_lb;
};

// One record of the challenge, with its stars.
class MZTZRecord : public Component {
public:
    explicit MZTZRecord(Words name) : _name(std::move(name)) {}

    void Setup(const std::string& record_v, int star);

    Ref<Label> _record_text;
    std::vector<Ref<Sprite>> _stars;
    Color _disactive_color = Color::Bytes(44, 44, 44);

private:
    void OnCreate() override;

    Words _name;
};

// The diamonds that one record has earned: a star at a time, a target beaten for each.
class MuZhuangTZRewardItem : public Component {
public:
    MuZhuangTZRewardItem(int tz_type, Words name) : _tz_type(tz_type), _name(std::move(name)) {}

    void Refresh();
    void OnClickGetReward();
    bool IsRewardValid() const { return _reward_valid; }

    const int _tz_type;  // 0 the best single hit, 1 the best cast, 2 the fastest win
    Ref<Label> _target_score_lb;
    Ref<ButtonState> _get_reward_btn;
    Ref<Object> _all_got, _reach_show, _unreach_show;
    std::vector<Ref<Sprite>> _stars;
    int _cur_star = 0;
    bool _reward_valid = false;

private:
    void OnCreate() override;

    Words _name;
};

// TZ: the dummy's challenge. A fixed bout whose three records are kept, each rated against ten targets, two rows of
// five stars, and each target beaten pays once.
class MuZhuangTZDlg : public Singleton<MuZhuangTZDlg> {
public:
    static constexpr int kStarsARow = 5, kDiamondsAStar = 100;
    // A fastest win above this, in hundredths of a second, is no win at all.
    static constexpr int kNoBattleTime = 1'000'000;

    void ShowUp();
    void OnClickBattle();
    void OnClickReward();
    void OnClickCloseReward();
    void OnClickClose();

    // The battle tells these after every hit, every cast and every won bout; they keep only what beats the record.
    void CheckMaxSingleDamage(int64_t damage);
    void CheckMaxTurnDamage(int64_t damage);
    void CheckMinBattleTime(int battle_time);

    // The number of targets that a value beats.
    int GetRecordMaxSingleDamage(int64_t damage) const;
    int GetRecordMaxTurnDamage(int64_t damage) const;
    int GetRecordMinBattleTime(int battle_time) const;

    void RefreshShow();
    void RefreshReward();

    // Of a record by its `_tz_type`: its targets, and whether it meets target `n`.
    int TargetCount(int tz_type) const;
    bool Meets(int tz_type, int n) const;
    std::string TargetText(int tz_type, int n) const;

    std::array<Ref<MZTZRecord>, 3> _records;
    Ref<EnemyGroupDefine> _enemy_define;
    std::vector<int64_t> _record_max_single_damage, _record_max_turn_damage;  // ascending
    std::vector<int> _record_min_battle_time;                                 // descending
    int64_t _max_single_damage = 0, _max_turn_damage = 0;
    int _min_battle_time = 99'999'999;
    std::vector<Ref<MuZhuangTZRewardItem>> _rewards;
    Ref<Object> _reward_tip;
    Ref<Object> _dlg, _reward_dlg;

private:
    void OnCreate() override;
    void OnStart() override;
    void BuildRewardDialog();
    void LoadTargets();
};

// Lights the first `star` of a row of five, in grey, or in orange for the second five.
void LightStars(const std::vector<Ref<Sprite>>& stars, int star, Color unlit);
