/*
 * Reads the steps of a scripted scene from content, one `UnitAction` for each node of the list.
 */
#include "world/npcs/map_event.h"

#include "platform/content/content.h"
#include "story/story_names.h"

UnitAction UnitAction::Read(const content::Node& node) {
    using enum eUnitActionType;
    // The content gives a point on the ground as two numbers: (3, 5) becomes (3, 0, 5).
    const auto point = [&](const char* field) {
        const Vec2 at = node.Get<Vec2>(field);
        return Vec3(at.x, 0, at.y);
    };
    UnitAction step{node.Get<eUnitActionType>("do")};
    node.Optional("control", step._allowed_control);
    // The fields of a type are read only for that type; in other steps they keep their defaults.
    if (step._type == Talk) step._chat_infos = node.Get<ChatList>("lines");
    if (step._type == Wait) step._seconds = node.Get<float>("seconds");
    if (step._type == TriggerFunction) step._action = node.Get<StoryAction>("action").name;
    if (step._type == Move) {
        node.Optional("unit", step._unit);
        step._move_from = point("from");
        step._move_to = point("to");
    }
    return step;
}

UnitActionList UnitActionList::Read(const content::Node& node) {
    return {node.As<std::vector<UnitAction>>()};
}
