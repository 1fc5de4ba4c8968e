#pragma once

#include "platform/ui/view.h"

class Sprite;

// The cover over two rows of the dock that have not been bought.
class DockLockPart : public Component {
public:
    // Whether it is the next to be bought.
    void SetValid(bool is_valid);

    Ref<Sprite> _bg, _lock;

private:
    void OnCreate() override;
};
