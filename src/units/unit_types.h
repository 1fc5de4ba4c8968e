#pragma once

#include "items/char_type.h"
#include "platform/base/named_enum.h"

NAMED_ENUM(eCharIdentity, Hero = 0, Player_summon = 1, Enemy = 10, Enemy_summon = 11, Elites = 12, Boss = 13,
           Player_item = 51, Enemy_item = 52);

// The faction under which the hero screen lists a hero. `Ta` is everyone else.
NAMED_ENUM(eCountryType, Shu = 0, Wei = 1, Wu = 2, Ta = 3);

// The row that a hero takes on joining the team without a chosen slot.
NAMED_ENUM(eHeroPositionType, Front = 0, Back = 1);

NAMED_ENUM(eAddAngerSource, BasicAttack = 0, Skill = 1, TakeDamage = 2, MapAttack = 3, Extra = 4);

// A formation has a front row (slots 0 to 2) and a back row (3 to 5), each of three lanes.
inline constexpr int kFormationLanes = 3;
inline constexpr int kFormationSlots = 6;

inline constexpr int kMaxAnger = 100;

// The celestial gems that TianXin gathers in battle.
inline constexpr int kIceGem = 1;
inline constexpr int kDarkGem = 2;
