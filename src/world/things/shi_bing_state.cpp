/*
 * Has an NPC shoot practice arrows at targets that are put up around him. A countdown runs in
 * OnFixedStep while he is not busy, and at its end PlayAtk picks a target and launches the arrow.
 */
#include "world/things/shi_bing_state.h"

#include "combat/effects/effect_single_target.h"
#include "core/sound_manager.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"

namespace {

constexpr float kEarshot = 5.3f;  // from the camera

}  // namespace

void ShiBingState::OnCreate() {
    // The NPC's control must already be on the object here, or talking will not interrupt him.
    if (auto* npc = object().Get<NPCActionControl>()) {
        npc->_busy_talking.Connect(*this, [this](bool talking) { SetBusy(talking); });
    }
    // They stand beside him in the tree, since he turns.
    for (const Vec3 place : _target_places) {
        Object& target = object().parent()->AddChild("archery_target");
        target.SetWorldPosition(place);
        target.LookAt(object().WorldPosition());
        target.Add<Collider>(Collider::Kind::Solid, Collider::Circle(0.14f));
        // What is kept is the model's "hit" point, where the arrows fly, not the target itself.
        _atk_targets.push_back(target.Add<Model>("village/target").Point("hit"));
    }
}

void ShiBingState::OnFixedStep() {
    // Being busy pauses the countdown without resetting it, so he goes on with the time that was
    // left.
    if (_busy || _atk_cur_cd <= 0) return;
    _atk_cur_cd -= timing::RealDelta();
    if (_atk_cur_cd > 0) return;
    // With `_atk_cd` at 3, the next shot comes after 2 to 4 seconds, so several soldiers do not
    // stay in step.
    _atk_cur_cd = _atk_cd + Random::Cosmetic().Range(-1.f, 1.f);
    PlayAtk();
}

void ShiBingState::PlayAtk() {
    auto* body = object().Get<PlayerControl>();
    if (!body || _atk_targets.empty()) return;
    body->SetAnimState(ePlayerAnimState::Attack);
    Object* target = _atk_targets[Random::Cosmetic().Range(0, static_cast<int>(_atk_targets.size()))];
    Instantiate("skills/practice_arrow", object())
        ->Get<EffectSingleTarget>()
        ->Setup(&body->Point("fire"), target, 0.4f);
    const Vec3 listener = MapControl::Instance()->_camera->object().WorldPosition();
    // Beyond earshot only the sound is left out; the arrow still flies.
    if (glm::distance(object().WorldPosition(), listener) < kEarshot) {
        SoundManager::Instance()->PlaySound("skill/BowShoot", 0.2f);
    }
}
