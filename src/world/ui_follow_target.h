#pragma once

#include <optional>

#include "platform/base/signal.h"
#include "platform/scene/object.h"

// Keeps a widget over something in the world, gliding over middling jumps, and destroys it when that is gone.
class UIFollowTarget : public Component {
public:
    Ref<Object> target;
    bool disableIfInvisible = true;  // switches the widget's children off while the target is off screen
    bool destroyWithTarget = true;
    // It goes on following its target past the screen's edges, wherever the target stands ahead of the camera, and
    // counts as visible there: whoever places the widget brings it onto the screen or hides it, as for an exit's label.
    bool followPastEdges = false;
    Signal<bool> onChange;

    bool isVisible() const { return mIsVisible.value_or(false); }

private:
    void OnStart() override;
    void OnLateFrame() override;

    std::optional<bool> mIsVisible;
};
