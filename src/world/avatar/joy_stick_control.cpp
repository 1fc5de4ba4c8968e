#include "world/avatar/joy_stick_control.h"

#include "core/widgets/panel_effects.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/avatar/walk_route.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/things/map_objects.h"

namespace {

constexpr float kSampleInterval = 0.1f;
constexpr float kDeadBottomPixels = 100;
// How far behind the feet of someone the ground under a finger on him lies, at most.
constexpr float kBehindTheFeet = 0.16f;

}  // namespace

void JoyStickControl::OnCreate() {
    MapControl& map = *MapControl::Instance();
    Stack(Stack(Icon(Picture("Theme/Disc"), 300).Tint(Color::Hex(0x1d1719).WithAlpha(0.35f)),
                Icon(Picture("Theme/Ring"), 300).Alpha(0.6f),
                Icon(Picture("Theme/Round"), 136).Alpha(0.9f).Bind(_joystick))
              .Name("joystick")
              .Size(300)
              .With<PanelAlphaTo>()
              .Bind(_joystick_p))
        .Size(300)
        .Anchor(kBottom)
        .Offset(-900, 420 - 150)
        .Build(*TalkManager::Instance()->_bottom_left_p);
    _move_sign = &map._map_p->AddChild("move_sign");
    _move_sign->Add<Model>("village/move_sign").casts_shadow = false;
    HideMoveSign();
}

void JoyStickControl::SetMoveTarget(Vec3 target, const Object* thing) {
    _move_sign->position = target;
    _move_sign->SetActive(true);
    const MapControl& map = *MapControl::Instance();
    PlayerControl* hero = map._main_hero;
    if (!hero) return;
    if (!map._map_p) return hero->MoveToTarget(target);
    // Round what stands in the way; into the thing itself, when one was tapped. A foe walks about, and is met.
    const Vec3 from = hero->object().WorldPosition(), to = thing ? thing->WorldPosition() : target;
    std::vector<Vec3> corners = WalkRoute(*map._map_p, thing).Find(from, to);
    hero->WalkThrough(std::move(corners));
}

void JoyStickControl::HideMoveSign() {
    _move_sign->SetActive(false);
}

void JoyStickControl::OnLateFrame() {
    if (_stop_control || !MapControl::Instance()->AllowedControl()) return JoystickBack();
    Steer();
    if (_move_input_cd > 0) _move_input_cd -= timing::Delta();
    if (!_joystick_pressed) JoystickBack();
}

void JoyStickControl::Steer() {
    const MapControl& map = *MapControl::Instance();
    const int set = _control_set();
    if (input::Touches().empty()) {
        if (!std::exchange(_joystick_pressed, false)) return;
        if (map._main_hero) map._main_hero->StopWalk(true);
        if (set == kJoystickOnly) _joystick_p->_target_alpha = 0.1f;
        return;
    }
    const input::Touch& touch = input::Touches().front();
    if (map.IsAbortMapProcess() || _move_input_cd > 0 || probe::TouchTaken(touch.finger)) return;
    if (set != kTapOnly) {
        if (touch.began) _joystick_p->_target_alpha = 1;
        if (CheckJoyStick(Canvas::FromScreen(touch.position), Canvas::FromScreen(touch.start), touch.began))
            _move_input_cd = kSampleInterval;
    }
    if (_joystick_pressed || set == kJoystickOnly || touch.position.y <= kDeadBottomPixels) return;

    _move_input_cd = kSampleInterval;
    if (const auto tap = WhatATapMeets(touch.position)) SetMoveTarget(tap->ground, tap->thing);
}

std::optional<JoyStickControl::Tap> JoyStickControl::WhatATapMeets(Vec2 screen) {
    // A person, a chest or a foe that the finger is on is walked up to and touched, though the ground under the
    // finger lies behind it.
    const Object* touched = nullptr;
    for (const physics::Hit& hit : physics::RayCast(MapControl::Instance()->_camera->ScreenToRay(screen))) {
        const Object& thing = hit.collider->object();
        if (thing.tag == "Ground") {
            // The finger is on him when the ground under it lies just behind his feet, not further off, or when
            // it is on a person as he is drawn: on his head or his shoulder the ground lies well behind him.
            const bool on_him =
                touched &&
                (glm::distance(touched->WorldPosition() * Vec3(1, 0, 1), hit.point * Vec3(1, 0, 1)) <=
                     touched->Get<Collider>()->shape.size.x / 2 + kBehindTheFeet ||
                 (touched->tag == "NPC" && LabelClearance::FigureBox(*touched).Contains(Canvas::FromScreen(screen))));
            return Tap{hit.point, on_him ? touched : nullptr};
        }
        if (!touched && hit.collider->kind == Collider::Kind::Solid && IsSoughtOut(thing)) touched = &thing;
    }
    return std::nullopt;
}

bool JoyStickControl::IsSoughtOut(const Object& thing) {
    // An open chest or altar is only in the way.
    if (const auto* chest = thing.Get<ChestControl>()) return !chest->IsOpened();
    if (const auto* altar = thing.Get<JiTanControl>()) return !altar->IsOpened();
    for (const std::string_view tag : {"NPC", "MapItem", "Enemy", "CollectTimeReward", "FuBenReset"})
        if (thing.tag == tag) return true;
    return false;
}

bool JoyStickControl::CheckJoyStick(Vec2 pointer, Vec2 start, bool just_clicked) {
    Object& centre = *_joystick->parent();
    if (_control_set() == kJoystickOnly && just_clicked) {
        centre.SetWorldPosition(Vec3(start, 0));
        return false;
    }
    PlayerControl* hero = MapControl::Instance()->_main_hero;
    const Vec3 offset = centre.ToLocal(Vec3(pointer, 0));
    const float reach = glm::length(offset);
    // A finger that went down on the joystick takes it, however far it has gone since: the first frame that sees
    // it may come after a long first move, or after a moment when the map let nobody steer.
    const float from_start = glm::length(centre.ToLocal(Vec3(start, 0)));
    if (std::min(reach, from_start) > _joystick_range + 100 && !_joystick_pressed) {
        if (hero) hero->_move_speed_joy_scale = 1;
        return false;
    }
    _move_dir = Normalised(offset);
    _joystick->position = Vec3(_move_dir * std::min(reach, _joystick_range), 0);
    if (!hero) return false;

    if (!std::exchange(_joystick_pressed, true)) hero->StopWalk(true);
    const Vec2 far_ahead = _move_dir * (hero->_move_speed * 10 * hero->_move_speed_scale);
    hero->MoveToTarget(hero->object().WorldPosition() + Vec3(far_ahead.x, 0, far_ahead.y));
    hero->_move_speed_joy_scale = std::clamp(reach / _joystick_range, 0.5f, 1.f);
    return true;
}

void JoyStickControl::JoystickBack() {
    Vec3& knob = _joystick->position;
    if (glm::length(knob) > 4) knob -= Normalised(knob) * std::min(glm::length(knob), 600 * timing::Delta());
}
