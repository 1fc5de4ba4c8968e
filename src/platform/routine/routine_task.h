#pragma once

#include "platform/scene/component.h"

// A started routine, with the routines that it is awaiting in turn. The scene resumes them in order of their start.
struct RoutineTask {
    enum class Kind { Routine, Call };

    static RoutineHandle Start(Routine routine, Kind kind, Component& owner, const Tracked& target);
    static void StopAll(const Component& owner, Kind kind);
    static void ResumeDue();
    static void ResumeAtEndOfFrame();
    static void FreeEnded();

    bool Live() const;
    bool Due() const;
    void Resume();

    Routine root;
    Kind kind;
    Ref<Component> owner;
    Ref<const Tracked> target;
    uint32_t times_owner_switched_off;
    Routine::Frame current;
    bool ended = false;

    Wait wait;
    double due = 0;
    uint64_t waiting_since_frame = 0;
};
