/*
 * Walks, turns and animates one character, as the hero in the lead, as a follower or in battle.
 * Each frame OnFrame lets Walk ask ChooseTarget for a point, take one step towards it and choose
 * between Run and Idle. A leader goes to _target_pos and then through _corners, and drops path
 * points into his _follower, who walks them in order so as to keep to the same route. Walking
 * works on the flat with height 0. StopWalk ends a walk and leaves the state at Idle, which is
 * what RunTo waits for.
 */
#include "world/avatar/player_control.h"

#include "combat/char_battle_action.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"
#include "story/map_buff_manager.h"
#include "story/talk_manager.h"
#include "world/avatar/joy_stick_control.h"

namespace {

constexpr Color kWounded{1, 0.3f, 0.3f};
constexpr Vec3 kLevel{1, 0, 1};
constexpr float kFootStepLength = 0.2f, kHeroRadius = PlayerControl::kRadius;

}  // namespace

PlayerControl& MakeBody(const std::string& model, Object& object) {
    PlayerControl& body = object.Add<PlayerControl>(model);
    object.Add<CharBattleAction>();
    return body;
}

void PlayerControl::OnCreate() {
    _model = &object().AddChild("model").Add<Model>(_model_path);
}

Object& PlayerControl::Point(std::string_view name) const {
    Object* point = _model->Point(name);
    // A model without that point gives the character's own object, so callers always get something
    // to attach to.
    return point ? *point : object();
}

void PlayerControl::SetAnimState(ePlayerAnimState state, float delay) {
    using enum ePlayerAnimState;
    _cur_anim_state = state;
    Animator* animator = _model->animator();
    if (!animator) return;
    Object& model = _model->object();
    switch (state) {
        case Idle:
            // A stride cut short still leaves its print. The exchange zeroes the count, so setting
            // Idle again adds no second one.
            if (std::exchange(_move_foot_step, 0) > 0) GenerateFootStep();
            if (_main_player) JoyStickControl::Instance()->HideMoveSign();
            return animator->SetFloat("Speed", 0);
        case Run:
            return animator->SetFloat("Speed", 1);
        case Attack:
            return animator->SetTrigger("Attack");
        case Cheer:
            return animator->SetTrigger("Passive");
        case Ultimate:
            return animator->SetTrigger("Active");
        case Dead:
            return animator->SetTrigger("Dead");
        case Attacked:
            _model->Flash(kWhite.WithAlpha(0.7f), 0.12f);
            _model->SetColor(kWounded);
            // The colour is chosen when the time is up, so a character shown dead by then stays
            // tinted instead of turning white.
            CallLater(0.25f, [this] { LaterRecoverColor(); });
            tween::MoveAxisTo(model, tween::Axis::X, 0.05f, 0.2f, Ease::OutExpo);
            tween::MoveAxisTo(model, tween::Axis::X, 0, 0.1f).Delay(0.25f);
            return;
        case Dodge:
            tween::MoveAxisTo(model, tween::Axis::Z, -0.1f, 0.2f, Ease::OutExpo).Delay(delay);
            // Both moves are shifted by the delay. With 0.1 the model leaves at 0.1 s, is out at
            // 0.3 s, starts back at 0.35 s and stands in place at 0.45 s.
            tween::MoveAxisTo(model, tween::Axis::Z, 0, 0.1f).Delay(delay + 0.25f);
            SoundManager::Instance()->PlaySound("Dodge", delay * 0.5f);
            return;
    }
}

void PlayerControl::LaterRecoverColor() {
    _model->SetColor(_is_showed_dead ? kWounded : kWhite);
}

void PlayerControl::SetBattleMode() {
    _battle_mode = true;
    // Only the model turns, not the object that carries it. From here on OnFrame no longer calls
    // Walk.
    _model->object().rotation = {0, -90, 0};
}

void PlayerControl::ShowBattleDead(bool is_dead) {
    _is_showed_dead = is_dead;
    LaterRecoverColor();
    if (Animator* animator = _model->animator()) is_dead ? animator->SetTrigger("Dead") : animator->Jump("Idle", 0);
}

