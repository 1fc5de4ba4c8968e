#pragma once

#include "platform/ui/touch/touch_target.h"
#include "platform/ui/widget.h"

// A window on its first child, moved by dragging or the wheel. A bar shows while there is more to see.
class ScrollView : public Widget, public DragHandler {
public:
    explicit ScrollView(Flow direction = Flow::Column) : _direction(direction) {}

    bool vertical() const { return _direction == Flow::Column; }

    // How far it has moved from the top or left, and how far it can, as last laid out.
    float offset() const { return _offset; }
    float range() const { return _range; }

    // These stop it where they put it.
    void ScrollTo(float offset);
    void Reset() { ScrollTo(0); }
    // Just far enough to show that descendant.
    void Reveal(Object& descendant);

    bool WouldScroll(const Drag& drag) const;
    // False when there is nothing to scroll.
    bool TurnWheel(float notches);
    void SetBar(Picture picture, Color tint);

private:
    void OnCreate() override;
    void OnFrame() override;
    Vec2 MeasureChildren(float width) override;
    void ArrangeChildren() override;
    bool Yields() const override { return vertical(); }
    bool BeginDrag(const Drag& drag) override;
    void ContinueDrag(const Drag& drag) override;
    void EndDrag(const Drag& drag) override;

    Widget* Content() const;
    // How far a movement of the content advances the offset.
    float Along(Vec2 movement) const { return vertical() ? movement.y : -movement.x; }
    void MoveTo(float offset);
    void PlaceBar();

    Flow _direction;
    Ref<Widget> _bar;
    float _speed = 0;
    float _dragged_this_frame = 0;
    bool _dragging = false;
    float _offset = 0;
    float _range = 0;
};
