#pragma once

#include "platform/ui/view.h"

namespace theme {

// Acts each time that its object comes into view.
class WhenShown : public Component {
public:
    explicit WhenShown(Action action) : _action(std::move(action)) {}

private:
    void OnEnable() override { _action(); }

    Action _action;
};

}  // namespace theme
