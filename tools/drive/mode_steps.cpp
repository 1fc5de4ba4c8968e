#include "story/talk_manager.h"
#include "tour.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"

namespace {

// The map that the team is on plays a special mode of that kind, as the Mine and the FireLand do.
void PretendMap(Driver&, Arguments& arguments) {
    const auto type = arguments.Enum<eMapType>();
    MapControl& map = *MapControl::Instance();
    if (!map._map_define) throw DriveFailure("the team is on no map");
    map._map_define->_map_type = type;
    map._map_define->_is_fuben = true;
}

// As the hero's touch of a map's reset point.
void TouchResetPoint(Driver&, Arguments&) {
    MapControl& map = *MapControl::Instance();
    (map.IsInMine() ? map._mine_reset_touched : map._fuben_reset_touched).Emit(map._cur_map_index);
}

const TourSteps kSteps = {
    {"pretend-map", PretendMap},
    {"touch-reset-point", TouchResetPoint},
    {"story-action", [](Driver&, Arguments& a) { TalkManager::Instance()->Send(a.Word()); }},
};

}  // namespace
