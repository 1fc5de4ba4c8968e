#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/system/engine.h"

struct SDL_Window;

// Loads the graphics driver on a thread of its own while the system's video starts: its libraries are most of what
// opening a window with a context costs, and the window then finds them loaded. It lets go once the window has them.
class DriverWarmUp {
public:
    DriverWarmUp();
    DriverWarmUp(const DriverWarmUp&) = delete;
    ~DriverWarmUp();

private:
    struct Driver {
        void* library = nullptr;
        void* display = nullptr;
        void* terminate = nullptr;  // as the library gave it
    };

    Driver _driver;
    std::jthread _loading;
};

// The window, or its stand-in off screen, with a current GL ES 3 context.
class GameWindow {
public:
    // It may be opened on a thread of its own, which then lets go of the context for `Take` on the thread that draws.
    // `video_up` is called once the system's video has started, before the window itself opens.
    explicit GameWindow(const EngineOptions& options, const std::function<void()>& video_up = {});
    void LetGo();
    // Makes the context current on this thread and measures the screen.
    void Take();

    // Turns what the system has to say into input events and calls on the engine.
    void Poll(Engine& engine);
    void Present();

private:
    struct Video {
        explicit Video(bool offscreen);
        ~Video();
    };

    void MeasureScreen();

    Video _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    float _pixels_per_point = 1;
};
