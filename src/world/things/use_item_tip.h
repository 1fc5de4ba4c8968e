#pragma once

#include "platform/scene/object.h"

class MapThingControl;
class Sprite;
class UIFollowTarget;
enum class eEquipMatItemType : int;

// Over an obstacle: the item that it asks for, lit while the quick-use bar holds one.
class UseItemTip : public Component {
public:
    void SetTarget(MapThingControl& owner, eEquipMatItemType type);
    void RefreshState();
    void OnClickItem();
    void HideAndDestroy();

    Ref<Sprite> _icon, _bg, _arrow;

private:
    void OnCreate() override;

    Ref<UIFollowTarget> _follow;
    eEquipMatItemType _type{};
    Ref<MapThingControl> _owner;
};
