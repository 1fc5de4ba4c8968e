#pragma once

#include <functional>
#include <memory>

#include "platform/system/engine.h"

struct SDL_Window;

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
