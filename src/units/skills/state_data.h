#pragma once

#include <cstdint>
#include <string>

#include "platform/base/ref.h"
#include "units/skills/state_type.h"

class Object;

// One buff or debuff on a unit.
struct StateData {
    eStateType _type = eStateType::HuDun;
    float _duration = 0;  // seconds left, or ticks for the kinds that act over time
    int _use_time = 0;    // uses left, for the counted kinds
    int64_t _value = 0;
    float _effect_percent = 0;  // only on the records that a rune hands to a cast: its chance to apply
    Ref<Object> _relative_3d_effect;

    bool IsBuff() const;
    // Whether it runs out in seconds.
    bool IsDuration() const;

    // The stem of a kind's text keys and icon; empty for None and the barriers.
    static std::string GetBase(eStateType type);
    // Green for a buff and red for a debuff.
    static std::string GetName(eStateType type);
    static std::string GetDesc(eStateType type);
    static bool BuffOrDebuff(eStateType type);
    static bool IsUseTime(eStateType type);
    static bool IsShowIcon(eStateType type);
    // The template's name under "Effects/"; empty for a kind without one.
    static std::string Get3DEffect(eStateType type);
    static float GetStateFixedValue(eStateType type);
};
