#pragma once

#include "platform/base/math.h"
#include "platform/base/named_enum.h"
#include "story/chat_info.h"

NAMED_ENUM(eUnitActionType, Move = 0, Talk = 1, Battle = 2, ShowBlack = 3, HideBlack = 4, Wait = 5,
           TriggerFunction = 6);

// One step of a scripted scene.
struct UnitAction {
    eUnitActionType _type = eUnitActionType::Wait;
    ChatList _chat_infos;
    std::string _action;
    std::string _unit;  // the name of the map object that moves; empty for the main hero
    Vec3 _move_from{0}, _move_to{0};
    float _seconds = 0;
    bool _allowed_control = false;

    static UnitAction Read(const content::Node& node);
};

// A scripted scene of a map, written as a list of steps (docs/story.md). `MapControl::TriggerEvent` plays it.
struct UnitActionList {
    std::vector<UnitAction> _actions;

    static UnitActionList Read(const content::Node& node);
};

using MapEventDefine = UnitActionList;
