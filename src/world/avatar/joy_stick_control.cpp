#include "world/avatar/joy_stick_control.h"

#include <limits>

#include "combat/display/unit_hud_info_control.h"
#include "core/utils.h"
#include "core/widgets/panel_effects.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/render/transform.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "story/talk_manager.h"
#include "ui/theme/theme.h"
#include "world/avatar/player_control.h"
#include "world/avatar/walk_route.h"
#include "world/enemies/enemy_group_define.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/map/scenery_fade.h"
#include "world/npcs/npc_action_control.h"
#include "world/things/map_objects.h"

namespace {

constexpr float kSampleInterval = 0.1f;
constexpr float kDeadBottomPixels = 100;
// How far behind the feet of someone the ground under a finger on him lies, at most.
constexpr float kBehindTheFeet = 0.16f;
// How far short of a tapped thing, or of the ground tapped, the walk may end before the player is told that no way
// leads there: a thing that stands against a rock is leaned on from a little way off, and a tap on the edge of the
// floor is a tap on the floor.
constexpr float kThingOutOfReach = 0.6f, kGroundOutOfReach = 1;
// How far from what is solid a walk to open ground may keep where the roomier way is shut: the hero's own reach and a
// hair more, so that he goes through each gap that he fits through, and is told that no way leads only where none does.
constexpr float kSqueezeClearance = PlayerControl::kRadius + 0.015f;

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

bool JoyStickControl::SetMoveTarget(Vec3 target, const Object* thing) {
    _move_sign->position = target;
    _move_sign->SetActive(true);
    const MapControl& map = *MapControl::Instance();
    PlayerControl* hero = map._main_hero;
    if (!hero) return true;
    if (!map._map_p) {
        hero->MoveToTarget(target);
        return true;
    }
    // Round what stands in the way; into the thing itself, when one was tapped. A foe walks about, and is met.
    const Vec3 from = hero->object().WorldPosition(), to = thing ? thing->WorldPosition() : target;
    bool reached = false;
    WalkRoute route(*map._map_p, thing);
    route.BrushPast(hero->JustMet());
    std::vector<Vec3> corners = route.Find(from, to, &reached);
    if (!reached && !thing) {
        bool squeezes = false;
        WalkRoute squeeze(*map._map_p, nullptr, false, std::nullopt, kSqueezeClearance);
        squeeze.BrushPast(hero->JustMet());
        std::vector<Vec3> tight = squeeze.Find(from, to, &squeezes);
        if (squeezes) corners = std::move(tight), reached = true;
    }
    // Where no way leads, the walk ends at the open spot nearest to it and then leans on whatever is there.
    const float short_by = reached              ? 0
                           : corners.size() < 2 ? std::numeric_limits<float>::max()
                                                : FlatDistance(corners[corners.size() - 2], to);
    // Open ground that no way leads to, beyond a gate or a fence, is not reached by leaning on what is in between,
    // however near that is.
    const bool open_ground_cut_off = !reached && !thing && route.IsOpen(to);
    hero->WalkThrough(std::move(corners), thing);
    return !open_ground_cut_off && short_by <= (thing ? kThingOutOfReach : kGroundOutOfReach);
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
        _freed_finger = -1;
        _told_no_way = false;
        if (!std::exchange(_joystick_pressed, false)) return;
        if (map._main_hero) map._main_hero->StopWalk(true);
        if (set == kJoystickOnly) _joystick_p->_target_alpha = 0.1f;
        return;
    }
    const input::Touch& touch = input::Touches().front();
    // A finger that went down on the black of a map change, which has faded since, takes the stick as if it had
    // just come down there; it walks nowhere by a tap, for the player did not tap the map he could not see.
    const bool freed = probe::TouchTaken(touch.finger) && probe::TouchOutlivedItsWidget(touch.finger);
    if (map.IsAbortMapProcess() || _move_input_cd > 0 || (probe::TouchTaken(touch.finger) && !freed)) return;
    const bool first_sight = touch.began || (freed && _freed_finger != touch.finger);
    if (freed) _freed_finger = touch.finger;
    if (set != kTapOnly) {
        if (first_sight) _joystick_p->_target_alpha = 1;
        if (CheckJoyStick(Canvas::FromScreen(touch.position), Canvas::FromScreen(touch.start), first_sight))
            _move_input_cd = kSampleInterval;
    }
    if (freed || _joystick_pressed || set == kJoystickOnly || touch.position.y <= kDeadBottomPixels) return;

    _move_input_cd = kSampleInterval;
    const auto tap = WhatATapMeets(touch.position);
    // What the hero already stands against is met at once: no walk up to it would touch it anew.
    if (tap && tap->thing && touch.began && map._main_hero && map._main_hero->MeetIfLeaningOn(*tap->thing)) return;
    // Once a touch, however long the finger stays, the player hears that he tapped where no way leads.
    if (tap && !SetMoveTarget(tap->ground, tap->thing) && !std::exchange(_told_no_way, true))
        Utils::ShowTip(text::Get("tip_no_way"));
}

