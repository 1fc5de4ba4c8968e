#include "map_walk.h"

#include "combat/battle_control.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/probe.h"
#include "story/talk_manager.h"
#include "support/map_ways.h"
#include "support/title_setup.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

int skill_taps = 0;

bool CanWalk() {
    return IsScreenClear() && !TalkManager::Instance()->IsTalking() && Map().AllowedControl() &&
           !Map().IsAbortMapProcess() && !JoyStickControl::Instance()->IsStopControl();
}

// The review prompt after a late boss, which a player puts off; it waits for a popped-in dialog to settle, and for
// the black of a map change that came on meanwhile to lift.
void AnswerPrompts(Driver& driver) {
    if (!driver.Find("review") || !IsScreenClear()) return;
    driver.Wait(0.5f);
    driver.Tap(driver.Reach("review_later"));
    driver.Wait(0.2f);
}

// Floor far enough from a stone for it to open again, the way the team walked off it first.
Vec3 ClearOf(const TransportControl& stone) {
    const MapLayout& layout = MapControl::Instance()->_map_define->_source._layout;
    const float yaw = YawOf(stone._to_point - stone._position);
    for (int turn = 0; turn < 8; ++turn) {
        const Vec3 point =
            stone._position + DirectionOf(yaw + 45.f * static_cast<float>((turn + 1) / 2 * (turn % 2 ? 1 : -1))) *
                                  (TransportControl::kWalkedClear + 0.3f);
        if (MapLayout::IsFloor(layout.At(point))) return point;
    }
    return stone._to_point;
}

// Whether that point of the ground shows on the screen, well clear of its edges.
bool OnScreen(Vec3 ground) {
    const Vec2 pixel = Camera::Main()->WorldToScreen(ground), screen = input::ScreenSize();
    return glm::all(glm::greaterThan(pixel, Vec2(0.1f) * screen)) &&
           glm::all(glm::lessThan(pixel, Vec2(0.9f) * screen));
}

// Whether a tap on the screen over that point of the ground would walk up to something other than the goal, as the
// game itself tells: a person or a foe is met on his drawn figure too, wherever the ground under it lies. The game
// reads the finger a frame later, when the camera has followed the walking team a little, so the pixels around it count
// too.
bool IsOverAThing(Vec3 ground, const Object* goal) {
    const Vec2 pixel = Camera::Main()->WorldToScreen(ground);
    const float near = 0.02f * input::ScreenSize().y;
    for (const Vec2 off : {Vec2(0), Vec2(near, 0), Vec2(-near, 0), Vec2(0, near), Vec2(0, -near)}) {
        const auto tap = JoyStickControl::WhatATapMeets(pixel + off);
        if (tap && tap->thing && !(goal && tap->thing->IsWithin(*goal))) return true;
    }
    return false;
}

}  // namespace

MapControl& Map() {
    return *MapControl::Instance();
}

int SkillTaps() {
    return skill_taps;
}

Vec3 HeroPosition() {
    return Map()._main_hero->object().WorldPosition();
}

void ReadOn(Driver& driver) {
    // The panel slides up as the talk opens, and takes its first tap half a second on.
    const auto standing = [&] {
        Object* panel = driver.Find("talk_panel");
        if (!panel || !probe::IsVisible(*panel)) return false;
        const Object* hit = probe::HitTest(probe::ScreenRect(*panel).centre());
        return hit && hit->IsWithin(*panel);
    };
    driver.WaitUntil(standing, "the talk's panel", 3);
    driver.Tap(driver.Reach("talk_panel"));
}

void Settle(Driver& driver) {
    const BattleControl& battle = *BattleControl::Instance();
    AnswerPrompts(driver);
    for (int waits = 0; !CanWalk() || battle.InBattle(); ++waits) {
        if (waits > 1500) throw DriveFailure("the team never gets to walk");
        if (driver.Find("transport_dlg")) return;
        AnswerPrompts(driver);
        const bool talking = TalkManager::Instance()->IsTalking(), turn = battle._hero_action_dlg->active_in_scene();
        driver.Wait(talking || turn ? 0.6f : 0.2f);
        if (!IsScreenClear()) continue;
        if (talking && TalkManager::Instance()->IsTalking()) {
            driver.Audit();
            ReadOn(driver);
        } else if (turn && battle._hero_action_dlg->active_in_scene()) {
            int slot = 3;
            while (slot > 0 && !battle._cur_action_hero->CanCastSkill(slot, false)) --slot;
            driver.Tap(driver.Reach(fmt::format("skill_{}", slot)));
            ++skill_taps;
        }
    }
    if (Map().IsForbidBattle()) throw Beaten();
}