void PlayerControl::ShowAddHP() {
    ShowGain(GlobalThings::Instance()->_addhp_effect);
}

void PlayerControl::ShowAddMP() {
    ShowGain(GlobalThings::Instance()->_addmp_effect);
}

void PlayerControl::ShowAddAnger() {
    ShowGain(GlobalThings::Instance()->_addanger_effect);
}

void PlayerControl::ShowGain(const Template& effect) {
    if (object().active_in_scene()) Utils::QuickInstantiate(effect, object());
}

void PlayerControl::SlowLookAt(Vec3 target_pos, float speed, bool is_direct_turn) {
    _target_lookat = target_pos;
    _lookat_speed = speed;
    _slow_lookat = true;
    // Snaps the yaw at once. OnLateFrame then finds less than a degree left and ends the turn,
    // unless the bearing has changed meanwhile.
    if (is_direct_turn) _model->object().rotation.y = YawOf(object().ToLocal(target_pos));
}

void PlayerControl::OnLateFrame() {
    if (!_slow_lookat) return;
    const Vec3 way = object().ToLocal(_target_lookat) * Vec3(1, 0, 1);
    float& yaw = _model->object().rotation.y;
    // The length is tested first, because a target right on top of the character has no direction
    // to turn to. Under one degree the turn counts as done. At a speed of 500, a frame of 0.02 s
    // allows 10 degrees.
    _slow_lookat = glm::length(way) > 1e-3f && std::abs(AngleBetween(yaw, YawOf(way))) >= 1;
    if (_slow_lookat) yaw = TurnTowards(yaw, YawOf(way), _lookat_speed * timing::Delta());
}

void PlayerControl::OnFrame() {
    if (_no_reaction > 0) _no_reaction -= timing::Delta();
    if (_waiting_enemy && Reacts()) {
        // Emptied before the call, since OnTouched may store the same enemy again while a screen
        // is open.
        Collider& enemy = *std::exchange(_waiting_enemy, nullptr);
        const float reach = kHeroRadius + enemy.shape.size.x / 2 + 0.02f;
        if (glm::distance(enemy.object().WorldPosition(), object().WorldPosition()) < reach) OnTouched(enemy);
    }
    ForgetOneJustMetOnceClear();
    if (!_stop_move && !_battle_mode) Walk();
}

std::optional<Vec3> PlayerControl::ChooseTarget() {
    const Vec3 position = object().WorldPosition() * kLevel;
    if (_follow_target) {
        _target_pos = _follow_target->object().WorldPosition() * kLevel;
        // Two thresholds keep a follower from flickering between Run and Idle. With a distance of
        // 0.45 he sets off once the leader is more than 0.45 away, and stops only within 0.36.
        const float near_enough = _follow_distance * (_cur_anim_state == ePlayerAnimState::Run ? 0.8f : 1);
        if (glm::distance(position, *_target_pos) <= near_enough) {
            _path_points.clear();
            return {};
        }
        // Recorded points come before the straight line to the leader, which could lead through a
        // wall that the leader went round.
        if (!_path_points.empty()) return _target_pos = _path_points.front();
    }
    if (_target_pos && glm::distance(position, *_target_pos) <= kArrived) {
        _target_pos.reset();
        if (!_corners.empty()) {
            // HeadFor sets _target_pos again, so the walk goes on to the next corner without a
            // frame of Idle between.
            HeadFor(_corners.front());
            _corners.pop_front();
        }
    }
    return _target_pos;
}

Vec3 PlayerControl::StepTowards(Vec3 target) const {
    const float blessing = MapBuffManager::Instance()->HasBuff(eMapBuffType::JiXing) ? 1.5f : 1;
    // With a speed of 1, both scales at 1 and the buff on, this gives 1 * 1.5 * 1.2 = 1.8 units a
    // second, or 0.036 in a frame of 0.02 s.
    const float speed = _move_speed * _move_speed_scale * _move_speed_joy_scale * blessing * 1.2f;
    return Normalised((target - object().WorldPosition()) * kLevel) * speed * timing::Delta();
}