std::optional<JoyStickControl::Tap> JoyStickControl::WhatATapMeets(Vec2 screen) {
    const MapControl& map = *MapControl::Instance();
    const Ray ray = map._camera->ScreenToRay(screen);
    const std::vector<physics::Hit> hits = physics::RayCast(ray);
    const auto ground =
        std::ranges::find_if(hits, [](const physics::Hit& hit) { return hit.collider->object().tag == "Ground"; });
    if (ground == hits.end()) return std::nullopt;
    // Whoever stands behind a prop drawn whole is hidden by it; one seen through, as the team's own roof is while the
    // team stands under it, shows whoever is there.
    auto* fade = ground->collider->object().Get<SceneryFade>();
    const auto hidden = [&](float distance) { return fade && fade->WholePropAlong(ray, distance); };

    // A person, a chest or a foe at whose feet the finger is is walked up to and touched, though the ground under the
    // finger lies behind it: it lies just behind his feet, not further off. Or the finger is on a person as he is
    // drawn: on his head or his shoulder the ground lies well behind him.
    const Object* met = nullptr;
    float met_at = ground->distance;
    const auto first = std::ranges::find_if(hits.begin(), ground, [](const physics::Hit& hit) {
        return hit.collider->kind == Collider::Kind::Solid && IsSoughtOut(hit.collider->object());
    });
    if (first != ground) {
        const Object& thing = first->collider->object();
        const bool at_his_feet = FlatDistance(thing.WorldPosition(), ground->point) <=
                                 thing.Get<Collider>()->shape.size.x / 2 + kBehindTheFeet;
        const bool on_his_figure = thing.tag == "NPC" &&
                                   LabelClearance::FigureBox(thing).Contains(Canvas::FromScreen(screen)) &&
                                   !hidden(first->distance);
        if (at_his_feet || on_his_figure) {
            met = &thing;
            met_at = first->distance;
        }
    }
    // A waystone that the finger is on, the stone itself rather than the glow about its foot, is walked into, as a
    // person is walked up to: the one the team has just come out of opens to it so, as it does not to a step that
    // only passes over it.
    if (!met) {
        for (auto hit = hits.begin(); hit != ground; ++hit) {
            Object* stone = hit->collider->object().parent();
            if (hit->collider->kind == Collider::Kind::Solid && stone && stone->Get<TransportControl>()) {
                met = stone;
                met_at = hit->distance;
                break;
            }
        }
    }
    // A person or a foe is met wherever the finger is on him as he is drawn, over his feet or above them, when he
    // stands nearer than that: a foe before a chest is fought, not walked past.
    for (const Object* figure : Figures()) {
        const auto at = DrawnAlong(*figure, ray, ground->distance);
        if (at && *at < met_at && !hidden(*at)) {
            met = figure;
            met_at = *at;
        }
    }
    // A person's name, drawn over the world, is his tag: a finger on it meets him, whatever lies under it, but for a
    // foe that the finger is on: a name that stands over a foe's feet does not take the fight from the player.
    const bool on_a_foe = met && met->GetAbove<EnemyGroupDefine>();
    if (const Object* owner = NameUnder(Canvas::FromScreen(screen)); owner && !on_a_foe) met = owner;
    return Tap{ground->point, met};
}

const Object* JoyStickControl::NameUnder(Vec2 point) {
    const MapThingDefine* define = MapControl::Instance()->_map_define;
    if (!define) return nullptr;
    for (const Ref<NPCActionControl>& person : define->_npcs) {
        const UnitHudInfoControl* tag = person ? person->_hud.get() : nullptr;
        if (!tag || !tag->object().active_in_scene() || tag->object().alpha < 0.5f) continue;
        // One that the map's labels have faded, where it found no room, is not there to be tapped.
        const auto& parts = tag->object().children();
        if (std::ranges::none_of(parts, [](const Object* part) { return part->alpha >= 0.5f; })) continue;
        const Object& him = person->object();
        if (Answers(him) && LabelClearance::Extent(tag->object()).Contains(point)) return &him;
    }
    return nullptr;
}

std::vector<const Object*> JoyStickControl::Figures() {
    std::vector<const Object*> figures;
    const MapThingDefine* define = MapControl::Instance()->_map_define;
    if (!define) return figures;
    // Only one who still answers, or a foe that still stands.
    const auto add = [&](const Object& thing) {
        if (Answers(thing)) figures.push_back(&thing);
    };
    for (const Ref<NPCActionControl>& person : define->_npcs) {
        if (person) add(person->object());
    }
    // A chest or an altar is met on its lid as much as at its foot.
    for (const Ref<ChestControl>& chest : define->_chests) {
        if (chest) add(chest->object());
    }
    for (const Ref<JiTanControl>& altar : define->_jitans) {
        if (altar) add(altar->object());
    }
    // Every group that stands on the map, those that came later too.
    if (define->_enemy_p) {
        for (const EnemyGroupDefine* group : define->_enemy_p->GetAllBelow<EnemyGroupDefine>()) {
            if (!group->_is_dead && group->GetSubModel()) add(group->GetSubModel()->object());
        }
    }
    return figures;
}

bool JoyStickControl::Answers(const Object& thing) {
    const auto* collider = thing.Get<Collider>();
    return thing.active_in_scene() && collider && collider->running() && IsSoughtOut(thing);
}

std::optional<float> JoyStickControl::DrawnAlong(const Object& figure, const Ray& ray, float up_to) {
    const Vec3 end = ray.At(up_to);
    std::optional<float> nearest;
    for (const Model* model : figure.GetAllBelow<Model>()) {
        if (!model->enabled() || !model->object().active_in_scene()) continue;
        const glm::mat4 to_model = glm::inverse(model->object().WorldMatrix());
        const auto entry = model->RestBounds().Entry(Apply(to_model, ray.origin), Apply(to_model, end));
        if (entry && (!nearest || *entry * up_to < *nearest)) nearest = *entry * up_to;
    }
    return nearest;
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
