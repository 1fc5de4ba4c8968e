#pragma once

#include "platform/scene/object.h"

class Particles;

// The look of the summoning altar, beside its NPC: dull and still until heroes can be hired there.
class ZhaoHuanJiTan : public Component {
public:
    void SetValid(bool is_valid);

private:
    void OnCreate() override;

    Ref<Object> _main_jitan;
    std::vector<Ref<Particles>> _effects;
};
