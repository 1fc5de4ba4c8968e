#pragma once

#include "platform/scene/object.h"

// A cloud that drifts left for ever, at a pace of its own and on real time.
class SkyCloudMove : public Component {
public:
    Vec3 _move_speed{-1, 0, 0};

private:
    void OnStart() override;
    void OnFrame() override;
};