void PlayerControl::Walk() {
    const auto target = ChooseTarget();
    if (!target) {
        if (_cur_anim_state != ePlayerAnimState::Idle) SetAnimState(ePlayerAnimState::Idle);
        return;
    }
    const Vec3 position = object().WorldPosition() * kLevel;
    Vec3 step = StepTowards(*target);
    // A step that would reach or pass the target is replaced. With 0.03 left and a step of 0.05, a
    // plain walk lands exactly on the target, while a follower on a path drops that point and
    // heads for the next one in the same frame.
    if (glm::length(step) >= glm::distance(position, *target) - 0.001f) {
        if (_follow_target && !_path_points.empty()) {
            _path_points.pop_front();
            // Hands the trail on, so that whoever follows this follower takes the same route.
            if (_follower) _follower->AddPathPoint(position);
            _target_pos = _path_points.empty() ? _follow_target->object().WorldPosition() : _path_points.front();
            step = StepTowards(*_target_pos);
        } else {
            step = *target - position;
        }
    }
    // The target survives the talk and the walk resumes after it. A stride of 0 never counts as
    // blocked in GiveUpWhenBlocked, because no distance is less than 0.
    if (TalkManager::Instance()->IsShowingUI()) step = Vec3(0);
    object().SetWorldPosition(position + step);
    SlowLookAt(*_target_pos, 500, false);
    SetAnimState(ePlayerAnimState::Run);

    _move_foot_step += glm::length(step);
    if (_move_foot_step >= kFootStepLength) {
        GenerateFootStep();
        _move_foot_step = 0;
        if (_move_speed_scale > 1 && _gen_map_dash) GenerateMapRunDashEffect();
    }
    if (_main_player) GiveUpWhenBlocked(position, glm::length(step));
}

// A wall that the hero already leans on makes no new contact to stop him.
void PlayerControl::GiveUpWhenBlocked(Vec3 position, float stride) {
    // Both positions are taken before a step, so their distance is what the last frame really
    // achieved. For a stride of 0.05, less than 0.01 counts as blocked. One free frame resets the
    // time, so only more than 0.3 s of blocking in a row ends the walk.
    const bool blocked = glm::distance(position, std::exchange(_last_position, position)) < stride * 0.2f;
    _blocked_time = blocked ? _blocked_time + timing::Delta() : 0;
    if (_blocked_time > 0.3f) StopWalk(false);
}

void PlayerControl::GenerateFootStep() {
    const Vec3 position = object().WorldPosition();
    // Stops prints from piling up on one spot when the character starts and stops without getting
    // anywhere.
    if (!_gen_foot_step || glm::distance(position, _pre_gen_foot_pos) < 0.03f) return;
    _pre_gen_foot_pos = position;
    Object& print = Utils::QuickInstantiate(GlobalThings::Instance()->_map_foot_step, *object().parent());
    print.rotation = _model->object().rotation;
    // Prints fall in turn 0.035 to either side of the line of walking, at right angles to where
    // the model faces.
    print.SetWorldPosition(position + DirectionOf(print.rotation.y + 90) * (_foot_left_or_right ? 0.035f : -0.035f));
    _foot_left_or_right = !_foot_left_or_right;
    SoundManager::Instance()->PlayWalk(1);
}

void PlayerControl::GenerateMapRunDashEffect() {
    Utils::QuickInstantiate(GlobalThings::Instance()->_map_dash_effect, _model->object());
}

void PlayerControl::MoveToTarget(Vec3 target_pos) {
    _corners.clear();
    _sought = nullptr;
    HeadFor(target_pos);
}

void PlayerControl::WalkThrough(std::vector<Vec3> corners, const Object* sought) {
    if (corners.empty()) return StopWalk(false);
    // Has to come first, because MoveToTarget clears both _corners and _sought. Of the corners A,
    // B and C, A becomes the target while B and C wait in the queue.
    MoveToTarget(corners.front());
    _corners.assign(corners.begin() + 1, corners.end());
    _sought = sought;
}

void PlayerControl::HeadFor(Vec3 target_pos) {
    // Marks the spot where the leader changes direction, so that the follower turns there too
    // instead of cutting the corner.
    if (_follower) _follower->AddPathPoint(object().WorldPosition());
    _target_pos = target_pos * kLevel;
    _blocked_time = 0;
}

