#pragma once

#include <vector>

#include "platform/base/color.h"
#include "platform/render/picture.h"
#include "platform/scene/object.h"
#include "platform/ui/layout.h"

class Brush;
class TouchTarget;

// A box on the canvas, centred on its object. An object has one widget at most, and any widget can have children.
//
// Layout runs by itself, once a frame, wherever something has changed. It moves a child of a row, column or grid only
// when its place changes, and never disturbs a child in the middle of a stack: that one's position is the game's.
// An object without a widget is given a plain one, which hands its room on to its children.
class Widget : public Component, public Tintable {
public:
    static Widget& Of(Object& object);

    const Layout& layout() const { return _layout; }
    Layout& EditLayout();
    void SetSize(Vec2 size) { EditLayout().size = size; }

    // As last laid out; `Canvas::LayOut` brings them up to date.
    Vec2 size() const { return _size; }
    Rect box() const { return Rect::Around(Vec2(0), _size); }

    // Of this widget's own picture or text; `Object::alpha` fades its children too.
    Color color() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    const Picture& background() const { return _background; }
    void SetBackground(Picture picture, Color tint = kWhite);

    // Among its siblings the greater depth is in front; equals are drawn in the tree's order.
    int depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    void BringToFront();

    // Whether children are cut off at its edges, for drawing and for touches.
    bool clips() const { return _clips; }
    void SetClips(bool clips) { _clips = clips; }

    TouchTarget* touch_target() const { return _touch_target; }

protected:
    // Call when what `MeasureContent` would answer has changed.
    void Invalidate() { _dirty = true; }
    // The room that its own picture or text needs, given at most that width.
    virtual Vec2 MeasureContent(float /*width*/) { return Vec2(0); }
    virtual Vec2 MeasureChildren(float width);
    virtual void ArrangeChildren();
    // Whether it can do with less height than it measures, as a scroll view can.
    virtual bool Yields() const { return false; }
    virtual void Draw(Brush& /*brush*/) {}
    // Whether its own drawing, at full alpha, hides everything behind its box.
    virtual bool HidesBox() const { return false; }

private:
    friend class LayoutPass;
    friend class WidgetWalk;
    friend class TouchTarget;

    struct Child {
        Ref<Widget> widget;
        size_t components;  // one added since may be a widget that takes over from a plain one
    };
    struct Measurement {
        float width = -1;
        Vec2 size{0};
    };

    Layout _layout;
    Vec2 _size{0};
    Vec2 _place{0};
    const Widget* _placed_by = nullptr;
    std::vector<Child> _children;  // the active ones
    Measurement _measurements[2];

    Color _color;
    Picture _background;
    Color _background_tint;
    TouchTarget* _touch_target = nullptr;
    int _depth = 0;
    bool _clips = false;
    bool _plain = false;
    bool _yields = false;  // itself, or something inside it
    bool _dirty = true;
    bool _arranged = false;
};

// A widget that only holds others.
class Panel : public Widget {};
