/*
 * Opens an SDL window with its GL context, on screen or off, and translates SDL's events into
 * input events and calls on the engine. The constructor may run on another thread; LetGo there and
 * Take on the drawing thread hand the context over. Poll and Present then serve the frames.
 * Positions leave here in pixels counted from the bottom left, with the scale that MeasureScreen
 * last found.
 */
#include "platform/system/window.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/system/application.h"

namespace {

using Kind = input::Event::Kind;
using Key = input::Event::Key;

constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Back},
    {SDLK_AC_BACK, Key::Back},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_TAB, Key::Tab},
};

[[noreturn]] void FailToOpen() {
    throw FatalError(fmt::format("cannot open a window with OpenGL ES 3: {}", SDL_GetError()));
}

void PostKey(const SDL_KeyboardEvent& pressed) {
    if (pressed.keysym.sym == SDLK_v && (pressed.keysym.mod & KMOD_CTRL)) {
        const std::unique_ptr<char, decltype(&SDL_free)> pasted(SDL_GetClipboardText(), SDL_free);
        input::Post({.kind = Kind::Text, .text = pasted.get()});
    }
    for (const auto& [code, key] : kKeys) {
        // A held Back key posts one event, where a held Backspace or arrow goes on repeating.
        const bool held_back = pressed.repeat && key == Key::Back;
        if (code == pressed.keysym.sym && !held_back) input::Post({.kind = Kind::Key, .key = key});
    }
}

void PostFinger(Kind kind, const SDL_TouchFingerEvent& finger) {
    // Finger 0 is the mouse.
    const int id = 1 + static_cast<int>(finger.fingerId & 0xffffff);
    // SDL gives fingers as fractions of the window with y downwards. On a screen 720 pixels high,
    // y = 0.25 becomes 0.75 * 720 = 540 from the bottom.
    input::Post({kind, Vec2(finger.x, 1 - finger.y) * input::ScreenSize(), id});
}

}  // namespace

GameWindow::Video::Video(bool offscreen) {
    // The override priority beats an SDL_VIDEODRIVER in the environment, which the default
    // priority leaves in force.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : nullptr,
                            offscreen ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    // Off screen, Ctrl-C ends the process in the usual way. With a window SDL turns it into
    // SDL_QUIT, and the game closes in order.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offscreen ? "1" : "0");
    // Otherwise a touch would come a second time as a mouse event, and one press would be posted
    // twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailToOpen();
    // With no display SDL falls back to drawing off screen, and the game would seem to hang.
    if (!offscreen && !std::getenv("SDL_VIDEODRIVER") && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
        // The destructor does not run for a constructor that throws, so the subsystem is shut down
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw FatalError("there is no display to open a window on");
    }
}

GameWindow::Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GameWindow::GameWindow(const EngineOptions& options, const std::function<void()>& video_up)
    : _video(options.mode == EngineOptions::Mode::Offscreen),
      _window(nullptr, SDL_DestroyWindow),
      _context(nullptr, SDL_GL_DeleteContext) {
    // The video member is already up at this point. Engine's constructor waits for this call
    // before it opens the sound, while the slower window creation goes on.
    if (video_up) video_up();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (_window) _context.reset(SDL_GL_CreateContext(_window.get()));
    // The context stays null when the window failed as well, so one check covers both.
    if (!_context) FailToOpen();
    if (options.mode == EngineOptions::Mode::Window) {
        SDL_SetWindowMinimumSize(_window.get(), 640, 360);
        SDL_GL_SetSwapInterval(1);
    }
    SDL_StopTextInput();
}

void GameWindow::LetGo() {
    // A context can be current on one thread at a time, so the opening thread must release it
    // before Take can succeed elsewhere.
    SDL_GL_MakeCurrent(_window.get(), nullptr);
}

void GameWindow::Take() {
    if (SDL_GL_MakeCurrent(_window.get(), _context.get()) != 0) FailToOpen();
    // Measured here and not in the constructor, which may run beside the building of the scene:
    // the input's screen size then changes on the drawing thread.
    MeasureScreen();
}

void GameWindow::MeasureScreen() {
    int width = 0, height = 0, points = 0;
    SDL_GL_GetDrawableSize(_window.get(), &width, &height);
    SDL_GetWindowSize(_window.get(), &points, nullptr);
    // With no drawable area the last good size and scale stay in force.
    if (width <= 0 || height <= 0) return;
    // A window 1280 points wide with 2560 pixels gives 2.
    _pixels_per_point = static_cast<float>(width) / points;
    input::SetScreenSize({width, height});
}

void GameWindow::Poll(Engine& engine) {
    auto at = [this](int x, int y) {
        // Mouse positions come in points from the top. With a scale of 2 and a height of 1440
        // pixels, y = 100 becomes 1440 - 200 = 1240.
        return Vec2(x * _pixels_per_point, input::ScreenSize().y - y * _pixels_per_point);
    };
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (event.type) {
            case SDL_QUIT:
                application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                input::Post(
                    {event.button.state == SDL_PRESSED ? Kind::Down : Kind::Up, at(event.button.x, event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                // Movement counts as a drag, so it is posted just while the left button is down.
                if (event.motion.state & SDL_BUTTON_LMASK)
                    input::Post({Kind::Move, at(event.motion.x, event.motion.y)});
                break;
            case SDL_MOUSEWHEEL:
                input::Post({.kind = Kind::Wheel,
                             .position = at(event.wheel.mouseX, event.wheel.mouseY),
                             .wheel = event.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
                PostFinger(Kind::Down, event.tfinger);
                break;
            case SDL_FINGERMOTION:
                PostFinger(Kind::Move, event.tfinger);
                break;
            case SDL_FINGERUP:
                PostFinger(Kind::Up, event.tfinger);
                break;
            case SDL_KEYDOWN:
                PostKey(event.key);
                break;
            case SDL_TEXTINPUT:
                input::Post({.kind = Kind::Text, .text = event.text.text});
                break;
            case SDL_TEXTEDITING:
                input::Post({.kind = Kind::Composition, .text = event.edit.text});
                break;
            case SDL_WINDOWEVENT: {
                // The flag is read afresh at whichever window event arrives; SetPaused ignores a
                // state it already has.
                engine.SetPaused(SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_MINIMIZED);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetFocus(false);
                // Events later in the same queue are placed with the new size and scale.
                MeasureScreen();
                break;
            }
        }
    }
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(_window.get());
}
