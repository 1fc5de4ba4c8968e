#pragma once

#include "platform/scene/object.h"

class UIFollowTarget;

// Something on the map that is gathered by tapping the hand over it.
class HandGettable {
public:
    virtual void OnClickHandGet() = 0;

protected:
    ~HandGettable() = default;
};

// That hand.
class HandGetItemTip : public Component {
public:
    static HandGetItemTip& ShowOver(Object& owner);

    // `owner` carries a `HandGettable`.
    void SetTarget(Object& owner);
    void OnClickItem();

private:
    void OnCreate() override;

    Ref<UIFollowTarget> _follow;
    Ref<Object> _icon, _owner;
};
