/*
 * Gives objects their widget and changes the widget state that layout and drawing read later.
 */
#include "platform/ui/widget.h"

#include <algorithm>
#include <ranges>

#include "platform/ui/layout_pass.h"

Widget& Widget::Of(Object& object) {
    // Newest first, so a widget added after a plain one takes over from it.
    for (const auto& component : std::views::reverse(object.components())) {
        if (auto* widget = dynamic_cast<Widget*>(component.get())) return *widget;
    }
    Widget& plain = object.Add<Widget>();
    plain._plain = true;
    return plain;
}

Layout& Widget::EditLayout() {
    Invalidate();
    return _layout;
}

void Widget::SetBackground(Picture picture, Color tint) {
    if (_background.empty() != picture.empty()) Object::TreeChanged();
    _background = std::move(picture);
    _background_tint = tint;
}

void Widget::BringToFront() {
    if (!object().parent()) return;
    for (const Object* sibling : object().parent()->children()) {
        const Widget* other = sibling->active() ? sibling->Get<Widget>() : nullptr;
        // Siblings at 2 and 5 lift a widget from 0 to 3, then 6. Calling again leaves it at 6,
        // since it never sinks and passes a sibling by just one.
        if (other && other != this) _depth = std::max(_depth, other->_depth + 1);
    }
}

Vec2 Widget::MeasureChildren(float width) {
    return LayoutPass::MeasureFlow(*this, width);
}

void Widget::ArrangeChildren() {
    LayoutPass::ArrangeFlow(*this);
}
