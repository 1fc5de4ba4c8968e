#pragma once

#include "platform/base/named_enum.h"
#include "platform/scene/object.h"

class Sprite;

// The trail of damage behind a life bar: its `Sprite` sinks slowly to the followed fill, and rises with it at once.
class TextureFollowFill : public Component {
public:
    Ref<Sprite> _follow;

private:
    void OnStart() override;
    void OnFixedStep() override;

    Ref<Sprite> _own;
};

// Fades its object steadily toward an alpha.
class PanelAlphaTo : public Component {
public:
    float _target_alpha = 1;
    float _fade_speed = 1;  // in a game second

private:
    void OnFrame() override;
};

// `ScaleSmall` shrinks it on a screen wider than 16:9, and `ScaleLarge` enlarges it on a narrower one.
NAMED_ENUM(eAutoFitType, ScaleSmall = 0, ScaleLarge = 1);

class AutoFitScreen : public Component {
public:
    explicit AutoFitScreen(eAutoFitType type = eAutoFitType::ScaleSmall) : _type(type) {}

    eAutoFitType _type;

private:
    void OnStart() override;
};
