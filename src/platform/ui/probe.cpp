/*
 * Answers questions about the interface as it stands, keeping no state of its own. Most answers
 * come from `WidgetWalk`, which yields the widgets shown, each with its placement and its clipped
 * and carried flags. The audit runs text and picture checks over that walk and collects lines of
 * text, each led by a path to the object at fault. Points and rectangles pass between canvas units
 * and screen pixels at this boundary.
 */
#include "platform/ui/probe.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_pass.h"
#include "platform/ui/text/font.h"
#include "platform/ui/touch/touch_router.h"
#include "platform/ui/widget_walk.h"
#include "platform/ui/widgets/label.h"
#include "platform/ui/widgets/scroll_view.h"
#include "platform/ui/widgets/sprite.h"

namespace {

// The named objects from the canvas down, to tell a developer where to look.
std::string PathOf(const Object& object) {
    // Recursion ends at the canvas, whose name still leads the path. A nameless object adds
    // nothing, so its children seem to hang from its parent.
    std::string path = object.parent() && &object != &Canvas::Get().object() ? PathOf(*object.parent()) : "";
    return object.name.empty() ? path : path + "/" + object.name;
}

// Tests `start` itself and then each parent, stopping short of the canvas.
template <class Test>
bool AnyFromHereUp(Object& start, Test test) {
    for (Object* object = &start; object && object != &Canvas::Get().object(); object = object->parent()) {
        if (test(*object)) return true;
    }
    return false;
}

// What scrolls, follows the world or is still sliding in may cross the edge.
bool LeavesScreen(const ShownWidget& shown, Label& label) {
    if (shown.clipped || shown.carried || label.object().IsWithin(Canvas::Layer(CanvasLayer::WorldHuds))) return false;
    const Rect printed = shown.placement.Bounds(label.PrintedBox());
    // The size gains two units, so that a text lying right on the edge is not reported.
    const Rect screen = Rect::Around(Vec2(0), Canvas::Bounds().size() + 2.f);
    return !(screen.Contains(printed.min) && screen.Contains(printed.max)) &&
           !AnyFromHereUp(label.object(), tween::IsRunning);
}

void AuditLabel(const ShownWidget& shown, Label& label, std::vector<std::string>& faults) {
    const std::string text = label.PlainText();
    if (text.empty()) return;
    const auto report = [&](std::string_view fault) {
        faults.push_back(fmt::format("{}: \"{}\" {}", PathOf(label.object()), text, fault));
    };
    const auto sticks_out = [](Object& object) { return LayoutPass::SticksOut(Widget::Of(object)); };
    // A label can fit its own box while a row further up had no room for the box, so the parents
    // are asked as well.
    if (label.Overflows() || AnyFromHereUp(label.object(), sticks_out)) report("overflows its box");
    if (LeavesScreen(shown, label)) report("overflows the screen");
    for (const char32_t character : DecodeUtf8(text)) {
        // Control characters such as a line break need no glyph. The plus turns the character into
        // a number for the hex format: a missing "A" would read U+0041.
        if (character >= U' ' && !font::Has(character)) report(fmt::format("lacks the glyph U+{:04X}", +character));
    }
}

Label* LegibleLabel(const ShownWidget& shown) {
    return shown.widget->color().a > 0 ? dynamic_cast<Label*>(shown.widget) : nullptr;
}

}  // namespace

namespace probe {

// Lays out first, since the box may be out of date. The widget's two unit axes and origin in world
// space make the placement: scaled by 2 at (10, 5), it takes the box point (3, 1) to (16, 7).
Rect ScreenRect(Object& widget) {
    Canvas::LayOut();
    const Vec2 origin(widget.WorldPosition());
    const Placement placement{Vec2(widget.ToWorld({1, 0, 0})) - origin, Vec2(widget.ToWorld({0, 1, 0})) - origin,
                              origin};
    const Rect bounds = placement.Bounds(Widget::Of(widget).box());
    return {Canvas::ToScreen(bounds.min), Canvas::ToScreen(bounds.max)};
}

bool IsVisible(Object& widget) {
    // One shown widget inside it is enough.
    return std::ranges::any_of(WidgetWalk::Visible(),
                               [&](const ShownWidget& shown) { return shown.widget->object().IsWithin(widget); });
}

Object* HitTest(Vec2 point) {
    const Widget* hit = WidgetWalk::HitTest(Canvas::FromScreen(point));
    return hit ? &hit->object() : nullptr;
}

bool TouchTaken(int finger) {
    return TouchRouter::Get().Took(finger);
}

bool TouchOutlivedItsWidget(int finger) {
    return TouchRouter::Get().Outlived(finger);
}

void ScrollIntoView(Object& widget) {
    // Goes from the innermost scroll view outwards and begins at the parent, so a scroll view is
    // not asked to reveal itself.
    for (Object* above = widget.parent(); above; above = above->parent()) {
        if (auto* scroll = above->Get<ScrollView>()) scroll->Reveal(widget);
    }
}

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    for (const ShownWidget& shown : WidgetWalk::Visible()) {
        const Label* label = LegibleLabel(shown);
        if (label && !label->text().empty()) texts.push_back(label->PlainText());
    }
    return texts;
}

std::vector<std::string> Audit() {
    std::vector<std::string> faults;
    for (const ShownWidget& shown : WidgetWalk::Visible()) {
        if (Label* label = LegibleLabel(shown)) AuditLabel(shown, *label, faults);
        const auto* sprite = dynamic_cast<Sprite*>(shown.widget);
        // A widget that is no sprite gives an empty picture here, which the next line skips along
        // with unset backgrounds.
        for (const Picture& picture : {shown.widget->background(), sprite ? sprite->picture() : Picture()}) {
            if (picture.empty() || picture.Exists()) continue;
            faults.push_back(fmt::format("{}: no picture \"{}\"", PathOf(shown.widget->object()), picture.path()));
        }
    }
    return faults;
}

}  // namespace probe
