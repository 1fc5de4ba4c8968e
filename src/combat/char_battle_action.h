#pragma once

#include "platform/scene/object.h"

class CharControl;
class PlayerControl;

// The part of a body that fights: its action gauge, and where effects leave and reach it.
class CharBattleAction : public Component {
public:
    static constexpr float kReady = 100;

    void SetCharControl(CharControl& unit_control);
    void BattleUpdate(float delta_time);
    void AddActionProgress(float delta_time);
    void UseActionProgress();
    // A negative amount is a set-back.
    void ExtraAddAction(float add_action, float delay);
    void ResetActionProgress() { SetProgress(0); }

    void ShowDead();
    void ShowGetAnger(float delay);
    void ResetPlayerControl();
    void PrepareCast(const CharControl& target);

    Ref<Object> _hit_point, _fire_point;
    Ref<CharControl> _unit_control;
    Ref<PlayerControl> _unit_move;
    float _action_progress = 0;
    bool _enemy_npc = false;  // an enemy that falls as a hero does

private:
    void OnCreate() override;
    void SetProgress(float progress);
    Routine ExtraAddActionAsyc(float add_action, float delay);
};
