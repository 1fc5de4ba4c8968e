#pragma once

#include "platform/ui/touch/touch_target.h"

// Lets the player carry its object, which is meanwhile drawn in front of everything, unclipped. In a scroll view it
// is picked up by pulling across the scrolling, or after resting the finger on it.
class DragItem : public Component, public DragHandler {
public:
    Signal<> picked_up;
    // With the object whose `TouchTarget` lies under the finger, or null.
    Signal<Object*> dropped;
    // Whether it jumps back to where it was before `dropped` is told.
    bool returns = true;

    // The one being carried, if any.
    static DragItem* Carried();

protected:
    void OnCreate() override;
    virtual void OnDragStart();
    virtual void OnDragRelease(Object* surface);

private:
    bool BeginDrag(const Drag& drag) override;
    void ContinueDrag(const Drag& drag) override;
    void EndDrag(const Drag& drag) override;

    Vec3 _home{0};
};
