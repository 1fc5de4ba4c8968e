/*
 * Keeps started coroutines in one list and resumes each when its wait is over. `Start` runs a
 * routine up to its first wait, which notes on the task what it waits for; `ResumeDue` and
 * `ResumeAtEndOfFrame` carry it on from there. Stopping only sets a flag, so a routine may stop
 * itself while it runs. `FreeEnded` destroys the frames later, and must not be called from inside
 * a routine.
 */
#include "platform/routine/routine.h"

#include <vector>

#include "platform/routine/routine_task.h"
#include "platform/scene/scene_runner.h"

namespace {

// Frame lengths are float32, so their sum may fall a hair short of the time that they are meant to reach.
constexpr double kSlack = 1e-5;

std::vector<std::shared_ptr<RoutineTask>> tasks;

}  // namespace

RoutineHandle RoutineTask::Start(Routine routine, Kind kind, Component& owner, const Tracked& target) {
    const Routine::Frame frame = routine._frame;
    auto task = std::make_shared<RoutineTask>(std::move(routine), kind, &owner, &target,
                                              owner.object()._times_switched_off, frame);
    if (!task->Live()) return {};
    // Both are in place before the first resume: a wait finds its task through the promise, and a
    // routine started from within this one comes after it in the list.
    frame.promise().task = task.get();
    tasks.push_back(task);
    task->Resume();
    return RoutineHandle(task);
}

// The count catches an object switched off and on again between two checks, which looks as active
// as before. A delayed call skips this test, and so outlives a switching off.
bool RoutineTask::Live() const {
    if (ended || !owner || !target) return false;
    const Object& object = owner->object();
    return kind == Kind::Call || (object.active_in_scene() && object._times_switched_off == times_owner_switched_off);
}

bool RoutineTask::Due() const {
    if (wait.kind == Wait::Kind::Condition) return wait.condition();
    // `NextFrame` waits 0 seconds and would be due at once, so the frame number is what holds it
    // back.
    if (wait.kind == Wait::Kind::EndOfFrame || waiting_since_frame == timing::FrameCount()) return false;
    return (wait.kind == Wait::Kind::GameTime ? timing::Now() : timing::RealNow()) + kSlack >= due;
}

// Works the innermost routine. When that enters another, the loop turns to the new one, still
// suspended at its start; when it finishes, its caller goes on, and `await_resume` rethrows any
// failure there.
void RoutineTask::Resume() {
    do {
        const Routine::Frame frame = current;
        frame.resume();
        if (!frame.done()) {
            if (current == frame) return;  // it waits; otherwise it has entered another routine
        } else if (frame.promise().caller) {
            current = frame.promise().caller;
        } else {
            ended = true;
            RunGuarded([this] { root.await_resume(); });
        }
    } while (Live());
}

void RoutineTask::StopAll(const Component& owner, Kind kind) {
    for (const auto& task : tasks) task->ended |= task->owner.get() == &owner && task->kind == kind;
}

void RoutineTask::ResumeDue() {
    // The count is taken first, so routines started during the pass wait for the next one.
    // Starting one may move the list, hence the indexes.
    for (size_t i = 0, count = tasks.size(); i < count; ++i) {
        RoutineTask& task = *tasks[i];
        if (!task.Live()) continue;
        bool due = false;
        task.ended = true;  // stays so if its condition throws
        RunGuarded([&] {
            due = task.Due();
            task.ended = false;
        });
        if (due) task.Resume();
    }
}

void RoutineTask::ResumeAtEndOfFrame() {
    // The size is read anew each time, so a routine started in this pass that waits for the end of
    // the frame is still resumed in it.
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i]->wait.kind == Wait::Kind::EndOfFrame && tasks[i]->Live()) tasks[i]->Resume();
    }
}

void RoutineTask::FreeEnded() {
    std::erase_if(tasks, [](const auto& task) { return !task->Live(); });
}

void Routine::await_suspend(Frame caller) {
    _frame.promise().caller = caller;
    _frame.promise().task = caller.promise().task;
    caller.promise().task->current = _frame;
}

void Routine::await_resume() const {
    if (_frame.promise().failure) std::rethrow_exception(_frame.promise().failure);
}

void Wait::await_suspend(Routine::Frame frame) {
    RoutineTask& task = *frame.promise().task;
    task.due = (kind == Kind::GameTime ? timing::Now() : timing::RealNow()) + seconds;
    task.waiting_since_frame = timing::FrameCount();
    task.wait = *this;
}

Wait Seconds(float game_seconds) {
    return {Wait::Kind::GameTime, game_seconds};
}

Wait RealSeconds(float real_seconds) {
    return {Wait::Kind::RealTime, real_seconds};
}

Wait NextFrame() {
    return Seconds(0);
}

Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame};
}

Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}

bool RoutineHandle::running() const {
    const auto task = _task.lock();
    return task && task->Live();
}

void RoutineHandle::Stop() {
    if (const auto task = _task.lock()) task->ended = true;
}

Wait RoutineHandle::operator co_await() const {
    return Until([handle = *this] { return !handle.running(); });
}
