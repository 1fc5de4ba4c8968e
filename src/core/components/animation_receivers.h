#pragma once

#include <string_view>

#include "platform/scene/component.h"

// These swallow the events of a figure's animation where nothing should come of them.

class RecvAnimEvent : public Component {
public:
    void preAction(std::string_view /*actionName*/) {}
};

class ActionEventRecv : public Component {
public:
    void ActionStart(std::string_view /*act_name*/) {}
    void preAction(std::string_view /*act_name*/) {}
    void ActionDone(std::string_view /*act_name*/) {}
};
