#pragma once

#include "platform/base/named_enum.h"
#include "platform/scene/scene.h"

class Line;

NAMED_ENUM(eEffectPosType, GoToTarget = 0, StayInitPoint = 1, StayEnemyMiddle = 2, StayHeroMiddle = 3,
           FromUpToTarget = 4, FromLeftUpToTarget = 5, FromRightUpToTarget = 6, GoToTargetBack = 7,
           GoToEnemyMiddle = 8);

// What an effect's template decides.
struct EffectSettings {
    eEffectPosType _pos_type = eEffectPosType::GoToTarget;
    bool _fly_or_static = false;
    // A cast times its hit by this. A standing effect goes a second later, or stays for good at -1.
    float _duration = 0.8f;
    float _fixed_delay = 0;
    bool _is_follow = false;
    bool _reverse_fly = false;
    float _speed = 1.8f;  // a frame, at time scale 1
    std::string _sound_name;
    float _destroy_delay = 0.6f;
    bool _multi_instance = false;
};

// A projectile, a strike or a beam. Once set up it waits, shows, flies or stands, and removes itself.
class EffectSingleTarget : public Component, public EffectSettings {
public:
    explicit EffectSingleTarget(const EffectSettings& settings) : EffectSettings(settings) {}

    // Either point may be null.
    void Setup(Object* init_point, Object* target, float delay);

    Ref<Object> _show, _hit_hide;
    Template _over_obj;
    Ref<Line> _line;
    std::vector<Ref<Line>> _line_additional;

private:
    void OnStart() override;
    void OnLateFrame() override;

    Routine ShowUp();
    void Place();
    void Stand();
    void AimBeam();
    void TakeOff();
    Vec3 AimPoint(Vec3 target_point) const;
    void OnMoveOver();

    Ref<Object> _init_point, _target;
    Vec3 _target_pos{0};
    float _delay = 0;
    bool _flying = false;
};