void PlayerControl::AddPathPoint(Vec3 point) {
    // Points are taken only while following someone, and not while this character's own collider
    // is on, as it is for the main player.
    if (_follow_target && !(_collider && _collider->enabled())) _path_points.push_back(point * kLevel);
}

Routine PlayerControl::RunTo(Vec3 target_pos) {
    _corners.clear();
    _target_pos = target_pos * kLevel;
    do {
        // The wait comes before the test because the state is normally still Idle when the run is
        // ordered; Walk sets Run on a later frame.
        co_await Seconds(0.1f);
    } while (_cur_anim_state != ePlayerAnimState::Idle);
}

void PlayerControl::Place(Vec3 position) {
    object().SetWorldPosition(position);
    _corners.clear();
    if (_collider) _collider->Warp();
    _path_points.clear();
    StopWalk(false);
}

void PlayerControl::SetToMainPlayer(bool main_player) {
    _main_player = main_player;
    // The collider is made and connected once, then only switched on and off. Adding it each time
    // would report every contact more than once.
    if (main_player && !_collider) {
        _collider = &object().Add<Collider>(Collider::Kind::Mover, Collider::Circle(kHeroRadius));
        _collider->touched.Connect(*this, [this](Collider& solid) { OnTouched(solid); });
        _collider->entered.Connect(*this, [this](Collider& trigger) { OnEntered(trigger); });
    }
    if (_collider) _collider->SetEnabled(main_player);
    if (main_player) FollowTarget(nullptr, 0.45f);
}

void PlayerControl::FollowTarget(PlayerControl* follow_target, float distance) {
    _follow_target = follow_target;
    _follow_distance = distance;
    // Links the leader back to this follower. Passing null leaves the former leader's link in
    // place, but AddPathPoint ignores his points while _follow_target is empty.
    if (follow_target) follow_target->_follower = this;
}

void PlayerControl::StandAside(Vec3 spot) {
    if (!_follow_target) return;
    // The leader is kept for FallIn. While _follow_target is empty, ChooseTarget heads for the
    // spot, and a second StandAside returns early without losing him.
    _stood_aside_from = std::exchange(_follow_target, nullptr);
    _path_points.clear();
    MoveToTarget(spot);
}

void PlayerControl::FallIn() {
    // Without an earlier StandAside there is no one to return to, and going on would replace the
    // present leader with null.
    if (!_stood_aside_from) return;
    _follow_target = std::exchange(_stood_aside_from, nullptr);
    _path_points.clear();
    _target_pos.reset();
    _corners.clear();
}

void PlayerControl::StopWalk(bool clear_target) {
    // Passing false keeps the leader, so a follower sets off again as soon as he is too far
    // behind. _sought and _path_points are left as they are either way.
    if (clear_target) _follow_target = nullptr;
    _target_pos.reset();
    _corners.clear();
    _move_speed_joy_scale = 1;
    _blocked_time = 0;
    SetAnimState(ePlayerAnimState::Idle);
}

void PlayerControl::DirectMoveTo(Vec3 target) {
    Utils::Instance()->Start(DirectMoveToAsyc(target), *this);
}

Routine PlayerControl::DirectMoveToAsyc(Vec3 target) {
    // Keeps Walk from writing positions against the tween. The flag is lifted only after StopWalk
    // has dropped the old target, which would otherwise pull the character back.
    _stop_move = true;
    tween::MoveTo(object(), target, 0.5f, Ease::OutExpo).InWorld();
    co_await Seconds(0.5f);
    StopWalk(false);
    _stop_move = false;
}

void PlayerControl::MapShine(float duration) {
    Utils::Instance()->Start(MapShineAsyc(duration), *this);
}

Routine PlayerControl::MapShineAsyc(float duration) {
    tween::ColorTo(_model->object(), kWounded, 0.5f).PingPong();
    // The duration covers the pulsing alone. The fade to white starts after it, so a duration of 2
    // takes 2.5 s until the colour is back.
    co_await Seconds(duration);
    tween::ColorTo(_model->object(), kWhite, 0.5f);
}
