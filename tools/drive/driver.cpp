/*
 * Runs the game frame by frame for a tour and plays the part of its user. Restart builds the
 * engine, and nearly everything that takes time goes through Step, which advances the clock by one
 * kFrame, calls the after_step hook and then throws if an unexpected error was logged. Touches and
 * keys pass through Send, which posts them to the engine or, in window mode, through the real
 * display. Restart must come before any step or input, and Finish comes last, since it destroys
 * the engine.
 */
#include "driver.h"

#include <cmath>
#include <thread>

#include "app/game_scene.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/net/http.h"
#include "platform/render/image.h"
#include "platform/store/files.h"
#include "platform/ui/probe.h"
#include "platform/ui/widget.h"
#include "support/process.h"

namespace {

using Kind = input::Event::Kind;
using Mode = EngineOptions::Mode;

// Parts of a path need not be parent and child, only lie below one another: "shop/buy" also finds
// shop/panel/buy. An inactive object hides its whole subtree. Matches come in depth-first order,
// parents before their children.
void Collect(Object& parent, std::span<const std::string> path, std::vector<Object*>& found) {
    for (Object* child : parent.children()) {
        if (!child->active()) continue;
        const bool matches = child->name == path.front();
        if (matches && path.size() == 1) found.push_back(child);
        Collect(*child, matches && path.size() > 1 ? path.subspan(1) : path, found);
    }
}

std::string PathOf(const Object* object) {
    if (!object) return "nothing";
    std::vector<std::string> names;
    for (; object; object = object->parent()) {
        if (!object->name.empty()) names.insert(names.begin(), object->name);
    }
    return Join(names, "/");
}

}  // namespace

Driver::Driver(EngineOptions options, std::string shots_folder)
    : scene(BuildGameScene), _options(std::move(options)), _shots_folder(std::move(shots_folder)) {
    // An error is only noted here and thrown later by RefuseErrors, so that no exception passes
    // through the code that was logging.
    logging::Written().Connect(*this, [this](logging::Level level, const std::string& line) {
        if (level == logging::Level::Error) OnError(line);
    });
}

void Driver::Restart() {
    // emplace destroys the old engine before it builds the new one, so the two never run side by
    // side. after_start comes before the first frame, so a hook can prepare for it.
    _engine.emplace(_options, scene);
    if (after_start) after_start();
    Step();
}

void Driver::Finish() {
    // The engine goes first so that errors logged while it shuts down still count. Only then can
    // it be said that an expected error never came.
    _engine.reset();
    RefuseErrors();
    for (const auto& [text, came] : _expected_errors) {
        if (!came) throw DriveFailure("no error was logged with '{}'", text);
    }
}

void Driver::Step() {
    // While a reply is still to come the stepped clock runs no faster than the wall clock, so that a wait in a
    // tour gives the server the time it says.
    if (http::Busy()) std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
    _engine->Step(kFrame, false);
    ++_frames;
    // The hook runs before the check, so an error that it logs fails this same frame.
    if (after_step) after_step();
    RefuseErrors();
}

void Driver::Wait(float real_seconds) {
    // Time is counted in whole frames, rounded to the nearest. Less than half a frame waits for
    // nothing.
    for (long frames = std::lround(real_seconds / kFrame); frames > 0; --frames) Step();
}

void Driver::WaitUntil(const std::function<bool()>& condition, std::string_view what, float real_seconds) {
    // The condition is tested before the first frame and again after the last: a limit of 3 frames
    // gives 4 tests, and a condition that already holds costs no frame.
    for (long frames = std::lround(real_seconds / kFrame); !condition(); --frames) {
        if (frames <= 0) throw DriveFailure("waited {} s in vain for {}", real_seconds, what);
        Step();
    }
}

Object* Driver::Find(std::string_view path) const {
    std::vector<Object*> found;
    Collect(scene::Root(), Split(path, '/'), found);
    const auto visible =
        std::ranges::find_if(found, [](Object* o) { return o->Get<Widget>() && probe::IsVisible(*o); });
    // Several objects may share a path, so a visible widget is preferred. Otherwise the first
    // match is returned, which may be hidden or no widget at all, and null means that nothing
    // active matched.
    return visible != found.end() ? *visible : found.empty() ? nullptr : found.front();
}

Object& Driver::Get(std::string_view path) const {
    if (Object* found = Find(path)) return *found;
    throw DriveFailure("there is no active '{}'", path);
}

Vec2 Driver::Reach(std::string_view path) {
    Object& widget = Get(path);
    if (!widget.Get<Widget>() || !probe::IsVisible(widget)) throw DriveFailure("'{}' is hidden or off screen", path);
    const Vec2 centre = probe::ScreenRect(widget).centre();
    // Like a player, wait out the moment after a fight in which the map screen takes no touch.
    const auto calmed = [&] {
        const Object* hit = probe::HitTest(centre);
        return hit && (hit->name == "touch_calm" || hit->name == "top_calm");
    };
    if (calmed()) WaitUntil([&] { return !calmed(); }, "the map screen to take touches", 3);
    // Hit again after the wait, as the screen may have changed. A child of the widget, such as its
    // label, may take the touch, but anything lying over the widget makes the step fail.
    const Object* hit = probe::HitTest(centre);
    if (!hit || !hit->IsWithin(widget)) throw DriveFailure("a touch on '{}' reaches {}", path, PathOf(hit));
    return centre;
}

