#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

struct RoutineTask;

// A resumable timed routine. It does nothing until a component starts it (`Start(RiseAsyc(5))`) or another routine
// awaits it, which runs it as a step of that one. Take parameters by value, because the caller's frame is gone
// after the first wait, and never make a capturing lambda a routine.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineTask* task = nullptr;
        Frame caller;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, nullptr)) {}
    ~Routine() {
        if (_frame) _frame.destroy();
    }

    bool await_ready() const { return false; }
    void await_suspend(Frame caller);
    void await_resume() const;

private:
    friend struct RoutineTask;
    explicit Routine(Frame frame) : _frame(frame) {}
    Frame _frame;
};

// What a routine can wait for; made by the functions below.
struct [[nodiscard]] Wait {
    enum class Kind { GameTime, RealTime, EndOfFrame, Condition };
    Kind kind = Kind::GameTime;
    float seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const { return kind == Kind::Condition && condition(); }
    void await_suspend(Routine::Frame frame);
    void await_resume() const {}
};

// A timed wait always lasts at least until the next frame.
Wait Seconds(float game_seconds);
Wait RealSeconds(float real_seconds);
Wait NextFrame();
// After this frame's late hooks, before it is drawn.
Wait EndOfFrame();
// Tested at once, then every frame. With g++ 12, let the lambda capture only `this`, references and pointers.
Wait Until(std::function<bool()> condition);

// A started routine or delayed call. Awaiting it waits until it has ended, however it ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : _task(std::move(task)) {}

    bool running() const;
    void Stop();
    Wait operator co_await() const;

private:
    std::weak_ptr<RoutineTask> _task;
};
