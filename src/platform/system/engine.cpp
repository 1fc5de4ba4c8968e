#include "platform/system/engine.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/net/background.h"
#include "platform/net/http.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_runner.h"
#include "platform/store/files.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/system/window.h"
#include "platform/ui/canvas.h"

namespace {

using Mode = EngineOptions::Mode;

// Closes a service when the engine ends, or when a later one fails to open.
class Service {
public:
    explicit Service(void (*close)()) : _close(close) {}
    Service(const Service&) = delete;
    ~Service() { _close(); }

private:
    void (*_close)();
};

void DrawFrame() {
    const Vec2 size = input::ScreenSize();
    const bool hidden = Canvas::PrepareRender();
    renderer::DrawWorld(static_cast<int>(size.x), static_cast<int>(size.y), hidden);
    Canvas::Render();
}

}  // namespace

// In the order of opening; they close in reverse.
struct Engine::State {
    Mode mode;
    std::optional<Service> store;
    std::optional<GameWindow> window;
    std::optional<Service> renderer, audio;
    Service http{http::Abandon}, background{background::Abandon};
    Scene scene;
    bool focused = true, paused = false;
};

Engine::Engine(const EngineOptions& options, Template build_scene) : _state(std::make_unique<State>()) {
    _state->mode = options.mode;
    application::Begin(options.mode == Mode::Window);
    input::Reset();
    input::SetScreenSize({options.width, options.height});
    {
        // A window takes a good while to open, longer than all else before the first frame: it opens on a thread
        // of its own from the start, and the save, the sound and the scene come up in the meantime.
        std::exception_ptr failed;
        std::atomic_flag video_up;
        std::jthread opening;
        if (options.mode == Mode::Window) {
            opening = std::jthread([&] {
                const auto up = [&video_up] {
                    video_up.test_and_set();
                    video_up.notify_all();
                };
                try {
                    _state->window.emplace(options, up);
                    _state->window->LetGo();
                } catch (...) {
                    failed = std::current_exception();
                }
                up();
            });
        } else if (options.mode != Mode::NoRender) {
            _state->window.emplace(options);
        }
        // Should any of this throw, the thread is joined on the way out, before the state goes.
        store::Open(options.data_folder);
        _state->store.emplace(store::Close);
        files::SetDataFolder(options.data_folder);
        store::BeginFrame();
        _state->scene.Build(std::move(build_scene));
        store::CommitFrame();
        // Sound and the window's video both start the system's events, which must not start twice at once. A tune
        // asked for before the sound is up starts with it.
        if (opening.joinable()) video_up.wait(false);
        audio::Open(options.mode == Mode::Window);
        _state->audio.emplace(audio::Close);
        // The scene's first frame, in which it starts, is thought out while the window is still opening.
        if (opening.joinable()) Think(0, false);
        if (opening.joinable()) opening.join();
        if (failed) std::rethrow_exception(failed);
    }
    if (_state->window) {
        _state->window->Take();
        renderer::Open();
        _state->renderer.emplace(renderer::Close);
        renderer::DrawStraightToWindow(true);
    }
}

Engine::~Engine() {
    if (std::uncaught_exceptions()) return;
    store::BeginFrame();
    _state->scene.NotifyQuit();
    store::CommitFrame();
}

void Engine::Run() {
    using Clock = std::chrono::steady_clock;
    constexpr int kMinimisedFrameRate = 10;
    for (auto last = Clock::now(); !application::Quitting();) {
        const auto now = Clock::now();
        Step(std::chrono::duration<float>(now - std::exchange(last, now)).count(), !_state->paused);
        const int cap = _state->paused ? kMinimisedFrameRate : application::FrameRateCap();
        if (cap > 0) std::this_thread::sleep_until(now + std::chrono::microseconds(1'000'000 / cap));
    }
}

void Engine::Step(float real_seconds, bool draw) {
    Think(real_seconds, _state->mode == Mode::Window);
    if (!draw || !_state->window) return;
    DrawFrame();
    renderer::Present();
    _state->window->Present();
}

void Engine::Think(float real_seconds, bool poll) {
    store::BeginFrame();
    if (poll) _state->window->Poll(*this);
    input::BeginFrame();
    RunGuarded(background::Pump);
    RunGuarded(http::Pump);
    RunGuarded(Canvas::HandleInput);
    _state->scene.RunFrame(real_seconds);
    Canvas::LayOut();
    store::CommitFrame();
}

Image Engine::Screenshot() {
    if (!_state->window) throw std::logic_error("an engine without rendering takes no screenshots");
    Canvas::LayOut();
    renderer::DrawStraightToWindow(false);
    DrawFrame();
    renderer::DrawStraightToWindow(true);
    return renderer::ReadFrame();
}

void Engine::SetFocus(bool focused) {
    if (std::exchange(_state->focused, focused) != focused) _state->scene.NotifyFocus(focused);
}

void Engine::SetPaused(bool paused) {
    if (std::exchange(_state->paused, paused) != paused) _state->scene.NotifyPause(paused);
}

#ifdef __SANITIZE_ADDRESS__
// The graphics driver stays loaded, so that the leak check can tell what it keeps from what the game lost.
extern "C" [[gnu::visibility("default")]] int dlclose(void*) {
    return 0;
}
#endif
