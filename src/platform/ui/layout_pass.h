#pragma once

#include <vector>

#include "platform/ui/widget.h"

// Measures widgets from the leaves up and places them from the root down. What has not changed is not visited again.
class LayoutPass {
public:
    static void Run(Widget& root, Vec2 size);

    // For widgets that arrange their children in a way of their own.
    static Vec2 Measure(Widget& widget, float width);
    static void Place(Widget& parent, Widget& child, const Rect& box);
    // The active children that do not float.
    static std::vector<Widget*> InFlow(const Widget& parent);

    // By the widget's `Layout`. The width is that inside its padding.
    static Vec2 MeasureFlow(Widget& parent, float width);
    static void ArrangeFlow(Widget& parent);

    // Whether its row, column or grid had no room for it.
    static bool SticksOut(const Widget& widget);

private:
    struct Cells {
        int columns, rows;
        Vec2 size;
    };

    static bool Sync(Widget& widget);
    static void Resize(Widget& widget, Vec2 size);
    static float GrowthOf(const Widget& widget, int axis);
    static std::vector<float> Share(const Widget& parent, const std::vector<Widget*>& children,
                                    std::vector<float> lengths, float room);
    static Vec2 MeasureLine(Widget& parent, const std::vector<Widget*>& children, float width);
    static Cells MeasureCells(Widget& parent, const std::vector<Widget*>& children, float width);
    static void ArrangeStack(Widget& parent, const std::vector<Widget*>& children, const Rect& area);
    static void ArrangeLine(Widget& parent, const std::vector<Widget*>& children, const Rect& area);
    static void ArrangeGrid(Widget& parent, const std::vector<Widget*>& children, const Rect& area);
    static void ArrangeFloating(Widget& parent, Widget& child, const Rect& area);
};
