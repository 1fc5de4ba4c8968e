#pragma once

#include "platform/scene/object.h"
#include "units/skills/state_data.h"

class CharControl;
class Label;
class Sprite;

// One state on a unit: its record, its clock and its icon.
class BattleStateControl : public Component {
public:
    // How long an ended state's badge takes to grow, fade and be gone.
    static constexpr float kLeaveTime = 0.6f;

    // The shields and XianXueFuMo hold an amount that adds up.
    static bool IsPool(eStateType type);

    void Setup(const StateData& state);
    StateData& GetState() { return _state; }
    const StateData& GetState() const { return _state; }
    bool shows_icon() const { return _is_show_icon; }
    // Dismissed: its badge grows and fades where it stood while the others close up.
    bool leaving() const { return _destroyed; }
    void RefreshValue();

    // These three tell whether the state has ended.
    bool PassTime(float delta_time, CharControl& unit);
    bool TriggerState(CharControl& unit, bool is_reduce_time);
    bool ReduceTime(float delay);
    void DestroyState();

private:
    void OnCreate() override;
    float ClockRate(const CharControl& unit) const;

    StateData _state;
    bool _is_show_icon = false;
    Ref<Object> _badge;
    Ref<Sprite> _icon, _icon_bg;
    Ref<Label> _value;
    float _effect_time = 0;
    float _duration_orig = 0;
    bool _destroyed = false;
};
