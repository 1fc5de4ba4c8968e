/*
 * Runs one skill effect from its delayed appearance to its removal. Setup stores the points and
 * the delay before the component starts; the ShowUp routine then waits, places the object, shows
 * it and takes one of three paths: flight, beam or standing. A flight is carried on by
 * OnLateFrame, which chases the target until OnMoveOver plays the impact and schedules the
 * removal, while beams and standing effects are timed by their duration.
 */
#include "combat/effects/effect_single_target.h"

#include "combat/battle_control.h"
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "platform/render/effects/marks.h"
#include "platform/render/effects/particles.h"
#include "platform/tween/tween.h"

namespace {

constexpr Vec3 kBeamOrigin{32, 50, 0};
constexpr float kBeamLength = 1500;

std::optional<Vec3> SkyOffset(eEffectPosType type) {
    if (type == eEffectPosType::FromUpToTarget) return Vec3(0, 1, 0);
    if (type == eEffectPosType::FromLeftUpToTarget) return Vec3(-1, 1, 0);
    if (type == eEffectPosType::FromRightUpToTarget) return Vec3(1, 1, 0);
    return std::nullopt;
}

}  // namespace

void EffectSingleTarget::Setup(Object* init_point, Object* target, float delay) {
    _init_point = init_point;
    _target = target;
    _delay = delay;
    if (!target) return;
    _target_pos = target->WorldPosition();
    if (_is_follow) object().SetParent(*target, true);
}

void EffectSingleTarget::OnStart() {
    if (_show) _show->SetActive(false);
    Start(ShowUp());
}

Routine EffectSingleTarget::ShowUp() {
    if (DataControl::IsJianHuaTeXiao()) {
        for (Particles* particles : object().GetAllBelow<Particles>(true)) particles->rate_scale /= 2;
    }
    if (_delay > 0) co_await Seconds(_delay);
    Place();
    if (!_sound_name.empty()) SoundManager::Instance()->PlaySound("skill/" + _sound_name);
    if (_fixed_delay > 0) co_await Seconds(_fixed_delay);

    if (_show) _show->SetActive(true);
    if (_pos_type == eEffectPosType::GoToEnemyMiddle) _target = BattleControl::Instance()->_enemy_center_top;
    // Read again after the waits, as the target may have moved. If it is gone, the position stored
    // by Setup stays in use.
    if (_target) _target_pos = _target->WorldPosition();
    if (_fly_or_static && !_line) {
        TakeOff();
        // A flight leaves before the timed removal below, because OnMoveOver destroys it when it
        // ends.
        co_return;
    }
    _fly_or_static ? AimBeam() : Stand();
    if (_duration > -1) Destroy(object(), _duration + 1);
}

void EffectSingleTarget::Place() {
    if (const auto offset = SkyOffset(_pos_type)) {
        object().SetWorldPosition(_target_pos + *offset);
    } else if (_init_point) {
        object().SetWorldPosition(_init_point->WorldPosition());
    }
}

void EffectSingleTarget::Stand() {
    if (_pos_type == eEffectPosType::GoToTarget && !_is_follow) {
        object().SetWorldPosition(_target_pos);
        object().rotation = Vec3(0);
    }
    const Object* point = nullptr;
    if (_pos_type == eEffectPosType::StayInitPoint) point = _init_point;
    if (_pos_type == eEffectPosType::StayEnemyMiddle) point = BattleControl::Instance()->_enemy_center;
    if (_pos_type == eEffectPosType::StayHeroMiddle) point = BattleControl::Instance()->_hero_center;
    if (point) object().SetWorldPosition(point->WorldPosition());
}

// Moves the second point of the lines and leaves the first as it is, so they must already hold two
// points.
void EffectSingleTarget::AimBeam() {
    const Vec3 end = kBeamOrigin + Normalised(_target_pos - kBeamOrigin) * kBeamLength;
    _line->points.at(1) = end;
    for (const auto& line : _line_additional) line->points.at(1) = end;
}

void EffectSingleTarget::TakeOff() {
    if (_reverse_fly) {
        const Vec3 start = object().WorldPosition();
        object().SetWorldPosition(std::exchange(_target_pos, start));
    }
    _flying = true;
    object().LookAt(AimPoint(_target_pos));
}

// For GoToTargetBack the aim is 2 units from the target along its own x axis; normalising removes
// the effect of the target's scale. An unrotated target at {5, 0, 0} gives {7, 0, 0}.
Vec3 EffectSingleTarget::AimPoint(Vec3 target_point) const {
    if (_pos_type != eEffectPosType::GoToTargetBack || !_target) return target_point;
    return target_point + 2.f * Normalised(_target->ToWorld({1, 0, 0}) - _target->WorldPosition());
}

void EffectSingleTarget::OnLateFrame() {
    if (!_flying) return;
    if (!_target) return OnMoveOver();
    const Vec3 from = object().WorldPosition(), aim = AimPoint(_target->WorldPosition());
    const float step = _speed * timing::Scale();
    // Landing on the aim when it is within one step keeps a fast projectile from overshooting and
    // turning back. At speed 1.8 and time scale 1, a still aim 5 away leaves 3.2, then 1.4, and is
    // reached in the third frame.
    const bool arrives = glm::distance(from, aim) <= step;
    object().SetWorldPosition(arrives ? aim : from + Normalised(aim - from) * step);
    if (arrives) OnMoveOver();
}

void EffectSingleTarget::OnMoveOver() {
    _flying = false;
    if (Object* draw = object().Find("Draw")) {
        if (draw->Get<Tintable>()) tween::ColorTo(*draw, kClear, 0.5f);
        if (auto* wake = draw->Get<Particles>()) wake->Stop();
    }
    if (Object* end = object().Find("End")) {
        // Sparks fly up and smoke rises, whichever way the projectile came.
        end->LookAt(end->WorldPosition() + Vec3(0, 0, 1));
        end->SetActive(true);
        if (_target) end->SetWorldPosition(_target->WorldPosition());
    }
    // The body goes at once, while the rest stays for _destroy_delay so that the End effect can be
    // seen.
    if (_hit_hide) Destroy(*_hit_hide);
    Destroy(object(), _destroy_delay);
    if (_over_obj) {
        // Made a sibling rather than a child, so it outlasts this object; sharing the parent is
        // what makes copying the local position right.
        Object& over = Instantiate(_over_obj, *object().parent());
        over.position = object().position;
        Destroy(over, 1);
    }
}
