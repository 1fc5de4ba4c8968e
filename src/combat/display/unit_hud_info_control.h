#pragma once

#include "platform/base/color.h"
#include "platform/scene/scene.h"
#include "units/skills/state_data.h"

class BattleStateControl;
class CharControl;
class Label;
class ProgressBar;
class Sprite;
class TianXinGem;
class UIFollowTarget;
enum class eEnemyGroupType : int;

// The display that floats over a unit or a map object. A template gives it only the parts that it needs.
class UnitHudInfoControl : public Component {
public:
    void Setup(Object& follow_obj, std::string name, int lv, bool map_or_battle, float exp_progress);
    void SetLv(int lv, float exp_progress);
    void SetBoss();
    void SetEnemyType(eEnemyGroupType type);
    void SetNameColor(Color color);
    void SetHPMPProgress(int64_t hp, int64_t hp_max, int mp, int mp_max, int anger);
    void SetActionProgress(float percent);
    // Runs the experience bar up through each level gained.
    void ChangeExp(int got_exp, int pre_lv, float pre_exp_percent, int cur_lv, float cur_exp_percent, float delay);
    void RefreshArrow(float percent, float delay);
    // A level gained shows larger and brighter than other tips.
    void ShowTip(const std::string& tip, bool level_up = false);
    void SetTianXinGem(const std::vector<int>& gems);
    void ShowMPDetail(bool /*is_show*/, int /*mp*/) {}
    // ShiQi: morale.
    void SetEnemyShiQi(int shiqi, int shiqi_max);

    // The unit's battle states, at most one of each kind (states/unit_hud_states.cpp).
    // True when the state is new, false when it was merged into one that stood.
    bool AddState(StateData state, const CharControl& target);
    BattleStateControl* FindState(eStateType type) const;
    bool HaveState(eStateType type) const { return FindState(type) != nullptr; }
    float GetStateValue(eStateType type) const;
    int GetStateUseTime(eStateType type) const;
    std::vector<eStateType> GetTypeState(bool buff_or_debuff) const;
    // The use goes at once; only the icon waits.
    void ReduceStateTime(eStateType type, float delay);
    // Returns how much of `v` the state could give.
    int64_t CutStateValue(eStateType type, int64_t v);
    void RemoveStateByType(eStateType type);
    void RemoveAllState();
    void BattleUpdate(float delta_time, CharControl& unit);
    // An extra tick, which spends none.
    void TriggerState(CharControl& unit, eStateType state_type);
    void RefreshStatePosition(float delay);

    Ref<UIFollowTarget> _follow;
    Ref<Label> _name, _lv, _hp_detail, _mp_detail;
    Ref<ProgressBar> _hp_progress, _mp_progress, _anger_progress, _act_progress, _exp_progress;
    Ref<Object> _sub_all, _boss_sign, _anger_full, _map_part, _battle_part, _state_p, _enemy_shiqi_p;
    Ref<Sprite> _arrow;
    Template _hud_tip, _enemy_shiqi_obj;

private:
    Routine ChangeExpAsyc(int got_exp, int pre_lv, float pre_exp_percent, int cur_lv, float cur_exp_percent,
                          float delay);
    void OnExpValueChange(int value);
    Routine RefreshArrowAsyc(float percent, float delay);
    void Unlist(BattleStateControl* entry, float layout_delay);
    Routine RefreshStatePositionAsyc(float delay);

    // An entry leaves it before it is destroyed, but for one whose bearer a tick has killed: it stays until the dead
    // lose their states, and reads null if its badge has gone first.
    std::vector<Ref<BattleStateControl>> _state_list;
    std::vector<Ref<Sprite>> _enemy_shiqi_icons;
    std::vector<Ref<Object>> _tips;
    Ref<TianXinGem> _tianxin_gem;
};
