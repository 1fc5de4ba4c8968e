/*
 * Holds posted events back until BeginFrame, so that everyone who asks during a frame sees the
 * same events and touches. BeginFrame takes over the queue and runs each event through Track,
 * which follows every finger from Down to Up. The state has no lock, so all calls belong on one
 * thread.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace input {
namespace {

struct State {
    std::vector<Event> posted, events;
    std::vector<Touch> touches;
} state;

Vec2 screen_size(1280, 720);

void Track(const Event& event) {
    const auto touch =
        std::ranges::find_if(state.touches, [&](const Touch& t) { return t.finger == event.finger && !t.ended; });
    // A second Down of a finger already down changes nothing, and a Move or Up without a Down is
    // ignored. A finger that lifts and lands again within a frame gets a new touch.
    if (touch == state.touches.end()) {
        if (event.kind == Event::Kind::Down)
            state.touches.push_back({event.finger, event.position, event.position, true});
    } else if (event.kind == Event::Kind::Move || event.kind == Event::Kind::Up) {
        touch->position = event.position;
        touch->ended = event.kind == Event::Kind::Up;
    }
}

}  // namespace

const std::vector<Event>& Events() {
    return state.events;
}

const std::vector<Touch>& Touches() {
    return state.touches;
}

bool BackPressed() {
    return std::ranges::count(state.events, Event::Key::Back, &Event::key) > 0;
}

Vec2 ScreenSize() {
    return screen_size;
}

void BeginTextEntry(Rect field) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // SDL measures from the top: on a screen 720 high, a field whose upper edge is at 100 starts
    // at 620.
    const SDL_Rect area{int(field.min.x), int(screen_size.y - field.max.y), int(field.size().x), int(field.size().y)};
    SDL_StartTextInput();
    SDL_SetTextInputRect(&area);
}

void EndTextEntry() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void Post(Event event) {
    state.posted.push_back(std::move(event));
}

void BeginFrame() {
    // Touches that ended last frame go before the new events are tracked, so each ended touch is
    // seen for one frame.
    std::erase_if(state.touches, [](const Touch& touch) { return touch.ended; });
    for (Touch& touch : state.touches) touch.began = false;
    state.events = std::exchange(state.posted, {});
    for (const Event& event : state.events) Track(event);
}

void Reset() {
    // The screen size lies outside State and so survives.
    state = {};
}

void SetScreenSize(Vec2 size) {
    screen_size = size;
}

}  // namespace input
