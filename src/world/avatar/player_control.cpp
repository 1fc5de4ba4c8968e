#include "world/avatar/player_control.h"

#include "combat/char_battle_action.h"
#include "core/global_things.h"
#include "core/sound_manager.h"
#include "core/utils.h"
#include "platform/render/animator.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"

namespace {

constexpr Color kWounded{1, 0.3f, 0.3f};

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
        case Run:
            return animator->SetFloat("Speed", state == Run ? 1 : 0);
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
            CallLater(0.25f, [this] { LaterRecoverColor(); });
            tween::MoveAxisTo(model, tween::Axis::X, 0.05f, 0.2f, Ease::OutExpo);
            tween::MoveAxisTo(model, tween::Axis::X, 0, 0.1f).Delay(0.25f);
            return;
        case Dodge:
            tween::MoveAxisTo(model, tween::Axis::Z, -0.1f, 0.2f, Ease::OutExpo).Delay(delay);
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
    if (is_direct_turn) _model->object().rotation.y = YawOf(object().ToLocal(target_pos));
}

void PlayerControl::OnLateFrame() {
    if (!_slow_lookat) return;
    const Vec3 way = object().ToLocal(_target_lookat) * Vec3(1, 0, 1);
    float& yaw = _model->object().rotation.y;
    _slow_lookat = glm::length(way) > 1e-3f && std::abs(AngleBetween(yaw, YawOf(way))) >= 1;
    if (_slow_lookat) yaw = TurnTowards(yaw, YawOf(way), _lookat_speed * timing::Delta());
}

void PlayerControl::OnFrame() {
    if (_no_reaction > 0) _no_reaction -= timing::Delta();
}

void PlayerControl::SetToMainPlayer(bool main_player) {
    _main_player = main_player;
    if (main_player) FollowTarget(nullptr, 0.45f);
}

void PlayerControl::FollowTarget(PlayerControl* follow_target, float distance) {
    _follow_target = follow_target;
    _follow_distance = distance;
    if (follow_target) follow_target->_follower = this;
}

void PlayerControl::StopWalk(bool clear_target) {
    if (clear_target) _follow_target = nullptr;
    SetAnimState(ePlayerAnimState::Idle);
}

void PlayerControl::DirectMoveTo(Vec3 target) {
    Utils::Instance()->Start(DirectMoveToAsyc(target), *this);
}

Routine PlayerControl::DirectMoveToAsyc(Vec3 target) {
    tween::MoveTo(object(), target, 0.5f, Ease::OutExpo).InWorld();
    co_await Seconds(0.5f);
    StopWalk(false);
}

void PlayerControl::MapShine(float duration) {
    Utils::Instance()->Start(MapShineAsyc(duration), *this);
}

Routine PlayerControl::MapShineAsyc(float duration) {
    tween::ColorTo(_model->object(), kWounded, 0.5f).PingPong();
    co_await Seconds(duration);
    tween::ColorTo(_model->object(), kWhite, 0.5f);
}
