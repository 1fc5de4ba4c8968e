#pragma once

#include "platform/scene/object.h"

class Particles;

// Makes the figure of an enemy group run after a hero who comes close.
class EnemyActionControl : public Component {
public:
    // A negative range leaves it as it is.
    void SetScanRange(float scan_range);
    void HideRangeShow();

    std::vector<Ref<Particles>> _scan_pss;  // marks the range

private:
    void OnFrame() override;

    float _scan_range = 0.5f;
    bool _tracking = false;
    bool _held = false;  // a chaser's mover stands still while a battle is on
};
