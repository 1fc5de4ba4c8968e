#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/ref.h"
#include "platform/routine/routine.h"

class Object;

// A behaviour on a scene object, made by `Object::Add`.
//
// A frame runs: input, start hooks, the fixed steps that are due (each followed by contacts), frame hooks, routines,
// tweens, late hooks, end-of-frame routines, deferred destruction, layout, the store's commit, drawing.
// Within one hook, components run in the order in which they first came to run.
class Component : public Tracked {
public:
    virtual ~Component() = default;

    Object& object() const { return *_object; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and on an object that is active in the scene: only then do its hooks run.
    bool running() const { return _running; }

    // Runs the routine at once, up to its first wait. It ends when this object is switched off or destroyed, and
    // does not start on one that is off.
    RoutineHandle Start(Routine routine);
    // The same, but it also ends, silently, once `target` is destroyed.
    RoutineHandle Start(Routine routine, const Tracked& target);
    // Calls after `game_seconds`, even if the object has been switched off meanwhile.
    RoutineHandle CallLater(float game_seconds, std::function<void()> call);
    void StopRoutines();
    void CancelCalls();

protected:
    // At once when it is added, also to an object that is off: the place to build child objects.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before its first frame or fixed step.
    virtual void OnStart() {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Scene;
    enum Hook : uint8_t { kFixedStep = 1, kFrame = 2, kLateFrame = 4 };

    // A component that does not override one of these is asked once and never again, so idle ones cost nothing.
    virtual void OnFixedStep() { _hooks &= ~kFixedStep; }
    virtual void OnFrame() { _hooks &= ~kFrame; }
    virtual void OnLateFrame() { _hooks &= ~kLateFrame; }

    void Refresh();

    Object* _object = nullptr;
    uint8_t _hooks = kFixedStep | kFrame | kLateFrame;
    bool _enabled = true;
    bool _running = false;
    bool _created = false;
    bool _enrolled = false;
    bool _started = false;
};
