#include "map_walk.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/probe.h"
#include "platform/ui/widgets/sprite.h"
#include "story/talk_manager.h"
#include "support/map_ways.h"
#include "support/title_setup.h"
#include "tour.h"
#include "world/avatar/joy_stick_control.h"
#include "world/avatar/player_control.h"
#include "world/map/hud_fade.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

void GoToStep(Driver& driver, Arguments& arguments) {
    const std::string name = arguments.Word();
    // A group may have come to the team on the way to something else.
    GoTo(driver, name, !arguments.empty() && arguments.Word() == "if-there");
}

void LoseTo(Driver& driver, Arguments& arguments) {
    try {
        GoTo(driver, arguments.Word());
    } catch (const Beaten&) {
        return;
    }
    throw DriveFailure("the team won");
}

// A finger on the figure of someone or something of the map, a little above his feet, as a player taps him; it fails
// when he is off the screen or a button is over him.
void TapOn(Driver& driver, Arguments& arguments) {
    const Vec2 point = Camera::Main()->WorldToScreen(driver.Get(arguments.Word()).WorldPosition() + Vec3(0, 0.15f, 0));
    const Vec2 screen = input::ScreenSize();
    if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y)
        throw DriveFailure("it is off the screen");
    if (probe::HitTest(point)) throw DriveFailure("the interface is over it");
    driver.Tap(point);
}

// Holds the joystick over, and fails unless the hero then stands on floor at least that far from where he began.
void Steer(Driver& driver, Arguments& arguments) {
    const Vec3 start = HeroPosition(), way = DirectionOf(arguments.Number());
    const Vec2 centre = probe::ScreenRect(driver.Get("joystick")).centre();
    driver.Press(centre);
    driver.MoveTo(centre + Vec2(way.x, way.z) * 110.f * Canvas::PixelsPerUnit(), 0.1f);
    driver.Wait(arguments.Number());
    driver.Release();
    if (!MapLayout::IsFloor(Map()._map_define->_source._layout.At(HeroPosition())))
        throw DriveFailure("he left the floor");
    const float walked = glm::dot(HeroPosition() - start, way);
    if (walked < arguments.Number()) throw DriveFailure("he came only {} that way", walked);
}

// A box of the map screen is drawn faded, as over a figure, or whole.
void ExpectFaded(Driver& driver, Arguments& arguments, bool faded) {
    const Object& box = driver.Get(arguments.Word());
    // Of a round button, its plate.
    float alpha = HudFade::IsFace(box) ? box.Get<Sprite>()->color().a : 1;
    for (const Object* at = &box; at; at = at->parent()) alpha *= at->alpha;
    if (std::abs(alpha - (faded ? HudFade::kFaded : 1.f)) > 0.02f) throw DriveFailure("it is drawn at {}", alpha);
}

const TourSteps kSteps = {
    {"go-to", GoToStep},
    {"tap-on", TapOn},
    {"expect-faded", [](Driver& d, Arguments& a) { ExpectFaded(d, a, true); }},
    {"expect-whole", [](Driver& d, Arguments& a) { ExpectFaded(d, a, false); }},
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
