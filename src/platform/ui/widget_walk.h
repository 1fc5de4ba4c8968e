#pragma once

#include <vector>

#include "platform/ui/widget.h"

// From a widget's own coordinates to the canvas's.
struct Placement {
    Vec2 x_axis{1, 0}, y_axis{0, 1}, origin{0};

    Vec2 Apply(Vec2 point) const { return origin + x_axis * point.x + y_axis * point.y; }
    // Not finite when the widget is scaled to nothing.
    Vec2 Undo(Vec2 point) const;
    Rect Bounds(const Rect& box) const;
};

struct ShownWidget {
    Widget* widget;
    Placement placement;
    Rect clip;
    Color tint;            // inherited: alpha, and the darkening of what is pressed or disabled
    bool clipped = false;  // by a widget, not just by the screen
    bool carried = false;
};

// Lists the widgets on the canvas, freshly laid out.
class WidgetWalk {
public:
    // Those that can be seen, from back to front.
    static std::vector<ShownWidget> Visible();
    // Walks the canvas for the picture of this frame, and answers whether that picture hides the whole screen: an
    // opaque cover over all of it with more drawn in front, such as a notice over a black mask, or one that has only
    // just come up. What lies behind is then left out, the world too. Under a cover that stands with nothing in
    // front, all is drawn as usual, so that what the cover will uncover is ready.
    static bool Prepare();
    // What `Prepare` found, or the canvas as it is now.
    static void Draw(Brush& brush);
    // The frontmost widget with a touch target at that point of the canvas, leaving out what is being carried.
    static Widget* HitTest(Vec2 point);

private:
    explicit WidgetWalk(bool with_press_look);
    void Visit(Widget& widget, ShownWidget inherited);

    bool _with_press_look;
    const Object* _carried;
    std::vector<ShownWidget> _shown;
};
