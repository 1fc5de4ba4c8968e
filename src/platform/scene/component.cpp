/*
 * Decides when a component runs, and hands its routines and delayed calls to `RoutineTask`. A
 * delayed call is itself a small routine, of a kind that `StopRoutines` leaves alone and
 * `CancelCalls` ends.
 */
#include "platform/scene/component.h"

#include "platform/routine/routine_task.h"
#include "platform/scene/scene_runner.h"

namespace {

Routine CallAfter(float game_seconds, std::function<void()> call) {
    co_await Seconds(game_seconds);
    call();
}

}  // namespace

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    Refresh();
}

void Component::Refresh() {
    // Until `_created` is set nothing counts as running, so `SetEnabled` inside `OnCreate` calls
    // no hook.
    const bool running = _created && _enabled && _object->active_in_scene();
    // The new state is stored before the hook is called, so a hook that calls `SetEnabled` starts
    // from the right one.
    if (std::exchange(_running, running) == running) return;
    if (running && !_started) Scene::Current().Enrol(*this);
    RunGuarded([&] { running ? OnEnable() : OnDisable(); });
}

RoutineHandle Component::Start(Routine routine) {
    return Start(std::move(routine), *this);
}

RoutineHandle Component::Start(Routine routine, const Tracked& target) {
    return RoutineTask::Start(std::move(routine), RoutineTask::Kind::Routine, *this, target);
}

RoutineHandle Component::CallLater(float game_seconds, std::function<void()> call) {
    return RoutineTask::Start(CallAfter(game_seconds, std::move(call)), RoutineTask::Kind::Call, *this, *this);
}

void Component::StopRoutines() {
    RoutineTask::StopAll(*this, RoutineTask::Kind::Routine);
}

void Component::CancelCalls() {
    RoutineTask::StopAll(*this, RoutineTask::Kind::Call);
}
