#include "combat/battle_control.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "story/talk_manager.h"
#include "support/map_ways.h"
#include "support/title_setup.h"
#include "tour.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

struct Beaten : DriveFailure {
    Beaten() : DriveFailure("the team was beaten") {}
};

MapControl& Map() {
    return *MapControl::Instance();
}

Vec3 Hero() {
    return Map()._main_hero->object().WorldPosition();
}

bool CanWalk() {
    return IsScreenClear() && !TalkManager::Instance()->IsTalking() && Map().AllowedControl() &&
           !Map().IsAbortMapProcess() && !JoyStickControl::Instance()->IsStopControl();
}

// Reads any talk and fights any battle, with the strongest skills that are lit, until the team can walk again.
void Settle(Driver& driver) {
    const BattleControl& battle = *BattleControl::Instance();
    for (int waits = 0; !CanWalk() || battle.InBattle(); ++waits) {
        if (waits > 1500) throw DriveFailure("the team never gets to walk");
        if (driver.Find("transport_dlg")) return;
        const bool talking = TalkManager::Instance()->IsTalking(), turn = battle._hero_action_dlg->active_in_scene();
        driver.Wait(talking || turn ? 0.6f : 0.2f);
        if (!IsScreenClear()) continue;
        if (talking && TalkManager::Instance()->IsTalking()) {
            driver.Audit();
            driver.Tap(driver.Reach("talk"));
        } else if (turn && battle._hero_action_dlg->active_in_scene()) {
            int slot = 3;
            while (slot > 0 && !battle._cur_action_hero->CanCastSkill(slot, false)) --slot;
            driver.Tap(driver.Reach(fmt::format("skill_{}", slot)));
        }
    }
    if (Map().IsForbidBattle()) throw Beaten();
}

// Taps the ground along the way to a thing of the map, through whatever happens there, until it has been touched,
// beaten or left by.
void GoTo(Driver& driver, Arguments& arguments) {
    Settle(driver);
    const Ref<Object> goal = Map()._map_define->object().Find(arguments.Word());
    // A group may have come to the team on the way to something else.
    const bool may_be_gone = !arguments.empty() && arguments.Word() == "if-there";
    if (!goal && !may_be_gone) throw DriveFailure("it is not on the map");
    bool waited = false;
    for (int taps = 0; taps < 400; ++taps) {
        const auto* group = goal ? goal->Get<EnemyGroupDefine>() : nullptr;
        if (!goal || (group && group->_is_dead) || driver.Find("transport_dlg")) return;
        const Vec3 there = (group ? group->GetSubModel()->object() : *goal).WorldPosition();
        const bool ends_by_itself = group || goal->Get<GoToMapDefine>() || goal->Get<TransportControl>();
        const float touching = ends_by_itself ? 0 : goal->Get<Collider>()->shape.size.x / 2 + 0.135f;
        if (glm::distance(Hero(), there) < touching) {
            driver.Wait(0.2f);
            return Settle(driver);
        }

        const auto way = MapWays().Find(Hero(), there, 0.6f);
        if (way.empty()) {
            // A gate takes a moment to open.
            if (std::exchange(waited, true)) throw DriveFailure("there is no way to it");
            driver.Wait(1.5f);
            continue;
        }
        const Vec2 point =
            Camera::Main()->WorldToScreen(way.size() <= 2 ? there : way[std::min<size_t>(way.size() - 1, 4)]);
        if (!probe::HitTest(point)) driver.Tap(point);  // a talk may be sliding in or out
        driver.Wait(0.2f);
        Settle(driver);
    }
    throw DriveFailure("the walk has no end");
}

void LoseTo(Driver& driver, Arguments& arguments) {
    try {
        GoTo(driver, arguments);
    } catch (const Beaten&) {
        return;
    }
    throw DriveFailure("the team won");
}

// Holds the joystick over, and fails unless the hero then stands on floor at least that far from where he began.
void Steer(Driver& driver, Arguments& arguments) {
    const Vec3 start = Hero(), way = DirectionOf(arguments.Number());
    const Vec2 centre = probe::ScreenRect(driver.Get("joystick")).centre();
    driver.Press(centre);
    driver.MoveTo(centre + Vec2(way.x, way.z) * 110.f * Canvas::PixelsPerUnit(), 0.1f);
    driver.Wait(arguments.Number());
    driver.Release();
    if (!MapLayout::IsFloor(Map()._map_define->_source._layout.At(Hero()))) throw DriveFailure("he left the floor");
    const float walked = glm::dot(Hero() - start, way);
    if (walked < arguments.Number()) throw DriveFailure("he came only {} that way", walked);
}

const TourSteps kSteps = {
    {"go-to", GoTo},
    {"lose-to", LoseTo},
    {"steer", Steer},
    {"settle", [](Driver& d, Arguments&) { Settle(d); }},
    {"expect-map",
     [](Driver&, Arguments& a) {
         if (Map()._cur_map_index != a.Word()) throw DriveFailure("the team is on {}", Map()._cur_map_index);
     }},
    {"expect-left",
     [](Driver&, Arguments& a) {
         if (Map().GetChestCount() != a.Int()) throw DriveFailure("{} chests are closed", Map().GetChestCount());
         if (Map().GetEnemyCount() != a.Int()) throw DriveFailure("{} groups stand", Map().GetEnemyCount());
     }},
};

}  // namespace
