#pragma once

#include <fmt/core.h>

#include <optional>

#include "platform/input/input.h"
#include "platform/system/engine.h"

// The game did not do what the script expected.
struct DriveFailure : std::runtime_error {
    template <class... Args>
    explicit DriveFailure(fmt::format_string<Args...> format, Args&&... args)
        : runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

// A player's hands and eyes on a game that runs on a stepped clock. Whatever cannot be done throws a DriveFailure,
// and so does an error in the log that was not expected. Points are screen pixels.
class Driver : public Tracked {
public:
    static constexpr float kFrame = 0.02f;

    Driver(EngineOptions options, std::string shots_folder);

    // What the next start builds: the game, unless changed.
    Template scene;
    // Called once the game has been built, before its first frame, and after every frame.
    std::function<void()> after_start, after_step;

    bool started() const { return _engine.has_value(); }
    const std::string& data_folder() const { return _options.data_folder; }
    void Restart();
    // The next start reads and writes this data folder instead, as another device would.
    void UseDataFolder(std::string folder) { _options.data_folder = std::move(folder); }
    // Quits, and fails if an expected error never came.
    void Finish();

    void Step();
    // How long the game's clock has been stepped.
    double SteppedSeconds() const { return _frames * double{kFrame}; }
    void Wait(float real_seconds);
    void WaitUntil(const std::function<bool()>& condition, std::string_view what, float real_seconds = 30);

    // An active object by name; "dialog/close" is a "close" somewhere below a "dialog". A visible widget comes first.
    Object* Find(std::string_view path) const;
    Object& Get(std::string_view path) const;
    // The middle of a widget, if a touch there reaches it.
    Vec2 Reach(std::string_view path);

    void Press(Vec2 point);
    void MoveTo(Vec2 point, float real_seconds);
    void Release();
    void Tap(Vec2 point);
    void Type(const std::string& text);
    void PressBack();

    void ExpectError(std::string text);
    // Fails on a text that overflows, or a missing glyph or picture.
    void Audit() const;
    void Shot(const std::string& name);

private:
    void Send(const input::Event& event);
    void SendThroughDisplay(const input::Event& event);
    void OnError(const std::string& line);
    void RefuseErrors();

    EngineOptions _options;
    std::string _shots_folder;
    std::vector<std::pair<std::string, bool>> _expected_errors;  // and whether it came
    std::optional<std::string> _unexpected_error;
    Vec2 _finger{0};
    long _frames = 0;
    std::optional<Engine> _engine;
};
