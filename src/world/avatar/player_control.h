#pragma once

#include "platform/base/named_enum.h"
#include "platform/scene/scene.h"

class Model;

NAMED_ENUM(ePlayerAnimState, Idle = 0, Run = 1, Attack = 2, Cheer = 3, Ultimate = 4, Attacked = 5, Dodge = 6, Dead = 7);

// Moves and animates one figure: an avatar on the map, or a body in battle.
class PlayerControl : public Component {
public:
    explicit PlayerControl(std::string model) : _model_path(std::move(model)) {}

    // `delay` is for a dodge.
    void SetAnimState(ePlayerAnimState state, float delay = 0);
    void SlowLookAt(Vec3 target_pos, float speed, bool is_direct_turn);
    // One of the model's named points, or the figure itself when it has none of that name.
    Object& Point(std::string_view name) const;
    Object& GetHudPoint() const { return Point("hud"); }

    void SetBattleMode();
    void ShowBattleDead(bool is_dead);
    void ShowAddHP();
    void ShowAddMP();
    void ShowAddAnger();
    void ShowAddAction() { ShowAddMP(); }

    // The walking team is a chain, in which each follows the one ahead.
    void SetToMainPlayer(bool main_player);
    void FollowTarget(PlayerControl* follow_target, float distance);
    void ResetFollowRelation() { _follower = _follow_target = nullptr; }
    void StopWalk(bool clear_target);
    void SetNoReaction(float no_reaction_duration) { _no_reaction = no_reaction_duration; }
    // A shove, which nothing stops.
    void DirectMoveTo(Vec3 target);
    // Blinks, to show that no battle can start.
    void MapShine(float duration);

    Ref<Model> _model;
    ePlayerAnimState _cur_anim_state = ePlayerAnimState::Idle;
    bool _main_player = false;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void LaterRecoverColor();
    void ShowGain(const Template& effect);
    Routine DirectMoveToAsyc(Vec3 target);
    Routine MapShineAsyc(float duration);

    std::string _model_path;
    bool _battle_mode = false;
    bool _is_showed_dead = false;
    Ref<PlayerControl> _follow_target, _follower;
    float _follow_distance = 0.25f;
    float _no_reaction = 1;  // seconds in which contacts are ignored
    Vec3 _target_lookat{0};
    bool _slow_lookat = false;
    float _lookat_speed = 500;
};

// Makes `object` a figure that can walk and fight.
PlayerControl& MakeBody(const std::string& model, Object& object);
