#pragma once

#include <string>
#include <vector>

#include "platform/scene/object.h"

// Questions about the interface as it is now. Points and rectangles are screen pixels from the bottom left.
namespace probe {

Rect ScreenRect(Object& widget);
// Active, not faded out, and at least partly on screen and inside whatever clips it.
bool IsVisible(Object& widget);

// The object whose `TouchTarget` a touch there would reach, enabled or not.
Object* HitTest(Vec2 point);
// Whether that finger went down on the interface, so that the world should ignore it. It holds until the end of the
// frame in which the finger comes up.
bool TouchTaken(int finger);
// Whether that finger, still down, went down on a widget that has left the screen since: taken, but held by nothing.
bool TouchOutlivedItsWidget(int finger);

// Moves every scroll view above it, at once.
void ScrollIntoView(Object& widget);

// What the visible labels read, without their tags, from back to front.
std::vector<std::string> VisibleTexts();
// A line for each visible text that overflows its box or the screen, each missing glyph and each missing picture.
std::vector<std::string> Audit();

}  // namespace probe
