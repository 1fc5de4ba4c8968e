#pragma once

#include <cstddef>

#include "items/char_type.h"
#include "units/char_attribute.h"

// The rows of the tables that say what attributes, souls, suits and runes do to a stat sheet. Rows apply in their
// order, which shows at the caps and in the last digits.
namespace derivation {

using Sheet = CharAttribute;

// What a row adds: its source's value unless it says otherwise.
struct Amount {
    float factor = 1;
    float fixed = 0;

    float Of(float value) const { return is_fixed() ? fixed : value * factor; }
    bool is_fixed() const { return factor == 0; }
};

constexpr Amount Times(float factor) {
    return {factor, 0};
}
constexpr Amount Fixed(float amount) {
    return {0, amount};
}

template <class Kind>
struct StatEffect {
    Kind kind;
    Sheet::Stat stat;
    Amount amount = {};
};

template <class Kind>
struct SwitchEffect {
    Kind kind;
    Sheet::Switch flag;
};

// For a source of one kind: only the rows of that kind.
template <class Kind, size_t N>
void ApplyKind(const StatEffect<Kind> (&table)[N], Kind kind, float value, Sheet& sheet) {
    for (const auto& row : table) {
        if (row.kind == kind) sheet.Raise(row.stat, row.amount.Of(value));
    }
}

// For a source that is asked for each kind in turn. A kind that it lacks still raises its stat by 0, and so cuts it
// down to its cap; a fixed amount needs a value above 0.
template <class Kind, size_t N>
void ApplyAll(const StatEffect<Kind> (&table)[N], const auto& value_of, Sheet& sheet) {
    for (const auto& row : table) {
        const float value = value_of(row.kind);
        if (value > 0 || !row.amount.is_fixed()) sheet.Raise(row.stat, row.amount.Of(value));
    }
}

template <class Kind, size_t N>
void ApplyAll(const SwitchEffect<Kind> (&table)[N], const auto& value_of, Sheet& sheet) {
    for (const auto& row : table) {
        if (value_of(row.kind) > 0) sheet.*row.flag = true;
    }
}

struct Primary {
    Sheet::Stat value, percent, add_damage;
};

// The first three are in the order of `eCharType`.
inline constexpr Primary kPrimaries[] = {
    {&Sheet::Str, &Sheet::Str_percent, &Sheet::StrAddDamage},
    {&Sheet::Dex, &Sheet::Dex_percent, &Sheet::DexAddDamage},
    {&Sheet::Int, &Sheet::Int_percent, &Sheet::IntAddDamage},
    {&Sheet::Vit, &Sheet::Vit_percent, &Sheet::VitAddDamage},
};

// Null for `All`.
inline const Primary* PrimaryOf(eCharType type) {
    return type >= eCharType::Str && type <= eCharType::Int ? &kPrimaries[ToInt(type)] : nullptr;
}

}  // namespace derivation
