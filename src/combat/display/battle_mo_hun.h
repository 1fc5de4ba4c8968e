#pragma once

#include "platform/scene/object.h"

class Sprite;
enum class eMoHunType : int;

// A soul's picture, shown for a moment over its wearer when it acts.
class BattleMoHun : public Component {
public:
    void Setup(eMoHunType type);

private:
    void OnCreate() override;
    Routine MoveUp();

    Ref<Sprite> _icon;
};
