/*
 * Plays a map's scripted scenes. `TriggerEvent` picks a list of steps by index and starts
 * `TriggerEventAsyc`, which waits a second and then awaits `PlayStep` for one step after another.
 * Two pieces of map state go with a scene: `_allowed_control`, set anew for each step, and
 * `_scenes_playing`, counted by `ScenePlaying`. `RefreshSceneCalm` follows every change to either.
 */
#include "core/utils.h"
#include "platform/tween/tween.h"
#include "story/talk_manager.h"
#include "story/title_control.h"
#include "world/avatar/player_control.h"
#include "world/map/map_control.h"
#include "world/map/map_thing_define.h"
#include "world/npcs/map_event.h"

namespace {

// Gives an empty handle when there is no one to move: the named unit is not found or has no
// `PlayerControl`, or the map has no main hero.
RoutineHandle StartMove(MapControl& map, const UnitAction& step) {
    PlayerControl* avatar = map._main_hero;
    if (!step._unit.empty()) {
        const Object* unit = map._map_thing_p->Find(step._unit);
        avatar = unit ? unit->Get<PlayerControl>() : nullptr;
    }
    if (!avatar) return {};
    // The run begins at `_move_from`, wherever the unit stood before.
    avatar->object().position = step._move_from;
    return map.Start(avatar->RunTo(step._move_to), *avatar);
}

Routine PlayStep(UnitAction step) {
    MapControl& map = *MapControl::Instance();
    Object& black = *map._event_black;
    switch (step._type) {
        case eUnitActionType::Move: {
            const RoutineHandle run = StartMove(map, step);
            co_await run;
            break;
        }
        case eUnitActionType::Talk:
            co_await TalkManager::Instance()->ShowTalkList(step._chat_infos, 0);
            break;
        case eUnitActionType::Battle:
            break;
        case eUnitActionType::ShowBlack:
            black.alpha = 0;
            black.SetActive(true);
            tween::FadeTo(black, 1, 0.5f);
            co_await Seconds(0.5f);
            break;
        case eUnitActionType::HideBlack:
            black.alpha = 1;
            black.SetActive(true);
            co_await Seconds(1.5f);
            // The fade is not awaited, so the next step begins 1.5 seconds in, while the black
            // still clears.
            tween::FadeTo(black, 0, 2);
            Utils::LaterSetObjectActive(black, false, 2.5f * timing::Scale());
            break;
        case eUnitActionType::Wait:
            co_await Seconds(step._seconds * timing::Scale());
            break;
        case eUnitActionType::TriggerFunction:
            TalkManager::Instance()->Send(step._action);
            break;
    }
}

}  // namespace

void MapControl::TriggerEvent(int index) {
    if (_map_define && index >= 0 && index < std::ssize(_map_define->_source._event_list))
        Start(TriggerEventAsyc(_map_define->_source._event_list[index]));
}

// Counts a scene as playing for as long as it runs, however it ends.
struct MapControl::ScenePlaying {
    MapControl& map;
    explicit ScenePlaying(MapControl& playing) : map(playing) { ++map._scenes_playing; }
    ScenePlaying(const ScenePlaying&) = delete;
    ScenePlaying& operator=(const ScenePlaying&) = delete;
    ~ScenePlaying() {
        --map._scenes_playing;
        map.RefreshSceneCalm();
    }
};

// The list is taken by value: the routine outlives the call that starts it, and `step` refers into
// this copy across every wait.
Routine MapControl::TriggerEventAsyc(UnitActionList action_list) {
    // Declared first, so it is counted down last, after control is given back.
    const ScenePlaying playing(*this);
    _allowed_control = false;
    RefreshSceneCalm();
    co_await Seconds(1);
    for (const UnitAction& step : action_list._actions) {
        _allowed_control = step._allowed_control;
        RefreshSceneCalm();
        co_await PlayStep(step);
    }
    _allowed_control = true;
    RefreshSceneCalm();
    TitleControl::Instance()->SendVersionGift();
}
