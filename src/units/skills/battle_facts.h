#pragma once

#include <functional>

#include "units/skills/state_type.h"

// What the numbers of a skill ask about the running battle. Outside a battle every answer is 0.
struct BattleFacts {
    std::function<int()> enemy_count = [] { return 0; };
    std::function<int(eStateType)> living_enemies_in_state = [](eStateType) { return 0; };
    // The percent by which the map's HaoNeng curse makes the heroes' skills dearer.
    std::function<float()> mana_surcharge = [] { return 0.f; };

    static BattleFacts& Shared();
};