void GoTo(Driver& driver, std::string_view name, bool may_be_gone) {
    Settle(driver);
    const Ref<Object> goal = Map()._map_define->object().Find(name);
    if (!goal && !may_be_gone) throw DriveFailure("it is not on the map");
    bool waited = false;
    int close_taps = 0;
    for (int taps = 0; taps < 400; ++taps) {
        AnswerPrompts(driver);
        const auto* group = goal ? goal->Get<EnemyGroupDefine>() : nullptr;
        if (!goal || (group && group->_is_dead) || driver.Find("transport_dlg")) return;
        const Vec3 there = (group ? group->GetSubModel()->object() : *goal).WorldPosition();
        const bool ends_by_itself = group || goal->Get<GoToMapDefine>() || goal->Get<TransportControl>();
        // A heap of the Mine holds its collider on the heap itself, below the thing.
        const Collider* body = goal->Get<Collider>() ? goal->Get<Collider>() : goal->GetBelow<Collider>();
        if (!ends_by_itself && !body) throw DriveFailure("it cannot be touched");
        const float touching = ends_by_itself ? 0 : body->shape.size.x / 2 + 0.135f;
        if (glm::distance(HeroPosition(), there) < touching) {
            driver.Wait(0.2f);
            return Settle(driver);
        }

        // A touch is told only when it begins: a thing that was touched while the game looked away is stepped back
        // from and touched again.
        // A stone that the team has just come out of wants the same, only further.
        const auto* stone = goal->Get<TransportControl>();
        const bool left_just_now = stone && !stone->IsWelcoming();
        if (ends_by_itself &&
            (left_just_now || (glm::distance(HeroPosition(), there) < 0.6f && ++close_taps % 10 == 0))) {
            const Vec3 out = glm::normalize(HeroPosition() - there + Vec3(0.01f, 0, 0));
            // A step at a time: a point far down the screen is where the thumb rests, not a touch of the ground.
            const Vec3 away =
                HeroPosition() + (left_just_now ? Normalised(ClearOf(*stone) - HeroPosition()) : out) * 0.8f;
            const Vec2 back = Camera::Main()->WorldToScreen(away);
            if (!probe::HitTest(back)) driver.Tap(back);
            driver.Wait(1);
            continue;
        }
        const auto way = MapWays().Find(HeroPosition(), there, 0.6f);
        if (way.empty()) {
            // A gate takes a moment to open.
            if (std::exchange(waited, true)) throw NoWay("there is no way to it");
            driver.Wait(1.5f);
            continue;
        }
        // A tap on a foe or a person on the way would walk up to him: the ground is touched nearer, clear of him. Where
        // one stands in front of the near way, his figure hides it all: it is touched further on, past his head.
        size_t ahead = std::min<size_t>(way.size() - 1, 4);
        while (ahead > 1 && IsOverAThing(way[ahead], goal.get())) --ahead;
        for (size_t further = 5; further < way.size() && IsOverAThing(way[ahead], goal.get()); ++further) {
            if (OnScreen(way[further]) && !IsOverAThing(way[further], goal.get())) ahead = further;
        }
        const Vec2 point = Camera::Main()->WorldToScreen(way.size() <= 2 ? there : way[ahead]);
        if (!probe::HitTest(point)) driver.Tap(point);  // a talk may be sliding in or out
        driver.Wait(0.2f);
        // The leader steps round the one he talks to: the talk is the touch.
        const bool met = TalkManager::Instance()->IsTalking() && Map()._main_hero->JustMet() == goal.get();
        Settle(driver);
        if (met) {
            driver.Wait(0.2f);
            return Settle(driver);
        }
    }
    throw NoWay(fmt::format("the walk to {} has no end", name));
}