void Driver::Press(Vec2 point) {
    // Remembered because MoveTo starts from here and Release lifts the finger wherever it was
    // last.
    _finger = point;
    Send({Kind::Down, point});
}

void Driver::MoveTo(Vec2 point, float real_seconds) {
    // Each frame covers an equal share of what is left, so the last one lands on the point: 90
    // pixels in 3 frames go 30, 60, 90. At least one move is sent, even for a time of zero.
    for (long left = std::max(1L, std::lround(real_seconds / kFrame)); left > 0; --left) {
        _finger += (point - _finger) / static_cast<float>(left);
        Send({Kind::Move, _finger});
    }
}

void Driver::Release() {
    Send({Kind::Up, _finger});
}

void Driver::Tap(Vec2 point) {
    Press(point);
    Wait(2 * kFrame);
    Release();
}

void Driver::Type(const std::string& text) {
    // One event and one frame for each code point, not each byte, so a Chinese letter of three
    // bytes arrives whole.
    for (const char32_t letter : DecodeUtf8(text)) Send({.kind = Kind::Text, .text = EncodeUtf8({&letter, 1})});
}

void Driver::PressBack() {
    Send({.kind = Kind::Key, .key = input::Event::Key::Back});
}

void Driver::Send(const input::Event& event) {
    if (_options.mode == Mode::Window) {
        SendThroughDisplay(event);
    } else {
        input::Post(event);
    }
    Step();
}

// Moves the real pointer and presses the real keys. The window must fill the display.
void Driver::SendThroughDisplay(const input::Event& event) {
    // The engine counts y from the bottom and the display from the top: on a screen 720 high, y
    // 100 becomes 620.
    const std::string x = std::to_string(std::lround(event.position.x));
    const std::string y = std::to_string(std::lround(input::ScreenSize().y - event.position.y));
    // xdotool takes chained commands, so a press moves the pointer and pushes the button in one
    // run. A release leaves the pointer where the last move put it.
    std::vector<std::string> command = {"xdotool", "mousemove", x, y};
    if (event.kind == Kind::Down) command.insert(command.end(), {"mousedown", "1"});
    if (event.kind == Kind::Up) command = {"xdotool", "mouseup", "1"};
    if (event.kind == Kind::Text) command = {"xdotool", "type", "--", event.text};
    if (event.kind == Kind::Key) command = {"xdotool", "key", "Escape"};
    if (const auto result = RunProcess(command); result.exit_code != 0)
        throw DriveFailure("xdotool: {}", result.output);
    if (event.kind == Kind::Move) return;  // one of less than a pixel never arrives

    // The game's clock stands still while the event is on its way.
    for (int tries = 0; tries < 2000; ++tries) {
        _engine->Step(0, false);
        if (std::ranges::count(input::Events(), event.kind, &input::Event::kind)) return;
        // With 2000 tries, these pauses give the event at least ten seconds to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw DriveFailure("the window never got the event");
}

void Driver::ExpectError(std::string text) {
    _expected_errors.emplace_back(std::move(text), false);
}

void Driver::OnError(const std::string& line) {
    bool expected = false;
    // An expectation is not used up: it covers every later line that contains its text, and one
    // line can meet several. It must be registered before the error is logged.
    for (auto& [text, came] : _expected_errors) {
        if (line.find(text) != line.npos) came = expected = true;
    }
    // Only the first unexpected error is kept, since later ones are often its consequences.
    if (!expected && !_unexpected_error) _unexpected_error = line;
}

void Driver::RefuseErrors() {
    // Cleared as it is thrown, so one error is not reported twice.
    if (_unexpected_error) throw DriveFailure("an error was logged: {}", *std::exchange(_unexpected_error, {}));
}

void Driver::Audit() const {
    if (const auto faults = probe::Audit(); !faults.empty()) throw DriveFailure("{}", Join(faults, "; "));
}

void Driver::Shot(const std::string& name) {
    if (_options.mode == Mode::NoRender) return;
    // A step of zero seconds refreshes the window without moving the clock. It bypasses
    // Driver::Step, so neither the frame count nor the hook notices it.
    if (_options.mode == Mode::Window) _engine->Step(0);
    const Image picture = _engine->Screenshot();
    if (_shots_folder.empty()) return;
    const std::string path = fmt::format("{}/{}.png", _shots_folder, name);
    if (!files::MakeFolder(_shots_folder) || !files::Write(path, picture.EncodePng()))
        throw DriveFailure("cannot write {}", path);
}
