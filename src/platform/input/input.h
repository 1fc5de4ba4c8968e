#pragma once

#include <string>
#include <vector>

#include "platform/base/math.h"

// What the player did in this frame. The mouse is a touch, and Esc is the back key.
namespace input {

struct Event {
    enum class Kind { Down, Move, Up, Wheel, Text, Composition, Key };
    enum class Key { None, Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

    Kind kind;
    Vec2 position{0};  // screen pixels from the bottom left
    int finger = 0;
    float wheel = 0;   // notches, positive away from the player
    std::string text;  // typed or pasted, or what the input method is still composing
    Key key = Key::None;
};

struct Touch {
    int finger;
    Vec2 position;
    Vec2 start;
    bool began;  // in this frame
    bool ended;  // in this frame; a quick tap has both
};

const std::vector<Event>& Events();
// Every finger that is down or has just come up, the oldest first.
const std::vector<Touch>& Touches();
bool BackPressed();

Vec2 ScreenSize();

// While on, typing arrives as events, with the input method's window by `field` (screen pixels).
void BeginTextEntry(Rect field);
void EndTextEntry();

// The event arrives with the next frame. The window and the scripted player both come in here.
void Post(Event event);

// For the engine.
void BeginFrame();
void Reset();
void SetScreenSize(Vec2 size);

}  // namespace input
