#pragma once

#include "platform/scene/object.h"

class Label;
class Sprite;

// A number or a word that leaps from a unit, falls, fades and removes itself.
class DamageShow : public Component {
public:
    static constexpr const char* kName = "floating_number";
    // Shows the size of `damage`, or no number for 0. `icon_path` is a name under "DamageIcon/", or empty.
    void Setup(int64_t damage, std::string pre, std::string suffix, float delay, bool left_or_right, bool is_crit,
               std::string icon_path);

private:
    friend class BattleTextClearance;

    void OnCreate() override;
    void OnFrame() override;
    Routine SetupAsyc(std::string text, float delay, bool is_crit, std::string icon_path);

    Ref<Object> _lift;  // where the leap starts from, which the battle's texts move and hide
    Ref<Object> _leaper;
    Ref<Sprite> _icon;
    Ref<Label> _damage_value;
    float _drop_speed = -2000;
    Vec3 _init_v{120, 550, 0};
    float _delay = 0;
};
