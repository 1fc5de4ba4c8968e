#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/scene.h"

struct Image;

struct EngineOptions {
    // The game's logic is the same in all three; only a window has sound.
    enum class Mode { Window, Offscreen, NoRender };

    Mode mode = Mode::Window;
    std::string title;
    std::string data_folder;
    int width = 1280, height = 720;
};

// Opens every service, builds the scene and runs its frames. There is one at a time.
class Engine {
public:
    // `build_scene` fills the root, now and after every reload. Throws a FatalError when the game cannot start.
    Engine(const EngineOptions& options, Template build_scene);
    ~Engine();

    // On the real clock, until the game quits.
    void Run();
    // One frame on a stepped clock. Drawing is the dear part, and a caller that does not look may leave it out.
    void Step(float real_seconds, bool draw = true);
    // Draws the scene as it is now.
    Image Screenshot();

    void SetFocus(bool focused);
    void SetPaused(bool paused);

private:
    // A frame's logic, and with `poll` what the window has to say first.
    void Think(float real_seconds, bool poll);

    struct State;
    std::unique_ptr<State> _state;
};
