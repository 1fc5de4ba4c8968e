#pragma once

#include <deque>
#include <optional>

#include "platform/base/named_enum.h"
#include "platform/scene/scene.h"

class Collider;
class Model;

NAMED_ENUM(ePlayerAnimState, Idle = 0, Run = 1, Attack = 2, Cheer = 3, Ultimate = 4, Attacked = 5, Dodge = 6, Dead = 7);

// Moves and animates one figure: an avatar on the map, or a body in battle.
class PlayerControl : public Component {
public:
    // How near a hero comes to a wall or another body.
    static constexpr float kRadius = 0.13f;
    // A walker has come to a point this near it, and heads on for the next corner of his way from there.
    static constexpr float kArrived = 0.05f;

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
    void SetFollower(PlayerControl* follower) { _follower = follower; }
    // A follower leaves the chain to walk to a spot of his own, as the team stands for a talk, and takes his place in
    // it again when called.
    void StandAside(Vec3 spot);
    void FallIn();
    void MoveToTarget(Vec3 target_pos);
    // Walks through these corners in turn, as a tap on the ground sends him; whoever follows is handed each corner.
    // `sought` is the one the tap walks him up to, if it was one.
    void WalkThrough(std::vector<Vec3> corners, const Object* sought = nullptr);
    void AddPathPoint(Vec3 point);
    // Ends when it stands still.
    Routine RunTo(Vec3 target_pos);
    void StopWalk(bool clear_target);
    // Stands there at once, and forgets where it was going.
    void Place(Vec3 position);
    void SetNoReaction(float no_reaction_duration) { _no_reaction = no_reaction_duration; }
    // A shove, which nothing stops.
    void DirectMoveTo(Vec3 target);
    // Blinks, to show that no battle can start.
    void MapShine(float duration);
    void TestShine() { MapShine(8); }

    Ref<Model> _model;
    ePlayerAnimState _cur_anim_state = ePlayerAnimState::Idle;
    bool _main_player = false;
    float _move_speed = 1.35f;
    float _move_speed_scale = 1;
    float _move_speed_joy_scale = 1;
    bool _gen_foot_step = false, _gen_map_dash = false;
    Ref<Collider> _collider;  // of the main hero, or an enemy on the map

    // Meets the person, chest or the like that the main hero stands against, as touching it anew would: a tap on it
    // walks him nowhere, so no touch begins. False when he does not stand against it, or it is a foe (whom a touch
    // fights, or who waits for the screen to close).
    bool MeetIfLeaningOn(const Object& thing);
    // The person last met by a touch, whom a brush does not meet again until the hero has stood clear of him.
    const Object* JustMet() const { return _just_met.get(); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void Walk();
    // Where to walk now; nothing when it has arrived.
    std::optional<Vec3> ChooseTarget();
    Vec3 StepTowards(Vec3 target) const;
    void HeadFor(Vec3 target_pos);
    void GiveUpWhenBlocked(Vec3 position, float stride);
    void GenerateFootStep();
    void GenerateMapRunDashEffect();

    // The main hero's contacts (world/avatar/player_contacts.cpp)
    bool Reacts() const;
    void OnTouched(Collider& solid);
    void OnEntered(Collider& trigger);
    void MeetNpc(Object& npc);
    // One just met by a touch is met again by a touch only once the hero has stood clear of him, or when the player
    // sends him there: a walk elsewhere that brushes him in passing does not open his talk anew.
    bool BrushesOneJustMet(const Object& other) const;
    void ForgetOneJustMetOnceClear();

    void LaterRecoverColor();
    void ShowGain(const Template& effect);
    Routine DirectMoveToAsyc(Vec3 target);
    Routine MapShineAsyc(float duration);

    std::string _model_path;
    bool _battle_mode = false;
    bool _is_showed_dead = false;
    Ref<PlayerControl> _follow_target, _follower;
    Ref<PlayerControl> _stood_aside_from;  // the one he follows, while he stands aside
    float _follow_distance = 0.25f;
    std::optional<Vec3> _target_pos;
    std::deque<Vec3> _path_points;  // the trail of the one ahead
    std::deque<Vec3> _corners;      // still to walk through, after the target
    bool _stop_move = false;
    Vec3 _last_position{0};
    float _blocked_time = 0;
    float _move_foot_step = 0;
    bool _foot_left_or_right = true;
    Vec3 _pre_gen_foot_pos{0};
    Ref<Collider> _waiting_enemy;  // it touched while contacts were ignored
    Ref<Object> _just_met;         // the person last met by a touch, until the hero stands clear of him
    Ref<const Object> _sought;     // what the walk under way was sent to
    float _no_reaction = 1;        // seconds in which contacts are ignored
    Vec3 _target_lookat{0};
    bool _slow_lookat = false;
    float _lookat_speed = 500;
};

// Makes `object` a figure that can walk and fight.
PlayerControl& MakeBody(const std::string& model, Object& object);
